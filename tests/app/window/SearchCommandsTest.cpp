// The search commands in the window: what the dialogs are filled with and shown, that their flags
// reach the search operation as the original's flag values, and how the editor takes the result.
#include <gtest/gtest.h>

#include "app/search/SearchOptions.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

// The static_cast requires the window's dialogs to be ScriptedSearchDialog objects; the fixture's
// helpers below all rely on this.
ScriptedSearchDialog& dialog(const std::unique_ptr<SearchDialog>& component) {
    return static_cast<ScriptedSearchDialog&>(*component);
}

struct SearchWindow : WindowFixture {
    explicit SearchWindow(const std::string& text) {
        start();
        editor().replaceText(text);
    }
    ScriptedSearchDialog& find() { return dialog(window->FindDialog); }
    ScriptedSearchDialog& replace() { return dialog(window->ReplaceDialog); }
    ScriptedSearchDialog& regex() { return dialog(window->RegExDialog); }
    // Call this only after a search has been recorded, since it reads the value of lastSearch().
    unsigned lastOptions() { return window->lastSearch().value().options; }
};

TEST(SearchDialogs, AreCreatedHiddenWithDirectionDownAndBoxesClear) {
    SearchWindow f("");
    EXPECT_EQ(f.find().kind, SearchDialogKind::Find);
    EXPECT_EQ(f.replace().kind, SearchDialogKind::Replace);
    // The regular-expression dialog is a Find-kind dialog; only the replace dialog is Replace
    // kind.
    EXPECT_EQ(f.regex().kind, SearchDialogKind::Find);
    for (ScriptedSearchDialog* d : {&f.find(), &f.replace(), &f.regex()}) {
        EXPECT_EQ(d->shown, 0);
        EXPECT_EQ(d->options(), unsigned{frDown});
    }
}

TEST(FindCommand, FillsInTheSelectionOfOneLineOrTheWordAtTheCaret) {
    struct Case {
        const char* what;
        std::string text;
        TextPoint anchor;
        TextPoint caret;
        QString filled;
    };
    // Each case runs in a fresh window. An anchor equal to the caret means no selection, only a
    // caret. Columns count characters from 1, so {1, 10} in "\section{장}" sits just before 장.
    const std::vector<Case> cases = {
        {"a selection inside one line", "a tex b\nc", {1, 3}, {1, 6}, "tex"},
        {"a selection of two lines: the word at the caret",
         "a tex b\ncount",
         {1, 3},
         {2, 1},
         "count"},
        {"the caret before a word", "\\section{장}", {1, 2}, {1, 2}, "section"},
        {"the caret inside a word", "\\section{장}", {1, 5}, {1, 5}, "section"},
        {"the caret before Korean text: empty", "\\section{장}", {1, 10}, {1, 10}, ""},
        {"the caret after a word: empty", "tex ", {1, 4}, {1, 4}, ""},
    };
    for (const Case& c : cases) {
        SearchWindow f(c.text);
        // Seeding the find box with "previous" shows that an empty result overwrites the old text
        // rather than leaving it.
        f.find().find = "previous";
        f.editor().setSelection(c.anchor, c.caret);
        f.choose("menFind");
        EXPECT_EQ(f.find().find, c.filled) << c.what;
        EXPECT_EQ(f.find().shown, 1) << c.what;
        EXPECT_FALSE(f.window->lastSearch()) << c.what << ": nothing is searched yet";
    }
}

TEST(FindCommand, SearchAgainBringsTheDialogBackAndSearchesNothing) {
    SearchWindow f("tex a tex");
    f.editor().setSelection({1, 1}, {1, 4});
    f.choose("menFind");
    // From the selection "tex" at columns 1 to 4, Find next moves on to the second "tex", which
    // starts at column 7.
    f.find().press(frFindNext);
    EXPECT_EQ(f.editor().selectionBegin(), (TextPoint{1, 7}));
    f.editor().setCaret({1, 2});
    // The caret has been moved off the match, so any search would have moved it again or made a
    // selection.
    f.choose("menSearchAgain");
    EXPECT_EQ(f.find().shown, 2);
    EXPECT_EQ(f.find().find, "tex") << "the previous text";
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 2})) << "nothing searched";
    EXPECT_FALSE(f.editor().hasSelection());
}

TEST(SearchHandlers, HandTheDialogsFlagsOnAsThePartsValues) {
    SearchWindow f("tex Tex\ntex");
    f.find().find = "tex";
    // Without frDown this search runs upward from {2, 4}. The recorded options are compared as
    // fixed numbers rather than as dialog flags.
    f.find().flags = frMatchCase | frWholeWord;  // up
    f.editor().setCaret({2, 4});
    f.find().press(frFindNext);
    EXPECT_EQ(f.lastOptions(), 7u);
    EXPECT_EQ(f.window->lastSearch()->engine, SearchEngine::Plain);
    EXPECT_EQ(f.window->lastSearch()->search, "tex");

    f.replace().find = "tex";
    f.replace().replace = "X";
    f.editor().setCaret({1, 1});
    // The same Find next press from the replace dialog records a different value than from the
    // find dialog, and Replace differs again.
    f.replace().press(frFindNext);
    EXPECT_EQ(f.lastOptions(), 128u);
    f.editor().setCaret({1, 1});
    f.replace().press(frReplace);
    EXPECT_EQ(f.lastOptions(), 160u) << "no selection";
    // This selection spans two lines, so Replace All records a different value than the caret-only
    // Replace before it.
    f.editor().setSelection({1, 1}, {2, 4});
    f.replace().press(frReplaceAll);
    EXPECT_EQ(f.lastOptions(), 240u) << "with a selection";
    EXPECT_EQ(f.window->lastSearch()->replacement, "X");

    f.regex().flags = 0;  // up, with the boxes shown
    f.choose("menRegex");
    f.regex().find = "t.x";
    f.regex().press(frFindNext);
    EXPECT_EQ(f.lastOptions(), 0u);
    EXPECT_EQ(f.window->lastSearch()->engine, SearchEngine::Regex);
    // Turning the direction up with setDown(false) changes the recorded regex value from 0 to 4.
    f.regex().setDown(false);
    f.regex().press(frFindNext);
    EXPECT_EQ(f.lastOptions(), 4u);
}

TEST(SearchHandlers, RegularExpressionItemResetsTheDirectionAndHidesTheBoxes) {
    SearchWindow f("");
    f.regex().flags = frMatchCase;  // up, a box ticked
    f.choose("menRegex");
    // The item turns the direction back to down and hides the boxes, so options() reads 13 even
    // though frMatchCase was ticked beforehand.
    EXPECT_EQ(f.regex().options(), 13u);
    EXPECT_EQ(f.regex().shown, 1);
}

TEST(SearchHandlers, FindNextSelectsEachMatchThenCollapsesTheSelection) {
    SearchWindow f("tex a tex\n");
    // No find text is set by hand: the box is filled from the word at the caret.
    f.choose("menFind");  // the word at the caret: tex
    f.find().press(frFindNext);
    EXPECT_EQ(f.editor().selectionText(), "tex");
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 4}));
    // Each hit leaves the caret after the match: column 4 after the first "tex", column 10 after
    // the second. A third press finds nothing and only collapses the selection there.
    f.find().press(frFindNext);
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 10}));
    f.find().press(frFindNext);
    EXPECT_FALSE(f.editor().hasSelection());
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 10}));
    EXPECT_FALSE(f.editor().modifiedFlag());
    EXPECT_TRUE(f.dialogs.boxes.empty()) << "never a message";
}

TEST(SearchHandlers, FindBackwardsPastTheStartRestsAtTheFirstMatch) {
    SearchWindow f("tex a tex");
    // {1, 10} is just past the end of "tex a tex", so the first upward search finds the second
    // "tex" and the next one the first.
    f.editor().setCaret({1, 10});
    f.find().find = "tex";
    f.find().setDown(false);
    f.find().press(frFindNext);
    f.find().press(frFindNext);
    EXPECT_EQ(f.editor().selectionBegin(), (TextPoint{1, 1}));
    f.find().press(frFindNext);
    EXPECT_FALSE(f.editor().hasSelection());
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 1}));
}

TEST(SearchHandlers, ReplaceAllIsOneUndoStep) {
    // The first line ends in two blanks, so the check after processing events shows that replacing
    // inside a line keeps its trailing blanks.
    const std::string text = "a tex b tex  \ntex\nnone";
    SearchWindow f(text);
    f.editor().setCaret({1, 1});
    f.replace().find = "tex";
    f.replace().replace = "TeX";
    f.replace().press(frReplaceAll);
    EXPECT_EQ(f.text(), "a TeX b TeX  \nTeX\nnone");
    EXPECT_EQ(f.editor().caret(), (TextPoint{2, 4}));
    EXPECT_TRUE(f.editor().modifiedFlag());
    EXPECT_TRUE(f.window->hasUnwrittenEdits());
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f.text(), "a TeX b TeX  \nTeX\nnone") << "the replaced lines keep their blanks";
    // A single undo restores the whole text, so all three replacements form one undo step.
    f.choose("undo1");
    EXPECT_EQ(f.text(), text);
    EXPECT_TRUE(f.dialogs.boxes.empty()) << "never a question";
}

TEST(SearchHandlers, ReplaceTheSelectedMatchThenTheNextOne) {
    SearchWindow f("a x a x a");
    f.replace().find = "a";
    f.replace().replace = "bb";
    // Find next selects the first "a". Each Replace then changes one match and leaves the caret
    // just after the new text with nothing selected, so the second one lands at column 8 in "bb x
    // bb x a".
    f.replace().press(frFindNext);
    EXPECT_EQ(f.editor().selectionText(), "a");
    f.replace().press(frReplace);
    EXPECT_EQ(f.text(), "bb x a x a");
    f.replace().press(frReplace);
    EXPECT_EQ(f.text(), "bb x bb x a");
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 8}));
    EXPECT_FALSE(f.editor().hasSelection());
}

TEST(SearchHandlers, ARegularExpressionFindsSectionAndSECTIONAndNothingLeavesTheSelection) {
    SearchWindow f("\\section{a}\nSECTION\n");
    f.choose("menRegex");
    // "se.tion" also matches the upper-case line, so the default regular-expression search ignores
    // case.
    f.regex().find = "se.tion";
    f.regex().press(frFindNext);
    EXPECT_EQ(f.editor().selectionText(), "section");
    f.regex().press(frFindNext);
    EXPECT_EQ(f.editor().selectionText(), "SECTION");
    f.regex().press(frFindNext);
    EXPECT_EQ(f.editor().selectionText(), "SECTION") << "nothing found: the selection stays";
    EXPECT_EQ(f.editor().selectionBegin(), (TextPoint{2, 1}));
}

TEST(SearchHandlers, AnInvalidRegularExpressionShowsPcre2sMessageAndChangesNothing) {
    SearchWindow f("section one");
    f.editor().setSelection({1, 1}, {1, 4});
    f.choose("menRegex");
    // The unbalanced parenthesis makes the pattern fail to compile. The error box text comes from
    // PCRE2, and neither the text nor the selection changes.
    f.regex().find = "se(tion";
    f.regex().press(frFindNext);
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Error);
    EXPECT_NE(f.dialogs.boxes[0].text.find("missing closing parenthesis"), std::string::npos)
        << f.dialogs.boxes[0].text;
    EXPECT_EQ(f.text(), "section one");
    EXPECT_EQ(f.editor().selectionBegin(), (TextPoint{1, 1}));
    EXPECT_EQ(f.editor().selectionEnd(), (TextPoint{1, 4}));
}

TEST(SearchHandlers, AnEmptySearchTextCollapsesTheSelectionForFindAndReplace) {
    SearchWindow f("abc");
    f.editor().setSelection({1, 1}, {1, 3});
    // An empty search text collapses the selection for both Find next and Replace, and the caret
    // ends at column 3 whichever way the selection runs: the second one runs backwards from 3 to
    // 2.
    f.find().find = "";
    f.find().press(frFindNext);
    EXPECT_FALSE(f.editor().hasSelection());
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 3}));
    f.editor().setSelection({1, 3}, {1, 2});
    f.replace().find = "";
    f.replace().press(frReplace);
    EXPECT_FALSE(f.editor().hasSelection());
    EXPECT_EQ(f.editor().caret(), (TextPoint{1, 3}));
    EXPECT_EQ(f.text(), "abc");
}

}  // namespace
}  // namespace zv::test
