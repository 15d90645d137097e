# SPDX-License-Identifier: MIT
# korvan_file_io: how every program here reads inputs named from outside, writes files and
# ends with its standard streams checked, and quotes outside bytes in messages. It has no
# other dependencies, so the build-time tools link it too (included before tools/).
if(NOT TARGET korvan_file_io)
  get_filename_component(korvan_file_io_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
  add_library(korvan_file_io STATIC
    ${CMAKE_CURRENT_LIST_DIR}/input_file.cpp ${CMAKE_CURRENT_LIST_DIR}/output_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printable.cpp ${CMAKE_CURRENT_LIST_DIR}/standard_streams.cpp)
  target_include_directories(korvan_file_io PUBLIC ${korvan_file_io_root})
endif()
