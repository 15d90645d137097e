# SPDX-License-Identifier: MIT
# Run by CPack on the staged installation before it is packed (CPACK_PRE_BUILD_SCRIPTS):
# strips the programs of their symbols and of the .comment and .note sections, as Debian's
# own packaging does.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_KORVAN_BINDIR}/*")
if(NOT programs)
  message(FATAL_ERROR "strip_programs.cmake: no programs staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_KORVAN_STRIP} --remove-section=.comment --remove-section=.note
                          ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
