// UTF-8 documents: the file's bytes folded into the editor's text in one pass, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// The text of `bytes` (after any mark), or nothing when they are not well-formed UTF-8.
std::optional<DocumentText> decodeUtf8Document(std::string_view bytes);

// `mark`, then the text with each LF written as its line break.
std::string encodeUtf8Document(const DocumentText& text, std::string_view mark);

}  // namespace zv
