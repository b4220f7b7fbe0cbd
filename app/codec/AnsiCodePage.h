// Code page 949 (Korean Windows: EUC-KR with its extension) to and from 16-bit text.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// Bytes that do not form a character of the code page become U+FFFD (U+001A for a single
// unassigned byte), as the converter substitutes them.
std::u16string decodeAnsi(std::string_view bytes);

// Every character the code page lacks, a whole surrogate pair or a lone surrogate included,
// becomes one '?'.
std::string encodeAnsi(std::u16string_view text);

}  // namespace zv
