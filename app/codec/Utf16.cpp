/*
 * Reads 16-bit units from the bytes in the given byte order and hands them to the sink in pieces
 * of at most kTextPieceUnits units, all filled into one reused buffer.
 */
#include "app/codec/Utf16.h"

#include <algorithm>
#include <string>

namespace zv {

void decodeUtf16(std::string_view bytes, std::endian order, const TextSink& sink) {
    const std::size_t first = order == std::endian::little ? 0 : 1;
    std::u16string piece;
    // The buffer is overwritten for each piece, so a sink must copy what it keeps; the loop ends
    // once fewer than two bytes remain.
    for (std::size_t start = 0; start + 1 < bytes.size(); start += 2 * piece.size()) {
        piece.resize(std::min(kTextPieceUnits, (bytes.size() - start) / 2));
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const auto low = static_cast<unsigned char>(bytes[start + 2 * i + first]);
            const auto high = static_cast<unsigned char>(bytes[start + 2 * i + 1 - first]);
            piece[i] = static_cast<char16_t>(high << 8 | low);
        }
        sink(piece);
    }
}

}  // namespace zv
