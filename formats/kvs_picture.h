// SPDX-License-Identifier: MIT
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

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/kvs_source.h"
#include "formats/picture.h"

namespace formats {

// The picture of a source, with a SAUCE record (VgaTextSauce) filled from its comments.
Picture PictureOfKvs(const KvsImage& source);

// The .kvs text of an 80-column picture: the SAUCE fields and comments as comment lines,
// then the layers. Characters are written as code page 437 shows them, so code 0 becomes a
// blank. Throws KvsError for another width or more rows than a source may have.
std::string KvsOfPicture(const Picture& picture);

// Reads the bytes of a .kvs file of any height, as the artist tools take them ('.' cells
// and every code allowed); `name` names it in the reason. Never throws: a source with a
// fault gives an empty picture and the parser's message.
ReadResult ReadKvsPicture(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace formats
