// The search operation driven straight on the search unit: the range rules, the caret,
// replace and replace all, regular expressions, the handlers' options and not-found handling.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/search/SearchOptions.h"
#include "app/search/TextSearch.h"

namespace zv {

// This lets gtest print a LineColumn as (line,column) in failure messages. It sits in namespace zv
// so that argument-dependent lookup finds it.
inline void PrintTo(const LineColumn& point, std::ostream* os) {
    *os << "(" << point.line << "," << point.column << ")";
}

}  // namespace zv

namespace zv::test {
namespace {

// Shorthands for the two search engines used in the cases.
constexpr auto kPlain = SearchEngine::Plain;
constexpr auto kRegex = SearchEngine::Regex;

// The editor as the handlers see it: the text, the selection from anchor to caret.
struct Editor {
    // The anchor and the caret start at the same place, so there is no selection. The default
    // caret is a default LineColumn.
    explicit Editor(std::string text, LineColumn caret = {}) : text(std::move(text)) {
        select(caret, caret);
    }

    // The anchor is set from `from` and the caret from `to`, so a selection that runs backwards
    // has its caret before its anchor.
    void select(LineColumn from, LineColumn to) {
        anchor = placeAt(text, from);
        caret = placeAt(text, to);
    }

    // The search operation, its result applied as the editor control applies it.
    int search(const std::string& pattern, unsigned options, SearchEngine engine = kPlain,
               const std::string& replacement = {}) {
        // The whole text, the selection, the pattern, the replacement, the options and the engine
        // go in a single call.
        const SearchResult result =
            searchReplace({text, anchor, caret, pattern, replacement, options, engine});
        // A count of zero leaves the text, anchor and caret as they were. That is why a failed
        // regular-expression search keeps the selection.
        if (result.count > 0) {
            // The result's edits give the places to change, and the replacement supplies the text
            // written into each.
            text = applyEdits(text, result.edits, replacement);
            anchor = result.anchor;
            caret = result.caret;
        }
        return result.count;
    }

    // The handlers of the Find and Replace dialogs: nothing found collapses the selection.
    int findNext(const std::string& pattern, unsigned dialog) {
        // The dialog's flags are mapped to search options. Without frDown the search runs
        // backwards.
        const unsigned options = findDialogSearchOptions(dialog);
        const int count = search(pattern, options);
        // When nothing is found, the selection collapses to its end in the search direction. The
        // HandlerOptions tests pin this down.
        if (count == 0) {
            anchor = caret = caretAfterNotFound(anchor, caret, (options & ssoBackwards) != 0);
        }
        return count;
    }
    int replaceButton(const std::string& pattern, const std::string& replacement, unsigned dialog) {
        // frDown is always added, so this handler only searches forward. Whether a selection
        // exists changes the options: Replace gives 176 with one and 160 without.
        const unsigned options = replaceDialogSearchOptions(dialog | frDown, anchor != caret);
        const int count = search(pattern, options, kPlain, replacement);
        if (count == 0) {
            anchor = caret = caretAfterNotFound(anchor, caret, (options & ssoBackwards) != 0);
        }
        return count;
    }

    // Lines and columns count from 1; at(1,1) is the start of the text. Columns count characters,
    // not bytes.
    LineColumn anchorPoint() const { return lineColumnAt(text, anchor); }
    LineColumn caretPoint() const { return lineColumnAt(text, caret); }
    std::string selected() const {
        // The places are ordered first, so the selected text is the same whichever way the
        // selection runs.
        const TextPlace from = std::min(anchor, caret);
        const TextPlace to = std::max(anchor, caret);
        return text.substr(from.offset, to.offset - from.offset);
    }

    std::string text;
    TextPlace anchor;
    TextPlace caret;
};

// A case holds its starting text and selection and the call's arguments, followed by the count,
// text and selection expected afterwards.
struct Case {
    const char* what;
    std::string text;
    LineColumn anchor;
    LineColumn caret;
    std::string search;
    unsigned options;
    SearchEngine engine;
    std::string replacement;
    // Expected:
    int count;
    std::string after;  // the text afterwards
    LineColumn newAnchor;
    LineColumn newCaret;
};

constexpr LineColumn at(int line, int column) {
    return {line, column};
}

// The fields go in declaration order, which keeps the long table below readable by position.
Case make(const char* what, std::string text, LineColumn anchor, LineColumn caret,
          std::string search, unsigned options, SearchEngine engine, std::string replacement,
          int count, std::string after, LineColumn newAnchor, LineColumn newCaret) {
    return {what,
            std::move(text),
            anchor,
            caret,
            std::move(search),
            options,
            engine,
            std::move(replacement),
            count,
            std::move(after),
            newAnchor,
            newCaret};
}

// Some traces. In "forwards", the caret at (1,2) sits inside the first "ab", so the next match is
// at columns 4–5, giving anchor (1,4) and caret (1,6). In "aaa" with "aa", the line's only match
// starts at column 1, before the caret, so nothing is found. In "replace all from the middle", the
// matches at (1,4), (1,7) and (2,1) give 3. The caret ends after the last X, at (2,2).
TEST(SearchOperation, FollowsTheRangeAndCaretRules) {
    const std::vector<Case> cases = {
        make("forwards from the caret: the match selected, the caret at its end", "ab ab ab",
             at(1, 2), at(1, 2), "ab", 0, kPlain, "", 1, "ab ab ab", at(1, 4), at(1, 6)),
        make("backwards to the caret: the last match ending there, the caret at its start",
             "ab ab ab", at(1, 6), at(1, 6), "ab", ssoBackwards, kPlain, "", 1, "ab ab ab",
             at(1, 6), at(1, 4)),
        make("a match counts only wholly inside the range: not from inside it", "abc", at(1, 2),
             at(1, 2), "abc", 0, kPlain, "", 0, "abc", at(1, 2), at(1, 2)),
        make("a line's matches do not overlap and are taken over the whole line", "aaa", at(1, 2),
             at(1, 2), "aa", 0, kPlain, "", 0, "aaa", at(1, 2), at(1, 2)),
        make("never wrapping round to the start", "ab x", at(1, 5), at(1, 5), "ab", 0, kPlain, "",
             0, "ab x", at(1, 5), at(1, 5)),
        make("never past the start backwards", "x ab", at(1, 1), at(1, 1), "ab", ssoBackwards,
             kPlain, "", 0, "x ab", at(1, 1), at(1, 1)),
        make("the next lines, line by line", "x\ny\n  ab", at(1, 1), at(1, 1), "ab", 0, kPlain, "",
             1, "x\ny\n  ab", at(3, 3), at(3, 5)),
        make("letter case ignored", "Tex tex", at(1, 1), at(1, 1), "tEX", 0, kPlain, "", 1,
             "Tex tex", at(1, 1), at(1, 4)),
        make("match case", "Tex tex", at(1, 1), at(1, 1), "tex", ssoMatchCase, kPlain, "", 1,
             "Tex tex", at(1, 5), at(1, 8)),
        make("whole word", "texts tex", at(1, 1), at(1, 1), "tex", ssoWholeWord, kPlain, "", 1,
             "texts tex", at(1, 7), at(1, 10)),
        make("whole word: Korean letters are letters", "장tex tex", at(1, 1), at(1, 1), "tex",
             ssoWholeWord, kPlain, "", 1, "장tex tex", at(1, 6), at(1, 9)),
        make("whole word: a backslash is no letter", "\\tex", at(1, 1), at(1, 1), "tex",
             ssoWholeWord, kPlain, "", 1, "\\tex", at(1, 2), at(1, 5)),
        make("Korean text, columns in characters", "\\section{장 절}", at(1, 1), at(1, 1), "절", 0,
             kPlain, "", 1, "\\section{장 절}", at(1, 12), at(1, 13)),
        make("letter case beyond ASCII", "ÄRGER", at(1, 1), at(1, 1), "ärger", 0, kPlain, "", 1,
             "ÄRGER", at(1, 1), at(1, 6)),
        make("selection only: inside the selection", "ab ab ab", at(1, 3), at(1, 8), "ab",
             ssoSelectedOnly, kPlain, "", 1, "ab ab ab", at(1, 4), at(1, 6)),
        make("selection only: the selection's last match backwards", "ab ab ab", at(1, 3), at(1, 8),
             "ab", ssoSelectedOnly | ssoBackwards, kPlain, "", 1, "ab ab ab", at(1, 6), at(1, 4)),
        make("selection only without a selection: from the caret", "ab ab ab", at(1, 3), at(1, 3),
             "ab", ssoSelectedOnly, kPlain, "", 1, "ab ab ab", at(1, 4), at(1, 6)),
        make("without selection only the selection is only where the caret is", "ab ab ab",
             at(1, 1), at(1, 3), "ab", 0, kPlain, "", 1, "ab ab ab", at(1, 4), at(1, 6)),
        make("entire scope: the caret does not cut the range", "ab ab", at(1, 6), at(1, 6), "ab",
             ssoEntireScope, kPlain, "", 1, "ab ab", at(1, 1), at(1, 3)),
        make("the caret beyond a line's end: the next line", "ab\nab", at(1, 5), at(1, 5), "ab", 0,
             kPlain, "", 1, "ab\nab", at(2, 1), at(2, 3)),
        make("the caret beyond a line's end, backwards: that line", "ab\nab", at(1, 5), at(1, 5),
             "ab", ssoBackwards, kPlain, "", 1, "ab\nab", at(1, 3), at(1, 1)),
        make("an empty search text finds nothing", "ab", at(1, 1), at(1, 1), "", 0, kPlain, "", 0,
             "ab", at(1, 1), at(1, 1)),
        make("a search text with a line break finds nothing", "a\nb", at(1, 1), at(1, 1), "a\nb", 0,
             kPlain, "", 0, "a\nb", at(1, 1), at(1, 1)),
        make("replace: the first match, the caret after the inserted text", "ab ab", at(1, 1),
             at(1, 1), "ab", ssoReplace | ssoPrompt, kPlain, "xyz", 1, "xyz ab", at(1, 4),
             at(1, 4)),
        make("replace all from the middle: only after the caret", "ab ab ab\nab", at(1, 4),
             at(1, 4), "ab", ssoReplace | ssoReplaceAll | ssoPrompt, kPlain, "X", 3, "ab X X\nX",
             at(2, 2), at(2, 2)),
        make("replace all in the selection only", "ab ab ab ab", at(1, 4), at(1, 9), "ab",
             ssoReplace | ssoReplaceAll | ssoPrompt | ssoSelectedOnly, kPlain, "X", 2, "ab X X ab",
             at(1, 7), at(1, 7)),
        make("replace all: the count, and a longer text", "a a\na", at(1, 1), at(1, 1), "a",
             ssoReplace | ssoReplaceAll, kPlain, "bbb", 3, "bbb bbb\nbbb", at(2, 4), at(2, 4)),
        make("replace all with line breaks in the replacement", "a a", at(1, 1), at(1, 1), "a",
             ssoReplace | ssoReplaceAll, kPlain, "x\ny", 2, "x\ny x\ny", at(3, 2), at(3, 2)),
        make("replace all backwards: the caret after the first match's text", "ab ab", at(1, 6),
             at(1, 6), "ab", ssoReplace | ssoReplaceAll | ssoBackwards, kPlain, "X", 2, "X X",
             at(1, 2), at(1, 2)),
        make("replace all without a match", "ab", at(1, 1), at(1, 1), "x",
             ssoReplace | ssoReplaceAll, kPlain, "X", 0, "ab", at(1, 1), at(1, 1)),
        make("regular expression: caseless, Perl syntax", "\\section{a}", at(1, 1), at(1, 1),
             "SE.TION", 0, kRegex, "", 1, "\\section{a}", at(1, 2), at(1, 9)),
        make("regular expression: one line at a time, ^ at each line's start", "ab\nab", at(1, 2),
             at(1, 2), "^ab", 0, kRegex, "", 1, "ab\nab", at(2, 1), at(2, 3)),
        make("regular expression: $ at each line's end", "ab\nab", at(1, 1), at(1, 1), "b$", 0,
             kRegex, "", 1, "ab\nab", at(1, 2), at(1, 3)),
        make("regular expression: never across a line break", "a\nb", at(1, 1), at(1, 1), "a\\s*b",
             0, kRegex, "", 0, "a\nb", at(1, 1), at(1, 1)),
        make("regular expression: never an empty match", "xaab", at(1, 1), at(1, 1), "a*", 0,
             kRegex, "", 1, "xaab", at(1, 2), at(1, 4)),
        make("regular expression: Korean letters are \\w", "\\절 x", at(1, 1), at(1, 1), "\\w+", 0,
             kRegex, "", 1, "\\절 x", at(1, 2), at(1, 3)),
        make("regular expression backwards", "ab1 ab2 ab3", at(1, 8), at(1, 8), "ab\\d",
             ssoBackwards, kRegex, "", 1, "ab1 ab2 ab3", at(1, 8), at(1, 5)),
    };
    // Each case gets a fresh editor, and every failure message carries the case's description.
    for (const Case& c : cases) {
        Editor editor(c.text);
        editor.select(c.anchor, c.caret);
        EXPECT_EQ(editor.search(c.search, c.options, c.engine, c.replacement), c.count) << c.what;
        EXPECT_EQ(editor.text, c.after) << c.what;
        EXPECT_EQ(editor.anchorPoint(), c.newAnchor) << c.what;
        EXPECT_EQ(editor.caretPoint(), c.newCaret) << c.what;
    }
}

TEST(SearchOperation, ThreeMatchesThenNothingAndNoWrapping) {
    // The matches end at (1,4), (1,10) and (2,6); the trailing line break adds an empty third line
    // that holds no match.
    Editor editor("tex a tex\nb tex\n");
    for (const LineColumn& end : {LineColumn{1, 4}, LineColumn{1, 10}, LineColumn{2, 6}}) {
        EXPECT_EQ(editor.findNext("tex", frDown), 1);
        EXPECT_EQ(editor.selected(), "tex");
        EXPECT_EQ(editor.caretPoint(), end);
    }
    // The press numbers only label the failure messages. Two presses show that a miss never wraps
    // round to the start.
    for (int press = 4; press <= 5; ++press) {
        EXPECT_EQ(editor.findNext("tex", frDown), 0) << press;
        EXPECT_EQ(editor.anchor, editor.caret) << "the selection vanishes";
        // Searching forward, the miss collapses the selection to the later end of the last match.
        EXPECT_EQ(editor.caretPoint(), (LineColumn{2, 6})) << "at the end of the third match";
    }
}

TEST(SearchOperation, BackwardsPastTheStartRestsAtTheFirstMatch) {
    // The caret starts at the end of the nine-character line. Dialog flags of 0 lack frDown, so
    // each press searches backwards.
    Editor editor("tex a tex", {1, 10});
    EXPECT_EQ(editor.findNext("tex", 0), 1);
    // The backward match at columns 7–9 puts the caret at its start, (1,7).
    EXPECT_EQ(editor.caretPoint(), (LineColumn{1, 7}));
    EXPECT_EQ(editor.findNext("tex", 0), 1);
    EXPECT_EQ(editor.caretPoint(), (LineColumn{1, 1}));
    EXPECT_EQ(editor.findNext("tex", 0), 0);
    EXPECT_EQ(editor.anchor, editor.caret);
    // Searching backwards, the miss collapses the selection to the earlier end, the start of the
    // first match.
    EXPECT_EQ(editor.caretPoint(), (LineColumn{1, 1})) << "at the start of the first match";
}

TEST(SearchOperation, ReplaceThenReplaceWithoutSelection) {
    Editor editor("a x a x a");
    // frFindNext only selects the first "a".
    EXPECT_EQ(editor.replaceButton("a", "bb", frFindNext), 1);
    EXPECT_EQ(editor.selected(), "a");
    EXPECT_EQ(editor.text, "a x a x a") << "Find Next only selects";
    // With a selection, Replace changes exactly the selected match, and the caret lands after
    // "bb", at (1,3).
    EXPECT_EQ(editor.replaceButton("a", "bb", frReplace), 1);
    EXPECT_EQ(editor.text, "bb x a x a") << "exactly the selected match";
    EXPECT_EQ(editor.anchor, editor.caret);
    EXPECT_EQ(editor.caretPoint(), (LineColumn{1, 3}));
    // Without a selection, Replace finds the next match after the caret and replaces it at once,
    // giving "bb x bb x a" with the caret at (1,8).
    EXPECT_EQ(editor.replaceButton("a", "bb", frReplace), 1);
    EXPECT_EQ(editor.text, "bb x bb x a") << "the next match after the caret, at once";
    EXPECT_EQ(editor.caretPoint(), (LineColumn{1, 8}));
}

TEST(SearchOperation, ReplaceOfASelectionWithoutMatchCollapsesIt) {
    Editor editor("ab cd ab");
    // The selection covers "cd", columns 4 to 6, which holds no "ab".
    editor.select({1, 4}, {1, 6});
    EXPECT_EQ(editor.replaceButton("ab", "X", frReplace), 0);
    EXPECT_EQ(editor.text, "ab cd ab");
    EXPECT_EQ(editor.anchor, editor.caret);
    // Nothing was found, so the selection collapses to its later end, (1,6), because the Replace
    // button searches forward.
    EXPECT_EQ(editor.caretPoint(), (LineColumn{1, 6}));
}

TEST(SearchOperation, ReplaceAllInTheSelectionOrAfterTheCaret) {
    Editor selected("ab ab\nab ab\nab ab");
    selected.select({1, 4}, {2, 3});
    EXPECT_EQ(selected.replaceButton("ab", "X", frReplaceAll), 2);
    EXPECT_EQ(selected.text, "ab X\nX ab\nab ab");

    Editor middle("ab ab\nab ab\nab ab", {2, 3});
    EXPECT_EQ(middle.replaceButton("ab", "X", frReplaceAll), 3);
    EXPECT_EQ(middle.text, "ab ab\nab X\nX X") << "those before the caret stay";
    EXPECT_EQ(middle.caretPoint(), (LineColumn{3, 4}));
}

TEST(SearchOperation, RegularExpressionFindsSectionAndSECTION) {
    Editor editor("\\section{장}\nSECTION\nsession");
    // The regular-expression dialog's options come to 0: forward and caseless. "se.tion" matches
    // inside "\section" but not "session", whose fourth letter is "s" where the pattern needs "t".
    EXPECT_EQ(editor.search("se.tion", regexDialogSearchOptions(kRegexDialogOptions), kRegex), 1);
    EXPECT_EQ(editor.selected(), "section");
    EXPECT_EQ(editor.search("se.tion", 0, kRegex), 1);
    EXPECT_EQ(editor.selected(), "SECTION");
    const TextPlace anchor = editor.anchor;
    const TextPlace caret = editor.caret;
    EXPECT_EQ(editor.search("se.tion", 0, kRegex), 0);
    EXPECT_EQ(editor.anchor, anchor) << "a regular expression that finds nothing changes nothing";
    EXPECT_EQ(editor.caret, caret);
}

TEST(SearchOperation, AnInvalidRegularExpressionReportsPcre2sMessage) {
    const std::string text = "se(tion";
    try {
        // The pattern fails to compile, and the error carries PCRE2's own message text.
        searchReplace({text, {}, {}, "se(tion", "", 0, kRegex});
        FAIL() << "no error";
    } catch (const SearchError& error) {
        EXPECT_NE(std::string(error.what()).find("missing closing parenthesis"), std::string::npos)
            << error.what();
    }
    // A plain text is never a pattern.
    EXPECT_EQ(searchReplace({text, {}, {}, "se(tion", "", 0, kPlain}).count, 1);
}

// \C matches one byte of a character, and replacing it would write malformed text: refused. Every
// other match begins and ends between characters.
TEST(SearchOperation, NoMatchSplitsACharacter) {
    // The text holds characters of one, two, three and four bytes.
    const std::string text = "가a나\xF0\x9F\x98\x80 é";
    const unsigned replaceAll = ssoReplace | ssoReplaceAll;
    // Each of these patterns can match a single byte inside a character, and replacing all with it
    // must throw SearchError.
    for (const std::string pattern : {"\\C", "가\\C", "(?:\\C)+?", "(?s:\\C.)"}) {
        EXPECT_THROW(searchReplace({text, {}, {}, pattern, "x", replaceAll, kRegex}), SearchError)
            << pattern;
    }
    // A place lies between characters when it is the end of the text or a byte that is not a UTF-8
    // continuation byte (10xxxxxx).
    const auto between = [&](std::size_t at) {
        return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    };
    // These patterns match whole characters, so every edit must start and end between characters.
    for (const std::string pattern : {".", "[^a]", "\\X", "(?<=가).", ".\\K.", "\\w+", "\\S{2}"}) {
        const SearchResult result = searchReplace({text, {}, {}, pattern, "x", replaceAll, kRegex});
        EXPECT_GT(result.count, 0) << pattern;
        for (const TextEdit& edit : result.edits) {
            EXPECT_TRUE(between(edit.offset) && between(edit.offset + edit.length))
                << pattern << " at " << edit.offset;
        }
    }
}

// The place of the error counts the characters the user typed, not their bytes.
TEST(SearchOperation, AnInvalidRegularExpressionsOffsetCountsCharacters) {
    // Each place counts characters. "([가" is 3 characters but 5 bytes, and the expected place is
    // offset 3.
    const struct {
        std::string pattern;
        std::string place;
    } cases[] = {
        {"([가", "at offset 3"},
        {"장(절", "at offset 3"},
        {"가나다\\", "at offset 4"},
        {"se(tion", "at offset 7"},
    };
    for (const auto& invalid : cases) {
        try {
            // The text does not matter here; only the pattern's compile error is checked.
            searchReplace({"가나다 section", {}, {}, invalid.pattern, "", 0, kRegex});
            ADD_FAILURE() << "no error for " << invalid.pattern;
        } catch (const SearchError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with(invalid.place))
                << invalid.pattern << ": " << error.what();
        }
    }
}

TEST(SearchOperation, BackwardsThroughManyBlocksOfLines) {
    std::string text;
    for (int line = 0; line < 20000; ++line) {
        text += line == 5 ? "target here\n" : "some ordinary line of text\n";
    }
    const TextPlace end{text.size(), 0};
    // The search starts with no selection at the text's end. Plain search ignores letter case, so
    // "TARGET" matches "target".
    const SearchResult result = searchReplace({text, end, end, "TARGET", "", ssoBackwards, kPlain});
    ASSERT_EQ(result.count, 1);
    // A backward match puts the caret at the match's start, column 1.
    EXPECT_EQ(lineColumnAt(text, result.caret), (LineColumn{6, 1}));
    const SearchResult regex = searchReplace({text, end, end, "^t.rget", "", ssoBackwards, kRegex});
    ASSERT_EQ(regex.count, 1);
    EXPECT_EQ(lineColumnAt(text, regex.caret), (LineColumn{6, 1}));
}

// Each expected value is the exact number a handler produces. For example, Replace with a
// selection gives 176 and without one gives 160, so a change to any flag constant or to any
// mapping shows up here.
TEST(HandlerOptions, AreThePartsValues) {
    struct OptionCase {
        const char* what;
        unsigned value;
        unsigned expected;
    };
    const std::vector<OptionCase> cases = {
        {"Find, down", findDialogSearchOptions(frDown | frFindNext), 0},
        {"Find, up", findDialogSearchOptions(frFindNext), ssoBackwards},
        {"Find, down, match case, whole word",
         findDialogSearchOptions(frDown | frFindNext | frMatchCase | frWholeWord), 3},
        {"Replace dialog, Find Next", replaceDialogSearchOptions(frDown | frFindNext, true), 128},
        {"Replace, no selection", replaceDialogSearchOptions(frDown | frReplace, false), 160},
        {"Replace, selection", replaceDialogSearchOptions(frDown | frReplace, true), 176},
        {"Replace All, no selection", replaceDialogSearchOptions(frDown | frReplaceAll, false),
         224},
        {"Replace All, selection, match case",
         replaceDialogSearchOptions(frDown | frReplaceAll | frMatchCase, true), 241},
        {"Replace All, whole word",
         replaceDialogSearchOptions(frDown | frReplaceAll | frWholeWord, false), 226},
        {"regular expression, down", regexDialogSearchOptions(kRegexDialogOptions), 0},
        {"regular expression, up", regexDialogSearchOptions(frHideMatchCase | frHideWholeWord),
         ssoBackwards},
        {"the regular-expression dialog's options", kRegexDialogOptions, 13},
    };
    for (const OptionCase& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.what;
    }
}

TEST(HandlerOptions, NothingFoundCollapsesTheSelection) {
    const TextPlace begin{2, 0};
    const TextPlace end{5, 0};
    // Forward, the collapse goes to the later place, whichever way the selection runs.
    EXPECT_EQ(caretAfterNotFound(begin, end, false), end);
    EXPECT_EQ(caretAfterNotFound(end, begin, false), end);
    // Backward, the collapse goes to the earlier place.
    EXPECT_EQ(caretAfterNotFound(begin, end, true), begin);
    EXPECT_EQ(caretAfterNotFound(end, begin, true), begin);
    const TextPlace beyond{3, 4};
    EXPECT_EQ(caretAfterNotFound(beyond, beyond, false), beyond) << "no selection: the caret stays";
}

}  // namespace
}  // namespace zv::test
