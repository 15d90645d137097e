# SPDX-License-Identifier: MIT
# The built-in images, compiled from assets/ by artc at build time into images_data.cpp:
# IntroScreen1/2, the four crunched screens, SectionBanners, FontBoxTemplate, LogoGlyphs.

set(KORVAN_ASSET_DIR ${PROJECT_SOURCE_DIR}/assets)
set(KORVAN_IMAGE_ASSETS
  screens/intro1.kvs screens/intro2.kvs
  screens/main_menu.kvs screens/reader_frame.kvs screens/end_screen.kvs screens/help.kvs
  banners/editorials.kvs banners/articles.kvs banners/reviews.kvs banners/interviews.kvs
  banners/artwork.kvs
  font_box.kvs
  glyphs/logo.txt)

set(KORVAN_IMAGE_ASSET_FILES "")
foreach(asset ${KORVAN_IMAGE_ASSETS})
  list(APPEND KORVAN_IMAGE_ASSET_FILES ${KORVAN_ASSET_DIR}/${asset})
endforeach()

add_custom_command(
  OUTPUT ${KORVAN_GENERATED_DIR}/images_data.cpp
  COMMAND artc --assets ${KORVAN_ASSET_DIR} --output ${KORVAN_GENERATED_DIR}/images_data.cpp
  DEPENDS artc ${KORVAN_IMAGE_ASSET_FILES}
  COMMENT "Compiling the image assets"
  VERBATIM)

set(KORVAN_IMAGE_SOURCES ${KORVAN_GENERATED_DIR}/images_data.cpp)
