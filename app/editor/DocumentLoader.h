// Loading a document file into the editor control. A small file is read and decoded whole. A
// large one is read, decoded and handed to the control in pieces from its end to its start (see
// EditorControl::replaceLargeText), so that its text is never held whole beside the control's and
// the control lays out only what it shows.
#pragma once

#include <string>

#include "app/codec/DocumentCodec.h"
#include "outside/Platform.h"

namespace zv {

class EditorControl;

enum class DocumentDecoding {
    Utf8,       // as LoadUtf8
    ByMark,     // as LoadByMark
    ByContent,  // as LoadUtf8 when IsUtf8File says so, else as LoadByMark (the start-up load)
};

// From this size on a file is loaded in pieces.
inline constexpr std::uint64_t kLargeDocumentBytes = 1 << 20;

// What a load found out about the file.
struct LoadedFile {
    LineBreakStyle lineBreak = LineBreakStyle::CrLf;
    bool byMark = false;  // decoded by its byte-order mark, else as UTF-8
    std::string head;     // its first bytes, enough to tell its byte-order mark
};

// Replaces the editor's text by the file's. Throws Failure when the file cannot be read or
// decoded; the editor then holds what it held before.
LoadedFile loadDocumentFile(EditorControl& editor, const FileSystem& files, const std::string& path,
                            DocumentDecoding decoding);

}  // namespace zv
