# SPDX-License-Identifier: MIT
# korvan_version: the header korvan/version.h with KORVAN_VERSION, for every program's
# --version. configure_file rewrites it only when the version changes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/include/korvan/version.h
               @ONLY)
add_library(korvan_version INTERFACE)
target_include_directories(korvan_version INTERFACE ${PROJECT_BINARY_DIR}/include)
