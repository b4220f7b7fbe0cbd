// UTF-16 documents: the units after the file's mark folded into the editor's text, and back.
#pragma once

#include <bit>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// The text of `bytes` (an even count), read as 16-bit units in the byte order `order`. A
// surrogate pair becomes its character, a lone surrogate U+FFFD.
DocumentText decodeUtf16Document(std::string_view bytes, std::endian order);

// The mark of `order`, then the text in 16-bit units of that byte order, each LF written as the
// text's line break.
std::string encodeUtf16Document(const DocumentText& text, std::endian order);

}  // namespace zv
