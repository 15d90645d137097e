# SPDX-License-Identifier: MIT
# KORVAN_DEB_BUILDFLAGS (on in the release preset, which the package is built from): Debian's
# compiler and linker flags from dpkg-buildflags (dpkg-dev), with every hardening feature:
# fortified functions, the stack protector, read-only relocations bound at start (relro,
# bind-now) and position-independent executables. dpkg-buildflags runs in the source folder,
# so its -ffile-prefix-map writes file names relative to the source tree into the programs,
# never the folder they were built in. The build type keeps its own optimisation and debug
# information: -O and -g from dpkg-buildflags are left out. DEB_BUILD_MAINT_OPTIONS and the
# other variables dpkg-buildflags reads are honoured.
find_program(KORVAN_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KORVAN_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "KORVAN_DEB_BUILDFLAGS needs dpkg-buildflags: install dpkg-dev "
                      "(scripts/deps.sh does), or configure with -DKORVAN_DEB_BUILDFLAGS=OFF")
endif()

string(STRIP "$ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all" maint_options)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
            ${KORVAN_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
  set(korvan_deb_${kind} ${flags})
endforeach()
add_compile_options(${korvan_deb_CPPFLAGS} ${korvan_deb_CXXFLAGS})
add_link_options(${korvan_deb_LDFLAGS})
# Position-independent executables whatever the compiler's default.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
list(JOIN korvan_deb_CPPFLAGS " " cppflags)
list(JOIN korvan_deb_CXXFLAGS " " cxxflags)
list(JOIN korvan_deb_LDFLAGS " " ldflags)
message(STATUS "dpkg-buildflags: ${cppflags} ${cxxflags}; linking: ${ldflags}")
