// UTF-8 to and from 16-bit text.
#pragma once

#include <string>
#include <string_view>

#include "app/codec/TextSink.h"

namespace zv {

// Hands `bytes` decoded as UTF-8 to `sink`; false, after some pieces perhaps, when the bytes are
// not well-formed (see Utf8.cpp for what that means here).
bool decodeUtf8(std::string_view bytes, const TextSink& sink);

// Appends `text` encoded as UTF-8 to `out`: a surrogate pair as one 4-byte sequence, any other
// unit (a lone surrogate included) as a sequence of one to three bytes.
void appendEncodedUtf8(std::u16string_view text, std::string& out);

}  // namespace zv
