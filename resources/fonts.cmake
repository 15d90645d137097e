# SPDX-License-Identifier: MIT
# The screen fonts, compiled from assets/fonts/*.bdf by fontc at build time:
#   fonts_data.cpp     FontTables (fonts 1-5, codes 33-255)
#   rom_font_data.cpp  RomFont (the system font, all 256 codes), RomFont14 and RomFont8
#   code_page_glyphs_data.cpp  CodePageGlyphs (the viewer's code pages, at 8, 14, 16 lines)
set(KORVAN_FONT_BDF_FILES
  ${PROJECT_SOURCE_DIR}/assets/fonts/razorline_prime.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/hollow_circuit.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/slabbed_blox.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/crown_gothika.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/system.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/viewer/vga14.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/viewer/vga8.bdf)
set(KORVAN_CODE_PAGE_BDF_FILES
  ${PROJECT_SOURCE_DIR}/assets/fonts/viewer/code_pages8.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/viewer/code_pages14.bdf
  ${PROJECT_SOURCE_DIR}/assets/fonts/viewer/code_pages16.bdf)

add_custom_command(
  OUTPUT ${KORVAN_GENERATED_DIR}/fonts_data.cpp ${KORVAN_GENERATED_DIR}/rom_font_data.cpp
  COMMAND fontc ${KORVAN_GENERATED_DIR}/fonts_data.cpp ${KORVAN_GENERATED_DIR}/rom_font_data.cpp
          ${KORVAN_FONT_BDF_FILES}
  DEPENDS fontc ${KORVAN_FONT_BDF_FILES}
  COMMENT "Compiling the screen fonts"
  VERBATIM)

add_custom_command(
  OUTPUT ${KORVAN_GENERATED_DIR}/code_page_glyphs_data.cpp
  COMMAND fontc --code-pages ${KORVAN_GENERATED_DIR}/code_page_glyphs_data.cpp
          ${KORVAN_CODE_PAGE_BDF_FILES}
  DEPENDS fontc ${KORVAN_CODE_PAGE_BDF_FILES}
  COMMENT "Compiling the code-page glyphs"
  VERBATIM)

set(KORVAN_CODE_PAGE_GLYPH_SOURCES ${KORVAN_GENERATED_DIR}/code_page_glyphs_data.cpp)
set(KORVAN_FONT_SOURCES ${KORVAN_GENERATED_DIR}/fonts_data.cpp)
set(KORVAN_ROM_FONT_SOURCES ${KORVAN_GENERATED_DIR}/rom_font_data.cpp)
