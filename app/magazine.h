// The magazine program: start-up, the screens, shut-down. It ends through EndProgram.
#pragma once

void RunMagazine();
