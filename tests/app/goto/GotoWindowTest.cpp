// `--goto` requests reaching a running window over the editor's service: the caret goes to the
// line, another file is opened as by Open, and text never saved is asked about first.
#include <gtest/gtest.h>

#include <QTest>

#include "../../posix/TestScratch.h"
#include "app/goto/GotoService.h"
#include "outside/posix/dde/PosixDde.h"
#include "outside/posix/dde/PosixDdeServing.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

using namespace std::string_literals;

// Lines "line 1" to "line <count>".
std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + (i < count ? "\n" : "");
    }
    return text;
}

struct GotoFixture : WindowFixture {
    GotoFixture() {
        fake.addFile("/w/a.tex", numberedLines(40));
        fake.addFile("/w/b.tex", numberedLines(10));
        fake.addFile("/w/장 절.tex", numberedLines(30));
    }

    // The window on a.tex, shown, answering the service in a folder of its own.
    void startServing() {
        start({"/w/a.tex"});
        window->show();
        service = std::make_unique<GotoService>(
            [this](const GotoRequest& place) {
                window->goToSource(place.file, place.line);
                ++handled;
            },
            serving);
        ASSERT_TRUE(service->serving());
    }

    // Sends the request as `zuvevaraderi --goto` does, and waits until the window handled it.
    void goTo(const std::string& file, int line) {
        const int before = handled;
        ASSERT_TRUE(sendGoto(sockets.path(), formatGotoCommand({file, line})));
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > before; }, 5000));
    }

    static bool sendGoto(const std::string& directory, const std::string& command) {
        PosixDde dde({}, directory);
        const auto conversation = dde.createConversation();
        return conversation->connect(kGotoService, kGotoTopic) && conversation->execute(command);
    }

    ScratchDirectory sockets;
    PosixDdeServing serving{sockets.path()};
    std::unique_ptr<GotoService> service;
    int handled = 0;
};

TEST(GotoWindow, PutsTheCaretOnTheLineOfTheShownFile) {
    struct Case {
        int line;
        int caretLine;
    };
    const std::vector<Case> cases = {{20, 20}, {1, 1}, {40, 40}, {41, 40}, {100000, 40}};
    for (const Case& c : cases) {
        GotoFixture f;
        f.startServing();
        f.editor().setCaret({5, 3});
        f.goTo("/w/a.tex", c.line);
        EXPECT_EQ(f.editor().caret(), (TextPoint{c.caretLine, 1})) << c.line;
        EXPECT_EQ(f.text(), numberedLines(40));
        EXPECT_TRUE(f.dialogs.boxes.empty());
    }
}

TEST(GotoWindow, ShowsTheLineInTheMiddleOfTheView) {
    GotoFixture f;
    f.fake.addFile("/w/long.tex", numberedLines(2000));
    f.startServing();
    f.window->resize(800, 600);
    f.goTo("/w/long.tex", 1500);
    const long first = f.editor().SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE);
    const long shown = f.editor().SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
    EXPECT_GT(1500 - 1, first);
    EXPECT_LT(1500 - 1, first + shown);
    EXPECT_GT(first, 1500 - shown);
}

TEST(GotoWindow, OpensAnotherFileAsTheSessionDocument) {
    for (const std::string file : {"/w/b.tex", "/w/장 절.tex"}) {
        GotoFixture f;
        f.startServing();
        f.goTo(file, 3);
        EXPECT_EQ(f.window->shownFile(), file);
        EXPECT_EQ(f.session().FileName, file);
        EXPECT_EQ(f.editor().caretLine(), 3);
        EXPECT_EQ(f.text(), f.fake.contents(file));
        EXPECT_TRUE(f.dialogs.boxes.empty());
    }
}

// As with Open: No leaves the text, the caret and the session's document as they were.
TEST(GotoWindow, AsksBeforeUnsavedTextIsThrownAway) {
    for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        GotoFixture f;
        f.startServing();
        f.editor().setCaret({2, 1});
        QTest::keyClicks(f.window->SynEditFile, "typed");
        const std::string typed = f.text();
        f.dialogs.answers = {answer};
        f.goTo("/w/b.tex", 7);
        ASSERT_EQ(f.dialogs.boxes.size(), 1u);
        EXPECT_EQ(f.dialogs.boxes[0].buttons, BoxButtons::YesNo);
        const bool kept = answer == BoxAnswer::No;
        EXPECT_EQ(f.text() == typed, kept);
        EXPECT_EQ(f.session().FileName, kept ? "/w/a.tex" : "/w/b.tex");
        EXPECT_EQ(f.editor().caretLine(), kept ? 2 : 7);
    }
}

// Under a real box the window's messages flow, so the user may click further places while the
// question about an earlier one is open: the answer is for the last of them.
TEST(GotoWindow, TheQuestionIsAnsweredForTheLastPlaceAskedFor) {
    struct Case {
        std::string later;
        BoxAnswer answer;
        bool laterShown;  // the later file's text in the editor, else the typed text kept
        int caretLine;
    };
    const std::vector<Case> cases = {
        {"/w/장 절.tex", BoxAnswer::Yes, true, 9},
        {"/w/장 절.tex", BoxAnswer::No, false, 2},
        {"/w/a.tex", BoxAnswer::No, false, 9},
        {"/w/a.tex", BoxAnswer::Yes, false, 9},
    };
    for (const Case& c : cases) {
        GotoFixture f;
        f.startServing();
        f.editor().setCaret({2, 1});
        QTest::keyClicks(f.window->SynEditFile, "typed");
        const std::string typed = f.text();
        f.dialogs.answers = {c.answer};
        f.dialogs.whileShowing = [&] { f.goTo(c.later, 9); };
        f.goTo("/w/b.tex", 7);
        EXPECT_EQ(f.dialogs.boxes.size(), 1u);
        EXPECT_EQ(f.text(), c.laterShown ? f.fake.contents(c.later) : typed) << c.later;
        EXPECT_EQ(f.editor().caretLine(), c.caretLine) << c.later;
    }
}

// Under a real save dialog the window's messages flow: places that arrive while it is open wait,
// so that the save writes the text it was asked for, and the last of them is gone to afterwards.
TEST(GotoWindow, PlacesWaitWhileADialogIsOpen) {
    GotoFixture f;
    f.startServing();
    std::string shownMeanwhile;
    f.dialogs.fileChoices = {"/w/a.tex"};
    f.dialogs.whileChoosingFile = [&] {
        f.goTo("/w/b.tex", 7);
        f.goTo("/w/장 절.tex", 9);
        shownMeanwhile = f.window->shownFile();
    };
    f.choose("menuSaveUTF8");
    EXPECT_EQ(shownMeanwhile, "/w/a.tex");
    EXPECT_EQ(f.fake.contents("/w/a.tex"), "\xEF\xBB\xBF" + numberedLines(40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->shownFile() == "/w/장 절.tex"; }, 5000));
    EXPECT_EQ(f.text(), numberedLines(30));
    EXPECT_EQ(f.editor().caretLine(), 9);
    EXPECT_TRUE(f.dialogs.boxes.empty());
}

// Every box goes through the window's dialogs, which hold places while it is shown, also outside
// any command (the close question, for instance).
TEST(GotoWindow, PlacesWaitWhileABoxIsShownOutsideACommand) {
    GotoFixture f;
    f.startServing();
    std::string shownMeanwhile;
    f.dialogs.whileShowing = [&] {
        f.goTo("/w/b.tex", 7);
        shownMeanwhile = f.window->shownFile();
    };
    f.context->dialogs.message(f.window.get(),
                               {BoxKind::Plain, BoxType::Information, BoxButtons::Ok, "box", {}});
    EXPECT_EQ(shownMeanwhile, "/w/a.tex");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->shownFile() == "/w/b.tex"; }, 5000));
    EXPECT_EQ(f.editor().caretLine(), 7);
}

// A build command that waits for its tool keeps the window's messages flowing too.
TEST(GotoWindow, PlacesWaitWhileACommandRuns) {
    GotoFixture f;
    f.fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_PATH"] = "/etc/fonts";
    f.fake.captureOutputs["kpsewhich --var-value=FONTCONFIG_FILE"] = "fonts.conf";
    f.startServing();
    f.fake.waitsUntilExit = 3;
    std::string shownMeanwhile;
    f.fake.onPump = [&] {
        if (shownMeanwhile.empty()) {
            f.goTo("/w/b.tex", 7);
            shownMeanwhile = f.window->shownFile();
        }
    };
    f.choose("MenuZadiredeQuickView");
    EXPECT_EQ(shownMeanwhile, "/w/a.tex");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->shownFile() == "/w/b.tex"; }, 5000));
    EXPECT_EQ(f.editor().caretLine(), 7);
    EXPECT_EQ(f.session().FileName, "/w/b.tex");
}

// SyncTeX records the physical path; the editor may show the file through a link to its folder.
// The same file is not opened again: its unsaved text and undo history stay.
TEST(GotoWindow, TheSameFileThroughALinkedFolderIsNotOpenedAgain) {
    GotoFixture f;
    f.fake.addFile("/real/thesis/main.tex", numberedLines(50));
    f.fake.addFolderLink("/home/u/thesis", "/real/thesis");
    f.startServing();
    f.dialogs.fileChoices = {"/home/u/thesis/main.tex"};
    f.choose("Open2");
    QTest::keyClicks(f.window->SynEditFile, "typed");
    f.goTo("/real/thesis/main.tex", 30);
    EXPECT_TRUE(f.dialogs.boxes.empty());
    EXPECT_EQ(f.window->shownFile(), "/home/u/thesis/main.tex");
    EXPECT_EQ(f.editor().caretLine(), 30);
    EXPECT_TRUE(f.window->hasUnwrittenEdits());
    f.choose("undo1");
    EXPECT_EQ(f.text(), numberedLines(50));
}

// A UTF-8 source without a mark whose first 16 KiB are ASCII: the start-up rule would take it for
// code page 949; a place asked for from outside reads the whole file.
TEST(GotoWindow, AUtf8SourceWithALongAsciiHeadOpensAsUtf8) {
    const std::string utf8 = std::string(20000, '%') + "\n\\section{장 절}\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"UTF-8 after 20000 ASCII bytes", utf8, utf8},
        {"code page 949 after them", std::string(20000, '%') + "\n\xC0\xE5",
         std::string(20000, '%') + "\n장"},
        {"UTF-16 with its mark",
         "\xFF\xFE"
         "a\0\n\0"s,
         "a\n"},
    };
    for (const Case& c : cases) {
        GotoFixture f;
        f.fake.addFile("/w/long.tex", c.bytes);
        f.startServing();
        f.goTo("/w/long.tex", 2);
        EXPECT_EQ(f.text(), c.text) << c.name;
        EXPECT_TRUE(f.dialogs.boxes.empty()) << c.name;
    }
}

TEST(GotoWindow, MovesInUnsavedTextOfTheShownFileWithoutAsking) {
    GotoFixture f;
    f.startServing();
    QTest::keyClicks(f.window->SynEditFile, "typed");
    f.goTo("/w/a.tex", 30);
    EXPECT_TRUE(f.dialogs.boxes.empty());
    EXPECT_EQ(f.editor().caretLine(), 30);
    EXPECT_TRUE(f.window->hasUnwrittenEdits());
}

// After New the editor shows no file, so even the session's document is opened again.
TEST(GotoWindow, OpensTheFileAgainAfterNew) {
    GotoFixture f;
    f.startServing();
    f.choose("menuNew");
    f.goTo("/w/a.tex", 12);
    EXPECT_EQ(f.text(), numberedLines(40));
    EXPECT_EQ(f.editor().caretLine(), 12);
}

// A chapter naming its main project makes the main file the session's document while the editor
// shows the chapter: a place in the main file opens it, and a place in the chapter opens that.
TEST(GotoWindow, TellsTheShownFileFromTheSessionsMainDocument) {
    const std::string chapter = "% PROJECTMAIN = main.tex\ntext";
    const std::string mainFile = "\\documentclass{article}\n\\begin{document}";
    {
        GotoFixture f;
        f.fake.addFile("/w/chapter.tex", chapter);
        f.fake.addFile("/w/main.tex", mainFile);
        f.startServing();
        f.dialogs.fileChoices = {"/w/chapter.tex"};
        f.choose("Open2");
        ASSERT_EQ(f.session().FileName, "/w/main.tex");
        f.goTo("/w/main.tex", 2);
        EXPECT_EQ(f.text(), mainFile);
        EXPECT_EQ(f.editor().caretLine(), 2);
    }
    {
        GotoFixture f;
        f.fake.addFile("/w/chapter.tex", chapter);
        f.fake.addFile("/w/main.tex", mainFile);
        f.startServing();
        f.goTo("/w/chapter.tex", 2);
        EXPECT_EQ(f.text(), chapter);
        EXPECT_EQ(f.window->shownFile(), "/w/chapter.tex");
        EXPECT_EQ(f.session().FileName, "/w/main.tex");
    }
}

TEST(GotoWindow, AMissingFileIsReportedAndNothingChanges) {
    GotoFixture f;
    f.startServing();
    f.editor().setCaret({4, 1});
    f.goTo("/w/missing.tex", 3);
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Error);
    EXPECT_EQ(f.text(), numberedLines(40));
    EXPECT_EQ(f.session().FileName, "/w/a.tex");
    EXPECT_EQ(f.editor().caretLine(), 4);
}

}  // namespace
}  // namespace zv::test
