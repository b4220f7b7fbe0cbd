// Code page 949 (Korean Windows: EUC-KR with its extension) to and from 16-bit text.
#pragma once

#include <string>
#include <string_view>

#include "app/codec/TextSink.h"

namespace zv {

// Hands `bytes` decoded to `sink`. Bytes that do not form a character of the code page become
// U+FFFD (U+001A for a single unassigned byte), as the converter substitutes them.
void decodeAnsi(std::string_view bytes, const TextSink& sink);

// Every character the code page lacks, a whole surrogate pair or a lone surrogate included,
// becomes one '?'.
std::string encodeAnsi(std::u16string_view text);

}  // namespace zv
