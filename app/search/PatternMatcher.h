// The matching engine of the search operation over PCRE2 (8-bit code units, UTF mode, JIT when
// the machine has it): a plain text as a literal pattern, or a regular expression in Perl syntax.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "app/search/TextSearch.h"

namespace zv {

struct MatchSpan {
    std::size_t begin = 0;  // byte offsets in the whole text
    std::size_t end = 0;
};

class PatternMatcher {
  public:
    // Throws SearchError with PCRE2's message when the pattern does not compile.
    PatternMatcher(std::string_view pattern, SearchEngine engine, bool matchCase, bool wholeWord);
    ~PatternMatcher();
    PatternMatcher(const PatternMatcher&) = delete;
    PatternMatcher& operator=(const PatternMatcher&) = delete;

    // A regular expression sees one line at a time; a plain text may be searched through many
    // lines at once, as it cannot match across a line break.
    bool wholeLinesOnly() const { return engine_ == SearchEngine::Regex; }
    // A plain text with a line break in it: nothing can match.
    bool matchesNothing() const { return matchesNothing_; }

    // The first non-empty match that begins at or after `from` inside the subject
    // text[subjectBegin, subjectEnd), which starts at a line's start; with "whole word", the first
    // such match that is a whole word.
    std::optional<MatchSpan> find(std::string_view text, std::size_t subjectBegin,
                                  std::size_t subjectEnd, std::size_t from) const;

  private:
    struct Compiled;
    SearchEngine engine_;
    bool wholeWord_;
    bool matchesNothing_ = false;
    std::unique_ptr<Compiled> compiled_;
};

// A letter or digit of any script, a combining mark, or "_", at `offset` (the start of a
// character).
bool isWordCharacterAt(std::string_view text, std::size_t offset);
// Whether text[begin, end) stands between non-word characters (or the text's ends).
bool isWholeWord(std::string_view text, std::size_t begin, std::size_t end);

}  // namespace zv
