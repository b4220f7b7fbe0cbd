// UTF-16 file bytes to 16-bit text.
#pragma once

#include <bit>
#include <string>
#include <string_view>

namespace zv {

// `bytes` (an even count) read as 16-bit units in the byte order `order`.
std::u16string decodeUtf16(std::string_view bytes, std::endian order);

}  // namespace zv
