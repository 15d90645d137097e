# SPDX-License-Identifier: MIT
# The five screen fonts, compiled from assets/fonts/*.bdf by fontc at build time:
#   fonts_data.cpp     FontTables (fonts 1-5, codes 33-255)
#   rom_font_data.cpp  RomFont (the system font, all 256 codes)
set(KORVAN_FONT_BDF_FILES
  ${PROJECT_SOURCE_DIR}/assets/fonts/razorline_prime.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/hollow_circuit.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/slabbed_blox.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/crown_gothika.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/system.bdf)

add_custom_command(
  OUTPUT ${KORVAN_GENERATED_DIR}/fonts_data.cpp ${KORVAN_GENERATED_DIR}/rom_font_data.cpp
  COMMAND fontc ${KORVAN_GENERATED_DIR}/fonts_data.cpp ${KORVAN_GENERATED_DIR}/rom_font_data.cpp
          ${KORVAN_FONT_BDF_FILES}
  DEPENDS fontc ${KORVAN_FONT_BDF_FILES}
  COMMENT "Compiling the screen fonts"
  VERBATIM)

set(KORVAN_FONT_SOURCES ${KORVAN_GENERATED_DIR}/fonts_data.cpp)
set(KORVAN_ROM_FONT_SOURCES ${KORVAN_GENERATED_DIR}/rom_font_data.cpp)
