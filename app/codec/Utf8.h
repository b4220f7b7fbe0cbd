// UTF-8 to and from 16-bit text.
#pragma once

#include <string>
#include <string_view>

#include "app/codec/TextSink.h"

namespace zv {

// Hands `bytes` decoded as UTF-8 to `sink`; false, after some pieces perhaps, when the bytes are
// not well-formed (see Utf8.cpp for what that means here).
bool decodeUtf8(std::string_view bytes, const TextSink& sink);

// Encodes `text` as UTF-8 at `out`, which has room for encodedUtf8Size(text) bytes; returns the
// end of the bytes written. A surrogate pair becomes one 4-byte sequence, any other unit (a lone
// surrogate included) a sequence of one to three bytes.
char* encodeUtf8(std::u16string_view text, char* out);
std::size_t encodedUtf8Size(std::u16string_view text);

// Appends `text` encoded as UTF-8, as above, to `out`.
void appendEncodedUtf8(std::u16string_view text, std::string& out);

}  // namespace zv
