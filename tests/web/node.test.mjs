// SPDX-License-Identifier: MIT
// The WebAssembly build, run under Node as a headless host, writes the native host's dumps
// byte for byte over a walkthrough of the whole magazine.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { KORVAN, DATA, NODE_BUILD } from './harness.mjs';
import { walkthrough } from './walkthrough.mjs';

function run(command, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-walk-'));
  const { script, dumps } = walkthrough();
  fs.writeFileSync(path.join(dir, 'walk.txt'), script);
  const output = execFileSync(command, [...args, '--headless', '--script', 'walk.txt', '--data', DATA],
    { cwd: dir });
  const files = [];
  for (let n = 1; n <= dumps; ++n)
    files.push(fs.readFileSync(path.join(dir, `d${String(n).padStart(4, '0')}.json`), 'utf8'));
  fs.rmSync(dir, { recursive: true, force: true });
  return { output: output.toString(), files };
}

test('the WebAssembly headless host gives the native dumps', () => {
  const native = run(KORVAN, []);
  // This Emscripten's loader would otherwise try Node's experimental fetch for the .wasm.
  const wasm = run(process.execPath, ['--no-experimental-fetch', NODE_BUILD]);
  assert.ok(native.files.length > 1000);
  assert.equal(wasm.output, native.output);
  for (let i = 0; i < native.files.length; ++i)
    assert.equal(wasm.files[i], native.files[i], `dump ${i + 1} differs`);
  assert.match(native.files[native.files.length - 1], /"ended": true/);
});
