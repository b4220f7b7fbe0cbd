/*
 * Carries out the search operation on UTF-8 text with LF line breaks. searchRange turns the
 * selection, caret and options into a Range widened to whole lines. firstMatch, lastMatch and
 * allMatches all walk those lines through forEachMatch and a PatternMatcher, keep only matches the
 * Range holds, and stop at the first match that ends past it. searchReplace picks one of the three
 * by the options and turns the result into edits and the selection afterwards, which applyEdits
 * can then apply to the text. placeAt and lineColumnAt convert between 1-based lines and character
 * columns and byte places with virtual space.
 */
#include "app/search/TextSearch.h"

#include <algorithm>
#include <optional>

#include "app/search/PatternMatcher.h"
#include "app/search/SearchOptions.h"

namespace zv {
namespace {

// A backward search looks at this many bytes of whole lines at a time, nearest ones first.
constexpr std::size_t kBackwardBlock = 64 * 1024;

// Returns the offset just after the last LF before `offset`, or 0. Offset 0 is answered apart
// because offset - 1 would wrap to npos, and rfind would then search the whole text. Example:
// "ab\ncd" at 4 gives rfind from 3, which finds 2, so the result is 3.
std::size_t lineStartOf(std::string_view text, std::size_t offset) {
    if (offset == 0) {
        return 0;
    }
    const std::size_t found = text.rfind('\n', offset - 1);
    return found == std::string_view::npos ? 0 : found + 1;
}

// Returns the offset of the LF that ends the line holding `offset`, or the text's size on the last
// line; an offset past the end is clamped first. Example: "ab\ncd" at 1 gives 2, and at 4 gives 5.
std::size_t lineEndOf(std::string_view text, std::size_t offset) {
    const std::size_t end = text.find('\n', std::min(offset, text.size()));
    return end == std::string_view::npos ? text.size() : end;
}

// The lines of `text` from the one holding `first` to the one holding `last`, and what of them
// lies in the range.
struct Range {
    TextPlace begin;
    TextPlace end;
    std::size_t firstLine = 0;  // start of the range's first line
    // End of the line holding `end` (its LF or the text's size), so the last line is scanned
    // whole.
    std::size_t lastLineEnd = 0;

    // Match places carry no virtual space. A caret at {5,3} as the range's end still holds a match
    // ending at byte 5.
    bool holds(const MatchSpan& match) const {
        return TextPlace{match.begin, 0} >= begin && TextPlace{match.end, 0} <= end;
    }
    // Matches arrive left to right without overlapping, so once one ends past the range, every
    // later one does too; the callers stop there.
    bool endsBefore(const MatchSpan& match) const { return TextPlace{match.end, 0} > end; }
};

// Example: forwards without "entire scope" and with the caret at byte 10, the range is [10, size];
// backwards it is [0, 10]. With "selection only" and a selection from 4 to 9, the range is [4, 9]
// in either direction.
Range searchRange(const SearchRequest& request) {
    const TextPlace low = std::min(request.anchor, request.caret);
    const TextPlace high = std::max(request.anchor, request.caret);
    const bool backwards = (request.options & ssoBackwards) != 0;
    Range range;
    if ((request.options & ssoSelectedOnly) != 0 && low != high) {
        range.begin = low;
        range.end = high;
    } else {
        range.begin = {0, 0};
        range.end = {request.text.size(), 0};
        if ((request.options & ssoEntireScope) == 0) {
            (backwards ? range.end : range.begin) = request.caret;
        }
    }
    // A caret beyond the text is clamped so that the line lookups stay inside it; virtual space is
    // kept.
    range.begin.offset = std::min(range.begin.offset, request.text.size());
    range.end.offset = std::min(range.end.offset, request.text.size());
    // Scanning from line starts makes a line's matches the same as when it is searched alone.
    // Example: "aaa", search "aa", caret at 1 forwards. The line gives [0,2), which starts before
    // the range and is not counted; the scan then resumes at 2 and finds nothing. So [1,3) is
    // never found.
    range.firstLine = lineStartOf(request.text, range.begin.offset);
    range.lastLineEnd = lineEndOf(request.text, range.end.offset);
    return range;
}

// Calls visit(match) for each line's matches, line after line, in text[from, to) (whole lines),
// until visit returns false.
template <typename Visit>
void forEachMatch(const PatternMatcher& matcher, std::string_view text, std::size_t from,
                  std::size_t to, Visit&& visit) {
    // Without wholeLinesOnly(), the whole span [from, to) goes to find at once. Otherwise each
    // line goes alone, with its own bounds.
    if (!matcher.wholeLinesOnly()) {
        std::size_t at = from;
        while (const std::optional<MatchSpan> match = matcher.find(text, from, to, at)) {
            if (!visit(*match)) {
                return;
            }
            // Resuming at the match's end keeps matches from overlapping. Matches are never empty,
            // so `at` moves forward.
            at = match->end;
        }
        return;
    }
    // `<=` lets an empty last line (text ending in LF, from == to == size) be visited once.
    // Example: "ab\ncd" from 0 to 5 visits lines [0,2) and [3,5).
    for (std::size_t line = from; line <= to;) {
        const std::size_t lineEnd = lineEndOf(text, line);
        std::size_t at = line;
        while (const std::optional<MatchSpan> match = matcher.find(text, line, lineEnd, at)) {
            if (!visit(*match)) {
                return;
            }
            at = match->end;
        }
        if (lineEnd >= to) {
            return;
        }
        // Steps over the LF to the next line's start.
        line = lineEnd + 1;
    }
}

// Matches before the range's start are passed over but still consumed, so they block matches that
// would overlap them.
std::optional<MatchSpan> firstMatch(const PatternMatcher& matcher, std::string_view text,
                                    const Range& range) {
    std::optional<MatchSpan> found;
    forEachMatch(matcher, text, range.firstLine, range.lastLineEnd, [&](const MatchSpan& match) {
        if (range.endsBefore(match)) {
            return false;
        }
        if (range.holds(match)) {
            found = match;
            return false;
        }
        return true;
    });
    return found;
}

// The last match of the range: blocks of whole lines from the range's end backwards, each searched
// forwards, so that every line's matches are the same as when it is searched alone.
std::optional<MatchSpan> lastMatch(const PatternMatcher& matcher, std::string_view text,
                                   const Range& range) {
    // Blocks go backwards, each ending at a line's end and starting at a line's start, so no line
    // is split. A single line longer than kBackwardBlock bytes becomes one whole block.
    std::size_t blockEnd = range.lastLineEnd;
    while (true) {
        // Steps back at most kBackwardBlock bytes, never before firstLine. Example: firstLine 0
        // and blockEnd 200000 give 134464, then the start of that line; with blockEnd 1000, the
        // block reaches back to firstLine.
        const std::size_t wanted = blockEnd - std::min(blockEnd - range.firstLine, kBackwardBlock);
        const std::size_t blockStart = std::max(range.firstLine, lineStartOf(text, wanted));
        std::optional<MatchSpan> found;
        // Keeps overwriting `found`, so the last held match of the block remains.
        forEachMatch(matcher, text, blockStart, blockEnd, [&](const MatchSpan& match) {
            if (range.endsBefore(match)) {
                return false;
            }
            if (range.holds(match)) {
                found = match;
            }
            return true;
        });
        // Blocks nearer the range's end were searched first and found nothing, so a match found
        // here is the range's last.
        if (found || blockStart == range.firstLine) {
            return found;
        }
        // blockStart is a line start after firstLine, so blockStart - 1 is the LF ending the
        // previous line.
        blockEnd = blockStart - 1;
    }
}

// Gathers every held match as an edit, in ascending order and without overlaps, which is the order
// applyEdits expects.
std::vector<TextEdit> allMatches(const PatternMatcher& matcher, std::string_view text,
                                 const Range& range) {
    std::vector<TextEdit> edits;
    forEachMatch(matcher, text, range.firstLine, range.lastLineEnd, [&](const MatchSpan& match) {
        if (range.endsBefore(match)) {
            return false;
        }
        if (range.holds(match)) {
            edits.push_back({match.begin, match.end - match.begin});
        }
        return true;
    });
    return edits;
}

}  // namespace

// An empty search text returns count 0, no edits and the default places.
SearchResult searchReplace(const SearchRequest& request) {
    SearchResult result;
    if (request.search.empty()) {
        return result;
    }
    const unsigned options = request.options;
    const bool backwards = (options & ssoBackwards) != 0;
    const bool replaceAll = (options & ssoReplaceAll) != 0;
    const bool replacing = replaceAll || (options & ssoReplace) != 0;
    const PatternMatcher matcher(request.search, request.engine, (options & ssoMatchCase) != 0,
                                 (options & ssoWholeWord) != 0);
    const Range range = searchRange(request);
    // Byte length of the replacement, used to place the caret in the text after the edits.
    const std::size_t inserted = request.replacement.size();

    if (replaceAll) {
        result.edits = allMatches(matcher, request.text, range);
        if (result.edits.empty()) {
            return result;
        }
        result.count = static_cast<int>(result.edits.size());
        // The caret stands after the text inserted last: for the last match forwards, for the
        // first backwards.
        std::size_t caret = result.edits.front().offset + inserted;
        // Forwards, the caret follows the last replacement, shifted by every earlier edit.
        // Example: "a b a", search "a", replacement "xyz": edits {0,1} and {4,1}, so caret = 4 +
        // 3·2 − (2 − 1) = 9, the end of "xyz b xyz". Backwards, the first edit is not shifted, so
        // the caret is 0 + 3 = 3.
        if (!backwards) {
            const TextEdit& last = result.edits.back();
            std::size_t removed = 0;
            for (const TextEdit& edit : result.edits) {
                removed += edit.length;
            }
            caret = last.offset + inserted * result.edits.size() - (removed - last.length);
        }
        result.anchor = result.caret = {caret, 0};
        return result;
    }

    // Backwards takes the range's last match, forwards its first; neither wraps round.
    const std::optional<MatchSpan> match = backwards ? lastMatch(matcher, request.text, range)
                                                     : firstMatch(matcher, request.text, range);
    if (!match) {
        return result;
    }
    result.count = 1;
    // With a single edit, the match's begin is still valid after replacing, and the caret stands
    // just after the inserted text.
    if (replacing) {
        result.edits.push_back({match->begin, match->end - match->begin});
        result.anchor = result.caret = {match->begin + inserted, 0};
    } else if (backwards) {
        result.anchor = {match->end, 0};
        result.caret = {match->begin, 0};
    } else {
        result.anchor = {match->begin, 0};
        result.caret = {match->end, 0};
    }
    return result;
}

// TextPlace compares by offset, then by virtual space. Example: anchor {3,0} and caret {7,0} give
// {7,0} forwards and {3,0} backwards.
TextPlace caretAfterNotFound(TextPlace anchor, TextPlace caret, bool backwards) {
    return backwards ? std::min(anchor, caret) : std::max(anchor, caret);
}

// Expects edits in ascending order, not overlapping and inside `text`, as searchReplace produces
// them. Text between the edits is copied unchanged.
std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits,
                       std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (const TextEdit& edit : edits) {
        out.append(text.substr(at, edit.offset - at));
        out.append(replacement);
        at = edit.offset + edit.length;
    }
    out.append(text.substr(at));
    return out;
}

TextPlace placeAt(std::string_view text, LineColumn point) {
    std::size_t start = 0;
    for (int line = 1; line < point.line; ++line) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    const std::size_t end = lineEndOf(text, start);
    std::size_t at = start;
    int column = 1;
    while (column < point.column && at < end) {
        ++at;
        while (at < end && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
        ++column;
    }
    return {at, static_cast<std::size_t>(point.column - column)};
}

LineColumn lineColumnAt(std::string_view text, TextPlace place) {
    const std::size_t offset = std::min(place.offset, text.size());
    const auto line = std::count(text.begin(), text.begin() + offset, '\n');
    const std::size_t start = lineStartOf(text, offset);
    int column = 1;
    for (std::size_t at = start; at < offset; ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {static_cast<int>(line) + 1, column + static_cast<int>(place.virtualSpace)};
}

}  // namespace zv
