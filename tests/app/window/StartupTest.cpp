// Start-up: the two modes by the program's own path, the document of the command line, the
// editor font from the settings file, and the status bar.
#include <gtest/gtest.h>

#include "support/WindowFixture.h"

namespace zv::test {
namespace {

// Compared whole against the box text, so its CR LF between the two lines and every character must
// match.
const std::string kTeXLiveWarning =
    "zuveVaraderi는 Zadirede의 축소형이므로\r\n"
    "설치경로상에 TeXLive가 들어가 있어야 정상적으로 동작합니다.";

// One start-up case: the program path given to the fake, the expected window caption, whether the
// warning box appears, and whether the command-line document is loaded.
struct ModeCase {
    const char* program;
    QString caption;
    bool warned;
    bool loaded;
};

class StartupMode : public testing::TestWithParam<ModeCase> {};

TEST_P(StartupMode, CaptionWarningAndDocumentFollowTheProgramsPath) {
    const ModeCase& c = GetParam();
    WindowFixture f;
    f.fake.programPath_ = c.program;
    f.fake.addFile("/w/a.tex", "\\section{A}\r\n");
    f.start({"/w/a.tex"});

    EXPECT_EQ(f.window->windowTitle(), c.caption);
    EXPECT_EQ(f.dialogs.boxTexts(),
              c.warned ? std::vector<std::string>{kTeXLiveWarning} : std::vector<std::string>{});
    if (c.warned) {
        EXPECT_EQ(f.dialogs.boxes[0].kind, BoxKind::UnicodeDialog);
        EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Information);
    }
    // The file's CR LF comes back as LF in the editor text.
    EXPECT_EQ(f.text(), c.loaded ? "\\section{A}\n" : "");
    EXPECT_EQ(f.panel(0), c.loaded ? "/w/a.tex" : "");
}

// In these cases a directory containing TeXLive in either letter case, with the program name in
// any case, gives the editor caption and no warning; a path without it warns yet still loads; a
// program named viewer gets the viewer caption and loads nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartupMode,
    testing::Values(ModeCase{"/opt/TeXLive/bin/zuvevaraderi", kEditorCaption, false, true},
                    ModeCase{"/opt/texlive/bin/ZuveVaraderi", kEditorCaption, false, true},
                    ModeCase{"/opt/zv/ZUVEVARADERI", kEditorCaption, true, true},
                    ModeCase{"/opt/TeXLive/bin/viewer", kViewerCaption, false, false}));

TEST(Startup, NoArgumentOrAMissingFileGivesAnEmptyEditor) {
    // An empty argument list and a name with no file behind it both end with an empty editor and
    // no box.
    for (const QStringList& arguments : {QStringList{}, QStringList{"/w/missing.tex"}}) {
        WindowFixture f;
        f.start(arguments);
        EXPECT_EQ(f.text(), "");
        EXPECT_EQ(f.panel(0), "");
        EXPECT_TRUE(f.dialogs.boxes.empty());
    }
}

TEST(Startup, ARelativeArgumentIsTakenAgainstTheCurrentDirectory) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "x");
    f.fake.setCurrentDirectory("/w");
    f.start({"a.tex"});
    EXPECT_EQ(f.session().FileName, "/w/a.tex");
    EXPECT_EQ(f.text(), "x");
}

// The chapter's first line names main.tex, which is found beside the chapter, loaded in its place
// and left as the open dialog's file name.
TEST(Startup, LoadsTheMainProjectNamedInTheArgumentsFirstLines) {
    WindowFixture f;
    f.fake.addFile("/w/chapter.tex", "% PROJECTMAIN = main.tex\r\ntext\r\n");
    f.fake.addFile("/w/main.tex", "\\documentclass{article}");
    f.start({"/w/chapter.tex"});
    EXPECT_EQ(f.text(), "\\documentclass{article}");
    EXPECT_EQ(f.panel(0), "/w/main.tex");
    EXPECT_EQ(f.window->OpenDialog1.fileName, "/w/main.tex");
}

TEST(Startup, ChoosesTheEncodingByTheFilesContent) {
    WindowFixture f;
    f.fake.addFile("/w/euc.tex", "\xB0\xA1 A");  // "가 A" in code page 949
    f.start({"/w/euc.tex"});
    EXPECT_EQ(f.text(), "가 A");
}

// The font panel shows Courier New 10 instead of the gulimche 11 of a normal start, so the failed
// read stops start-up before the settings font is applied.
TEST(Startup, AnUnreadableFileIsReportedAndTheDesignedFontStays) {
    WindowFixture f;
    f.fake.addFile("/w/a.tex", "x");
    f.fake.setUnreadable("/w/a.tex");
    f.start({"/w/a.tex"});
    ASSERT_EQ(f.dialogs.boxes.size(), 1u);
    EXPECT_EQ(f.dialogs.boxes[0].type, BoxType::Error);
    EXPECT_NE(f.dialogs.boxes[0].text.find("/w/a.tex"), std::string::npos);
    EXPECT_EQ(f.text(), "");
    EXPECT_EQ(f.panel(2), "Courier New 10");
}

struct FontCase {
    const char* settings;
    QString panel;
};

class EditorFont : public testing::TestWithParam<FontCase> {};

TEST_P(EditorFont, ComesFromTheSettingsWithDefaults) {
    WindowFixture f;
    // Each case writes one settings file; the expected panel text is name, blank, size.
    f.fake.addFile(kSettings, std::string("[Zadirede]\n") + GetParam().settings);
    f.start();
    EXPECT_EQ(f.panel(2), GetParam().panel);
    EXPECT_EQ(f.fake.contents(kSettings), std::string("[Zadirede]\n") + GetParam().settings)
        << "the font is only read";
}

// A size of zero, below zero or not a number falls back to 11, and a missing name falls back to
// gulimche; a given name is used with or without a size.
INSTANTIATE_TEST_SUITE_P(
    Settings, EditorFont,
    testing::Values(FontCase{"", "gulimche 11"}, FontCase{"EditorFontSize=0\n", "gulimche 11"},
                    FontCase{"EditorFontSize=-3\n", "gulimche 11"},
                    FontCase{"EditorFontSize=big\n", "gulimche 11"},
                    FontCase{"EditorFontName=Consolas\nEditorFontSize=14\n", "Consolas 14"},
                    FontCase{"EditorFontName=NanumGothicCoding\n", "NanumGothicCoding 11"}));

TEST(StatusBar, ShowsDocumentModifiedCaretAndFont) {
    WindowFixture f;
    std::string lines;
    // 120 lines joined by CR LF with no break after the last; the count panel must say 120, not
    // 121.
    for (int i = 1; i <= 120; ++i) {
        lines += "line " + std::to_string(i) + (i < 120 ? "\r\n" : "");
    }
    f.fake.addFile("/w/a.tex", lines);
    f.start({"/w/a.tex"});
    f.editor().setCaret({5, 3});
    f.editor().setModifiedFlag(true);
    EXPECT_EQ(f.panel(0), "/w/a.tex modified");
    EXPECT_EQ(f.panel(1), "C:3 L:5 120 Lines");
    EXPECT_EQ(f.panel(2), "gulimche 11");
}

TEST(StatusBar, CountsNoLinesForAnEmptyText) {
    WindowFixture f;
    f.start();
    EXPECT_EQ(f.panel(1), "C:1 L:1 0 Lines");
}

}  // namespace
}  // namespace zv::test
