# SPDX-License-Identifier: MIT
# Strict warnings for every target defined after this file is included; as errors with
# KORVAN_WERROR (on in scripts/test.sh and CI, off by default so a newer compiler's new
# warnings do not stop a user's build).
add_compile_options(
  -Wall -Wextra -Wpedantic
  -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wcast-qual -Wformat=2 -Wundef)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wduplicated-cond -Wlogical-op)
endif()
if(KORVAN_WERROR)
  add_compile_options(-Werror)
endif()
