// UTF-16 documents: the units after the file's mark folded into the editor's text.
#pragma once

#include <bit>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// The text of `bytes` (an even count), read as 16-bit units in the byte order `order`. A
// surrogate pair becomes its character, a lone surrogate U+FFFD.
DocumentText decodeUtf16Document(std::string_view bytes, std::endian order);

}  // namespace zv
