// Between .kvs sources and the pictures of the scene's formats.
//
// A source's comments before its header carry the SAUCE fields, one "key: value" line each:
//   # title: Black Sun        (35 characters)      # group: KoRVaN     (20 characters)
//   # author: QT.VOLTiC       (20 characters)      # date: 19930502    (CCYYMMDD)
//   # ice: yes                (background digits 8-F brighten the background, no blink)
// Every other comment line becomes SAUCE comment lines of 64 characters. Cells a crunched
// screen leaves unwritten ('.') are formats::kUnwrittenCell in the picture, and such cells at
// a row's end come back as '.'.
#pragma once

#include <string>
#include <vector>

#include "formats/picture.h"
#include "tools/artc/kvs_image.h"

// The picture of a source, with the magazine's SAUCE record (MagazineSauce) filled from its
// comments.
formats::Picture PictureOfKvs(const KvsImage& source);

// The .kvs text of an 80-column picture: the SAUCE fields and comments as comment lines,
// then the layers. Characters are written as code page 437 shows them, so code 0 becomes a
// blank. Throws AssetError for another width or more rows than a source may have.
std::string KvsOfPicture(const formats::Picture& picture);

// Code page 437 text to UTF-8 and back (characters the code page lacks become '?').
std::string Utf8OfCp437(const std::string& text);
std::string Cp437OfUtf8(const std::string& text);
