#include "app/codec/Utf16.h"

namespace zv {

std::u16string decodeUtf16(std::string_view bytes, std::endian order) {
    const std::size_t first = order == std::endian::little ? 0 : 1;
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i + first]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1 - first]);
        text[i] = static_cast<char16_t>(high << 8 | low);
    }
    return text;
}

}  // namespace zv
