// Splitting decoded text into the editor's lines, and joining them again for a save.
//
// A line ends at CR LF, a lone CR, a lone LF or U+2028 (LINE SEPARATOR); U+2028 followed by
// CR LF is one line end. A text ending in a line end has an empty last line, so that saving
// writes the final break back; an empty text has no lines. The style is U+2028 when one
// occurred, else CR when only CRs occurred, else LF when only LFs occurred, else CR LF.
#pragma once

#include <string>
#include <string_view>

#include "app/codec/DocumentCodec.h"
#include "app/codec/TextSink.h"

namespace zv {

// Takes the decoded text piece by piece, as a decoder produces it, so that a large file is
// never held twice; a line end may fall across two pieces.
class LineSplitter {
  public:
    // `expectedLines` reserves room for the lines, a hint only.
    explicit LineSplitter(std::size_t expectedLines) { text_.lines.reserve(expectedLines); }

    void feed(std::u16string_view piece);
    DocumentText finish();

  private:
    // What the last line end leaves open: whether the next units may still belong to it.
    enum class Open { Nothing, AfterCr, AfterSeparator, AfterSeparatorCr };

    std::size_t closeOpenEnd(std::u16string_view piece, std::size_t i);
    void endLine(std::u16string_view tail);

    DocumentText text_;
    std::u16string partial_;  // the current line's units from earlier pieces
    Open open_ = Open::Nothing;
    bool empty_ = true;
    bool sawCr_ = false;
    bool sawLf_ = false;
    bool sawSeparator_ = false;
};

// Hands each line to `sink`, and between two lines the separator of the text's style; none
// after the last line.
void joinLines(const DocumentText& text, const TextSink& sink);

}  // namespace zv
