// Open, Save, New and the template: the dialogs, the encodings, the modified flag, the session's
// document, and what is asked before text that was never saved is thrown away.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QStatusBar>
#include <QTabWidget>

#include "support/WindowFixture.h"

namespace zv::test {
namespace {

// Works the file menu of a window on the fake platform and checks the dialogs it opens, the bytes
// it writes, the text it loads, the modified flag, the session's FileName and the tab caption.
// Each test scripts the dialogs before it chooses an item: the open and save dialogs take
// fileChoices in order, the message boxes take answers, and ScriptedDialogs records what each
// dialog was given. Most tests build a new WindowFixture per case, so the fake's files and the
// window's state start over. kMark is the UTF-8 byte order mark, which the UTF-8 save writes
// first.
const std::string kMark = "\xEF\xBB\xBF";

TEST(FileDialogs, CarryTheirTitlesFiltersAndExtension) {
    WindowFixture f;
    f.start();
    // No fileChoices are queued, so both dialogs cancel; only their setups are checked.
    f.choose("Open2");
    f.choose("menuSaveUTF8");
    ASSERT_EQ(f.dialogs.openSetups.size(), 1u);
    ASSERT_EQ(f.dialogs.saveSetups.size(), 1u);
    EXPECT_EQ(f.dialogs.openSetups[0].title, "작업할 화일을 선택하세요.");
    EXPECT_EQ(f.dialogs.saveSetups[0].title, "저장하실 화일을 선택하시거나, 이름을 입력하세요.");
    for (const FileDialogSetup& setup : {f.dialogs.openSetups[0], f.dialogs.saveSetups[0]}) {
        QStringList filters;
        for (const FileFilter& filter : setup.filters) {
            filters << filter.description + "|" + filter.pattern;
        }
        EXPECT_EQ(filters, (QStringList{"텍(TeX)  화일|*.TeX", "로그(Log) 화일|*.Log",
                                        "스타일(Style) 화일|*.sty", "클래스(class) 화일|*.cls",
                                        "모든 화일|*.*"}));
        EXPECT_EQ(setup.defaultExtension, "tex");
    }
}

TEST(FileDialogs, KeepTheLastChosenName) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "a");
    f.start();
    // Open a.tex, save as b.tex, then cancel a third dialog with the empty entry. The cancelled
    // save dialog still starts at b.tex, and the next open starts at a.tex, so the open and save
    // dialogs each keep their own last name.
    f.dialogs.fileChoices = {"/w/a.tex", "/w/b.tex", ""};
    f.choose("Open2");
    f.choose("menuSaveUTF8");
    f.choose("menuSaveUTF8");
    EXPECT_EQ(f.dialogs.saveSetups.back().fileName, "/w/b.tex");
    f.choose("Open2");
    EXPECT_EQ(f.dialogs.openSetups.back().fileName, "/w/a.tex");
}

TEST(OpenFile, Utf8AndEucKrItemsDecodeTheirWay) {
    struct Case {
        const char* item;
        std::string bytes;
        std::string text;
    };
    // Open2 reads UTF-8 with or without the mark and turns CR LF into LF. menuOpenEUCKR is given a
    // UTF-8 mark, code-page bytes and a UTF-16 mark, and each case must yield its expected text.
    const std::vector<Case> cases = {
        {"Open2", kMark + "가\r\nb", "가\nb"},
        {"Open2", "가\r\nb", "가\nb"},
        {"menuOpenEUCKR", kMark + "가", "가"},
        {"menuOpenEUCKR", "\xB0\xA1", "가"},
        {"menuOpenEUCKR", std::string("\xFF\xFE\x00\xAC", 4), "가"},
    };
    for (const Case& c : cases) {
        WindowFixture f;
        f.fake.addFile("/w/a.tex", c.bytes);
        f.start();
        f.dialogs.fileChoices = {"/w/a.tex"};
        f.choose(c.item);
        EXPECT_EQ(f.text(), c.text) << c.item;
        EXPECT_EQ(f.session().FileName, "/w/a.tex");
    }
}

TEST(OpenFile, MalformedUtf8IsRefusedAndNothingChanges) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "kept");
    // These bytes are not valid UTF-8, so Open2 must refuse them with one error box that names the
    // file.
    f.fake.addFile("/w/euc.tex", "\xB0\xA1\xB0\xA1");
    f.start({"/w/a.tex"});
    f.editor().setModifiedFlag(true);
    f.dialogs.fileChoices = {"/w/euc.tex"};
    f.choose("Open2");
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Error);
    EXPECT_NE(f.dialogs.boxes[0].text.find("/w/euc.tex"), std::string::npos);
    EXPECT_EQ(f.text(), "kept");
    // Refusing the file leaves the modified flag set before the open still set.
    EXPECT_TRUE(f.editor().modifiedFlag());
    EXPECT_EQ(f.session().FileName, "/w/a.tex");
}

TEST(OpenFile, AMissingFileIsReportedAndNothingChanges) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "kept");
    f.start({"/w/a.tex"});
    f.dialogs.fileChoices = {"/w/none.tex"};
    f.choose("Open2");
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Error);
    EXPECT_EQ(f.text(), "kept");
    EXPECT_EQ(f.session().FileName, "/w/a.tex");
}

TEST(SaveFile, TemplateSavedAsUtf8HasTheMarkAnd28CrLfLines) {
    WindowFixture f;
    f.start();
    f.choose("menuXoblivoir");
    f.dialogs.fileChoices = {"/w/t.tex"};
    // The folder is added only now, after the template is chosen, so that the save has somewhere
    // to write.
    f.fake.addDirectory("/w");
    f.choose("menuSaveUTF8");
    const std::string bytes = f.fake.contents("/w/t.tex");
    EXPECT_TRUE(bytes.starts_with(kMark + "\\documentclass{xoblivoir}\r\n%\\setmainfont"));
    EXPECT_TRUE(bytes.ends_with("\\section{부록 장}\r\n\\end{document}"));
    EXPECT_NE(bytes.find("\r\n 이 글은 ZuveVaraderi에서 작성중입니다.\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n    \\subsubsection{장}\r\n    절내용\r\n\r\n%\\backmatter"),
              std::string::npos);
    std::size_t breaks = 0;
    // Counts CR LF pairs, stepping two bytes past each match. The expected 27 breaks mean 28
    // lines, the last of which has no break.
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++breaks;
    }
    EXPECT_EQ(breaks, 27u);
    EXPECT_EQ(f.window->PageControl_Editor->tabText(0), "/w/t.tex");
}

TEST(SaveFile, KeepsTheLineBreaksTheFileWasLoadedWith) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "a\nb\n");
    f.start({"/w/a.tex"});
    f.dialogs.fileChoices = {"/w/a.tex", "/w/b.tex"};
    f.choose("menuSaveUTF8");
    // The file was loaded with LF, so the UTF-8 save writes the mark and LF lines; the EUC-KR save
    // to b.tex writes LF and no mark.
    EXPECT_EQ(f.fake.contents("/w/a.tex"), kMark + "a\nb\n");
    f.choose("menuSaveEucKR");
    EXPECT_EQ(f.fake.contents("/w/b.tex"), "a\nb\n");
}

TEST(SaveFile, ACaptionShowsTheMainProjectNotTheSavedName) {
    WindowFixture f;
    f.fake.addFile("/w/main.tex", "x");
    f.start();
    // The line names main.tex, and the expected /w/main.tex lies in the folder of the saved
    // part.tex, not in the start directory /.
    f.editor().appendLine("% PROJECTMAIN = main.tex");
    f.dialogs.fileChoices = {"/w/part.tex"};
    f.choose("menuSaveUTF8");
    EXPECT_EQ(f.window->PageControl_Editor->tabText(0), "/w/main.tex");
    EXPECT_EQ(f.session().FileName, "/w/main.tex");
}

TEST(SaveFile, AFailedSaveSaysSoAndKeepsTheOldFileAndTheFlag) {
    WindowFixture f;
    f.fake.addFile("/ro/a.tex", "old");
    f.fake.setUnwritable("/ro");
    f.start();
    f.editor().appendLine("new");
    f.editor().setModifiedFlag(true);
    f.dialogs.fileChoices = {"/ro/a.tex"};
    // The first box is the question to replace the existing file; the second box, checked below,
    // is the failure.
    f.dialogs.answers = {BoxAnswer::Yes};  // replacing a file the editor does not show
    f.choose("menuSaveUTF8");
    ASSERT_EQ(f.dialogs.boxes.size(), 2u);
    EXPECT_EQ(f.dialogs.boxes[1].text, "Cannot save /ro/a.tex.");
    EXPECT_EQ(f.dialogs.boxes[1].type, BoxType::Error);
    EXPECT_EQ(f.fake.contents("/ro/a.tex"), "old");
    EXPECT_TRUE(f.editor().modifiedFlag());
    // A failed save leaves the window's new document with no session file and the placeholder
    // caption.
    EXPECT_EQ(f.session().FileName, "");
    EXPECT_EQ(f.window->PageControl_Editor->tabText(0), "FileName");
}

// The modified flag: New and the UTF-8 Save clear it, the template sets it, Open and the EUC-KR
// Save leave it as it was. (The saves write the file the editor shows.)
TEST(ModifiedFlag, FollowsTheFileCommands) {
    struct Step {
        const char* item;
        bool before;
        bool after;
    };
    const std::vector<Step> steps = {
        {"menuNew", true, false},        {"menuXoblivoir", false, true},
        {"Open2", true, true},           {"Open2", false, false},
        {"menuOpenEUCKR", true, true},   {"menuSaveEucKR", true, true},
        {"menuSaveEucKR", false, false}, {"menuSaveUTF8", true, false},
    };
    for (const Step& step : steps) {
        WindowFixture f;
        f.fake.addFile("/w/a.tex", "a");
        f.start({"/w/a.tex"});
        f.editor().setModifiedFlag(step.before);
        // Only items that open a file dialog take this choice; for New and the template it stays
        // queued, unused.
        f.dialogs.fileChoices = {"/w/a.tex"};
        f.choose(step.item);
        EXPECT_EQ(f.editor().modifiedFlag(), step.after) << step.item << " from " << step.before;
    }
}

TEST(NewDocument, LeavesTheSessionsDocumentAndTheCaption) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "a");
    f.start({"/w/a.tex"});
    for (const char* item : {"menuNew", "menuXoblivoir"}) {
        f.choose(item);
        EXPECT_EQ(f.session().FileName, "/w/a.tex");
        EXPECT_EQ(f.window->PageControl_Editor->tabText(0), "FileName");
    }
    // The template has 28 lines. New after it empties the text and leaves nothing to undo.
    EXPECT_EQ(f.editor().textLineCount(), 28);
    f.choose("menuNew");
    EXPECT_EQ(f.editor().textLineCount(), 0);
    EXPECT_FALSE(f.editor().isUndoAvailable());
}

// Text typed since the last open or save is asked about before New, the template, Open, e&Xit or
// the close button throw it away: Save saves it through the UTF-8 save and its dialog and then
// goes on, Discard throws it away, Cancel keeps everything; so does a save that is cancelled.
TEST(UnwrittenEdits, AreSavedDiscardedOrKeptAsTheUserChooses) {
    struct Answer {
        BoxAnswer answer;
        QString saveAs;  // the name chosen in the save dialog; empty: cancelled
        bool goesOn;
    };
    // Each row gives the box's answer, the name for any save dialog, and whether the command is
    // expected to go on.
    const std::vector<Answer> answers = {{BoxAnswer::Cancel, {}, false},
                                         {BoxAnswer::Discard, {}, true},
                                         {BoxAnswer::Save, "/w/s.tex", true},
                                         {BoxAnswer::Save, {}, false}};
    // Five items, four answers each: twenty fresh windows.
    for (const char* item : {"menuNew", "menuXoblivoir", "Open2", "MenuExit", "close"}) {
        for (const Answer& a : answers) {
            WindowFixture f;
            f.fake.addFile("/w/b.tex", "other");
            f.start();
            f.window->show();
            // Real typing makes hasUnwrittenEdits true, which the assertion checks before each
            // run.
            QTest::keyClicks(f.window->SynEditFile, "typed");
            ASSERT_TRUE(f.window->hasUnwrittenEdits());
            // For Open2 the open dialog takes /w/b.tex first; the save name is queued after it, so
            // the question and any save dialog come only after the file is chosen.
            if (std::string(item) == "Open2") {
                f.dialogs.fileChoices = {"/w/b.tex"};
            }
            f.dialogs.fileChoices.push_back(a.saveAs);
            f.dialogs.answers = {a.answer};
            if (std::string(item) == "close") {
                f.window->close();
            } else {
                f.choose(item);
            }
            const std::string trace = std::string(item) + " answered " +
                                      std::to_string(static_cast<int>(a.answer)) + " " +
                                      a.saveAs.toStdString();
            ASSERT_EQ(f.dialogs.boxes.size(), 1u) << trace;
            EXPECT_EQ(f.dialogs.boxes[0].buttons, BoxButtons::SaveDiscardCancel);
            EXPECT_EQ(f.fake.hasFile("/w/s.tex"), !a.saveAs.isEmpty()) << trace;
            if (f.fake.hasFile("/w/s.tex")) {
                EXPECT_EQ(f.fake.contents("/w/s.tex"), kMark + "typed") << trace;
            }
            if (std::string(item) == "MenuExit" || std::string(item) == "close") {
                // For exit and close, going on means the window is hidden. For the others, going
                // on means the typed text is replaced.
                EXPECT_EQ(f.window->isVisible(), !a.goesOn) << trace;
            } else {
                EXPECT_EQ(f.text() == "typed", !a.goesOn) << trace;
            }
        }
    }
}

TEST(UnwrittenEdits, NothingIsAskedOnceTheTextIsInAFile) {
    for (const char* save : {"menuSaveUTF8", "menuSaveEucKR"}) {
        WindowFixture f;
        f.fake.addDirectory("/w");
        f.start();
        f.window->show();
        QTest::keyClicks(f.window->SynEditFile, "typed");
        f.dialogs.fileChoices = {"/w/a.tex"};
        f.choose(save);
        f.choose("menuNew");
        // Even the EUC-KR save, which leaves the modified flag as it was, counts as writing the
        // text, so New asks nothing.
        EXPECT_TRUE(f.dialogs.boxes.empty()) << save;
        EXPECT_EQ(f.text(), "");
    }
}

// Characters code page 949 lacks are saved as '?': the status bar says how many, and the text
// still counts as not written, so New asks before it goes.
TEST(UnwrittenEdits, ACodePageSaveThatLostCharactersLeavesThemUnwritten) {
    struct Case {
        QString typed;
        std::string file;
        QString message;  // empty: the text is written
    };
    const std::vector<Case> cases = {
        {"가나", "\xB0\xA1\xB3\xAA", {}},
        {"a?\u0E01", "a??", "1 character was saved as ? (not in EUC-KR)"},
        {"\u0E01\u0E02?\u0E03", "????", "3 characters were saved as ? (not in EUC-KR)"},
    };
    for (const Case& c : cases) {
        WindowFixture f;
        f.fake.addDirectory("/w");
        f.start();
        f.window->show();
        for (const QChar ch : c.typed) {
            // Each character goes in as a key press carrying its text, so it takes the same typing
            // path as keyClicks.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(f.window->SynEditFile, &press);
        }
        ASSERT_EQ(f.text(), c.typed.toStdString());
        f.dialogs.fileChoices = {"/w/a.tex"};
        f.choose("menuSaveEucKR");
        EXPECT_EQ(f.fake.contents("/w/a.tex"), c.file);
        EXPECT_EQ(f.window->StatusBarMain->currentMessage(), c.message);
        EXPECT_EQ(f.window->hasUnwrittenEdits(), !c.message.isEmpty());
        f.choose("menuNew");
        // New asks once exactly when characters were lost, and not at all otherwise.
        EXPECT_EQ(f.dialogs.boxes.size(), c.message.isEmpty() ? 0u : 1u);
    }
}

// Blanks typed at the end of a line never reach the file, and nothing changes the text after a
// save: the editor shows what was saved for as long as it says nothing is modified.
TEST(SaveFile, TheSavedFileIsWhatTheEditorShows) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "ab\ncd");
    f.start({"/w/a.tex"});
    f.window->show();
    f.editor().setCaret({1, 3});
    QTest::keyClicks(f.window->SynEditFile, "x  ");
    f.dialogs.fileChoices = {"/w/a.tex"};
    f.choose("menuSaveUTF8");
    // The two typed blanks are not written; the file ends the line at x.
    EXPECT_EQ(f.fake.contents("/w/a.tex"), kMark + "abx\ncd");
    // Leaving the line and coming back must not change the text or set the modified flag; the
    // editor still shows exactly the saved bytes without the mark.
    QTest::keyClick(f.window->SynEditFile, Qt::Key_Down);
    QTest::keyClick(f.window->SynEditFile, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(kMark + f.text(), f.fake.contents("/w/a.tex"));
    EXPECT_FALSE(f.editor().modifiedFlag());
}

}  // namespace
}  // namespace zv::test
