// The fontconfig correction window: the file shown at line 16 with the XML highlighter, its save
// dialog preset, and the save back in the encoding the file was read in.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "app/editor/XmlHighlighter.h"
#include "app/window/WindowUserInterface.h"
#include "outside/Failure.h"
#include "support/WindowFixture.h"

namespace zv::test {
namespace {

// Opens a fontconfig file through WindowUserInterface::openConfigEditor on the fake platform and
// checks the second TEditor_F window it shows: caret line, highlighter, save dialog setup and
// size, and the bytes that save writes for each encoding. It also checks which window owns message
// boxes meanwhile. Correction starts the main window and attaches the interface to it;
// correctionWindow finds the other visible TEditor_F among the top-level widgets. The handle that
// openConfigEditor returns keeps that window up, and resetting the handle takes the window away.
constexpr const char* kConf = "/etc/fonts/fonts.conf";
// "<!-- 글 -->", CR LF, "a" in UTF-16 little-endian with its mark.
constexpr char kUtf16[] = "\xFF\xFE<\0!\0-\0-\0 \0\x00\xAE \0-\0-\0>\0\r\0\n\0a\0";

std::string numberedLines(const std::string& first) {
    std::string text = first;
    for (int i = 2; i <= 40; ++i) {
        text += "\n<!-- " + std::to_string(i) + " -->";
    }
    return text;
}

struct Correction : WindowFixture {
    Correction() {
        start();
        ui.attach(*context, *window);
    }

    // Returns the first visible top-level TEditor_F that is not the main window, or nullptr when
    // there is none.
    TEditor_F* correctionWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<TEditor_F*>(widget);
            if (editor != nullptr && editor != window.get() && editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    }

    WindowUserInterface ui{dialogs};
};

TEST(ConfigCorrection, ShowsTheFileAtLine16WithItsSaveDialogPreset) {
    Correction f;
    f.fake.addFile(kConf, numberedLines("<?xml version=\"1.0\"?>"));
    auto editor = f.ui.openConfigEditor(kConf);
    TEditor_F* shown = f.correctionWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->SynEditFile->caretLine(), 16);
    EXPECT_NE(qobject_cast<XmlHighlighter*>(shown->SynEditFile->lexer()), nullptr);
    EXPECT_EQ(shown->SaveDialog1.fileName, kConf);
    EXPECT_EQ(shown->SaveDialog1.defaultExtension, "conf");
    ASSERT_EQ(shown->SaveDialog1.filters.size(), 1u);
    EXPECT_EQ(shown->SaveDialog1.filters[0].description, "설정 파일");
    EXPECT_EQ(shown->SaveDialog1.filters[0].pattern, "*.conf");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Half the primary screen in each direction, rounded with lrint; a 1920 by 1080 screen gives
    // 960 by 540.
    EXPECT_EQ(shown->geometry().width(), std::lrint(screen.width() / 2.0));
    EXPECT_EQ(shown->geometry().height(), std::lrint(screen.height() / 2.0));
    editor.reset();
    EXPECT_EQ(f.correctionWindow(), nullptr);
}

TEST(ConfigCorrection, SavesInTheEncodingTheFileWasReadIn) {
    const std::string korean = "<!-- 글꼴 -->";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case's bytes must come back unchanged from a save with no edits. The utf-16 case drops
    // only the literal's closing NUL through sizeof minus 1; its inner zero bytes stay because the
    // length is passed.
    const std::vector<Case> cases = {
        {"utf-8 without a mark", numberedLines(korean)},
        {"utf-8 with its mark", "\xEF\xBB\xBF" + numberedLines(korean)},
        {"code page 949", numberedLines("<!-- \xB1\xDB\xB2\xC3 -->")},
        {"utf-16", std::string(kUtf16, sizeof kUtf16 - 1)},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so no earlier case's file or window carries over.
        Correction f;
        f.fake.addFile(kConf, c.bytes);
        auto editor = f.ui.openConfigEditor(kConf);
        editor->save();
        EXPECT_EQ(f.fake.contents(kConf), c.bytes) << c.name;
    }
}

TEST(ConfigCorrection, TheUsersCorrectionIsWhatIsSaved) {
    Correction f;
    f.fake.addFile(kConf, "<dir>c:\\windows\\font</dir>\n<!-- 글꼴 -->");
    auto editor = f.ui.openConfigEditor(kConf);
    TEditor_F* shown = f.correctionWindow();
    ASSERT_NE(shown, nullptr);
    // replaceText stands in for the user's edit in the correction window; save must write exactly
    // that text.
    shown->SynEditFile->replaceText("<dir>C:/WINDOWS/FONTS</dir>\n<!-- 글꼴 -->");
    editor->save();
    EXPECT_EQ(f.fake.contents(kConf), "<dir>C:/WINDOWS/FONTS</dir>\n<!-- 글꼴 -->");
}

TEST(ConfigCorrection, BoxesHaveNoOwnerWhileTheWindowIsOpen) {
    Correction f;
    f.fake.addFile(kConf, "<fontconfig/>");
    f.ui.showMessage({BoxKind::Plain, BoxType::Warning, BoxButtons::Ok, "before", "notice"});
    auto editor = f.ui.openConfigEditor(kConf);
    f.ui.showMessage({BoxKind::Plain, BoxType::Warning, BoxButtons::Ok, "during", "notice"});
    editor.reset();
    f.ui.showMessage({BoxKind::Plain, BoxType::Warning, BoxButtons::Ok, "after", "notice"});
    // While the correction window is open, boxes get no parent; before it opens and after the
    // handle is reset, they belong to the main window.
    EXPECT_EQ(f.dialogs.boxParents,
              (std::vector<QWidget*>{f.window.get(), nullptr, f.window.get()}));
}

TEST(ConfigCorrection, AnUnreadableFileFailsAndLeavesNoWindow) {
    Correction f;
    // A file the fake does not have throws Failure, and no correction window is left visible.
    EXPECT_THROW(f.ui.openConfigEditor("/etc/fonts/none.conf"), Failure);
    EXPECT_EQ(f.correctionWindow(), nullptr);
}

TEST(ConfigCorrection, TheSecondWindowLeavesTheSessionsDocument) {
    Correction f;
    f.fake.addFile("/w/a.tex", "a");
    f.fake.addFile("/w/b.tex", "b");
    f.fake.addFile(kConf, "<fontconfig/>");
    // Both the start-up argument and the session's current document are set, so the check shows
    // that openConfigEditor touches neither.
    f.context->arguments = {"/w/a.tex"};
    f.session().SetDocument("/w/b.tex");
    auto editor = f.ui.openConfigEditor(kConf);
    EXPECT_EQ(f.session().FileName, "/w/b.tex");
}

}  // namespace
}  // namespace zv::test
