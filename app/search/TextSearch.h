// The search operation of the editor over the editor's text: UTF-8 with the lines joined
// by LF. It decides what is found, what is replaced and where the selection and the caret end; the
// editor control only applies the result. Qt-free.
//
// The rules: an empty search text finds nothing. The range is the selection with "selection only"
// and a selection, else the whole text, cut at the caret unless "entire scope" is set (from the
// caret to the end forwards, from the start to the caret backwards). The text is searched line by
// line from the range's start (forwards) or its end (backwards), never wrapping round. Each line's
// matches are taken from left to right without overlapping, over the whole line; a match never
// spans a line break and counts only when it lies wholly inside the range. The first match counted
// becomes the selection, the caret at its end (forwards) or its start (backwards). With "replace"
// it is replaced and the caret stands after the inserted text; with "replace all" every match
// counted in the range is replaced, and the count is the number replaced.
//
// Plain text is matched literally (letter case ignored unless "match case"); regular expressions
// are PCRE2 patterns in Perl syntax, UTF mode with Unicode properties, always without regard to
// letter case, matched against one line at a time. Matches must not be empty. "Whole word" wants
// no word character (a letter or digit of any script, a combining mark, "_") right before and
// right after the match.
#pragma once

#include <compare>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class SearchEngine { Plain, Regex };

// A place in the text: a byte offset, and the columns of virtual space beyond it (only at a line's
// end, where the caret may stand beyond the text).
struct TextPlace {
    std::size_t offset = 0;
    std::size_t virtualSpace = 0;

    friend auto operator<=>(const TextPlace&, const TextPlace&) = default;
};

struct SearchRequest {
    std::string_view text;
    TextPlace anchor;  // the selection: from anchor to caret; no selection when they are equal
    TextPlace caret;
    std::string_view search;
    std::string_view replacement;
    unsigned options = 0;  // SearchOption bits
    SearchEngine engine = SearchEngine::Plain;
};

// A match to be replaced: `length` bytes at `offset` of the text searched.
struct TextEdit {
    std::size_t offset = 0;
    std::size_t length = 0;

    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

struct SearchResult {
    int count = 0;  // matches selected or replaced; 0 when none
    // The matches to replace by the replacement text, in ascending order; empty without replace.
    std::vector<TextEdit> edits;
    // The selection afterwards, in the text after the edits; meaningful when count > 0.
    TextPlace anchor;
    TextPlace caret;
};

// An invalid regular expression, or a match the engine gave up on; the text says why (PCRE2's
// message).
class SearchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The search operation. Throws SearchError before anything is decided.
SearchResult searchReplace(const SearchRequest& request);

// The handlers' answer to "nothing found": the selection collapses onto its end (forwards) or its
// begin (backwards), and the caret rests there.
TextPlace caretAfterNotFound(TextPlace anchor, TextPlace caret, bool backwards);

// The text after `edits`, each replaced by `replacement`.
std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits,
                       std::string_view replacement);

// Lines and columns (1-based, columns in characters, beyond a line's end as virtual space) against
// places in `text`.
struct LineColumn {
    int line = 1;
    int column = 1;

    friend bool operator==(const LineColumn&, const LineColumn&) = default;
};
TextPlace placeAt(std::string_view text, LineColumn point);
LineColumn lineColumnAt(std::string_view text, TextPlace place);

}  // namespace zv
