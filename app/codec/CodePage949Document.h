// Code page 949 documents: the file's bytes decoded into the editor's text, and the text encoded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"

namespace zv {

// The text of `bytes`; bytes that form no character become U+FFFD, as ICU's converter has it.
DocumentText decodeCodePage949Document(std::string_view bytes);

// The bytes of `text`, each LF written as its line break. A character the code page lacks, and
// a byte that is not part of a well-formed character, becomes one '?'; `replaced` counts them.
struct EncodedDocument {
    std::string bytes;
    std::size_t replaced = 0;
};
EncodedDocument encodeCodePage949Document(const DocumentText& text);

}  // namespace zv
