// UTF-16 file bytes to 16-bit text.
#pragma once

#include <bit>
#include <string_view>

#include "app/codec/TextSink.h"

namespace zv {

// Hands `bytes` (an even count), read as 16-bit units in the byte order `order`, to `sink`.
void decodeUtf16(std::string_view bytes, std::endian order, const TextSink& sink);

}  // namespace zv
