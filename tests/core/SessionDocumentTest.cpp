/*
 * Tests how a TTeX session takes a document. A new session has every path empty and sends the host
 * one code-20 message. SetDocument reads the first two lines of the handed file for a
 * PROJECTMAIN=value naming the main file, derives the document's paths from it, moves the current
 * directory to WorkDir, and ends with a "20" host line naming the main file. A PDF, handed
 * directly or named as main project, is shown with the viewer while the document stays as it was.
 * Names holding a double quote, or in Posix style a backslash, are refused with a box before any
 * command is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The constructor sends exactly one host message: receiver 0, code 20, one zero byte.
TEST(SessionCreate, StartsEmptyAndAnnouncesNoDocument) {
    FakePlatform fake(PathStyle::Windows);
    TTeX tex(fake.platform());
    EXPECT_EQ(tex.FileName, "");
    EXPECT_EQ(tex.QuotedFileName, "");
    EXPECT_EQ(tex.BaseName, "");
    EXPECT_EQ(tex.WorkDir, "");
    EXPECT_EQ(tex.PdfFileName, "");
    EXPECT_EQ(tex.EditedFile, "");
    EXPECT_FALSE(tex.Landscape || tex.CheckLogs || tex.Busy);
    EXPECT_EQ(tex.EngineMode, 0);
    EXPECT_EQ(tex.HostWindow, 0u);
    ASSERT_EQ(fake.hostMessages.size(), 1u);
    const auto& [receiver, record] = fake.hostMessages[0];
    EXPECT_EQ(receiver, 0u);
    EXPECT_EQ(record.code, 20u);
    EXPECT_EQ(record.byteCount, 1u);
    EXPECT_EQ(record.bytes, std::string(1, '\0'));
}

class SetDocument : public testing::Test {
  protected:
    // Sets velt_bin in lower case and creates that folder before start(), in either style; the
    // Posix subclass passes its style through here.
    explicit SetDocument(PathStyle style = PathStyle::Windows) : fixture(style) {
        fixture.fake.env["velt_bin"] = style == PathStyle::Windows ? "C:\\velt" : "/velt";
        fixture.fake.addDirectory(style == PathStyle::Windows ? "C:\\velt" : "/velt");
        fixture.start();
    }
    TTeX& tex() { return *fixture.tex; }
    SessionFixture fixture;
    FakePlatform& fake = fixture.fake;
};

// A Landscape flag set beforehand is cleared by SetDocument. With nothing to quote, QuotedFileName
// equals FileName.
TEST_F(SetDocument, PlainDocumentDerivesEveryPathAndMovesTheCurrentDirectory) {
    fake.addFile("C:\\w\\a.tex", "\\documentclass{article}\r\n");
    tex().Landscape = true;
    tex().SetDocument("C:\\w\\a.tex");
    EXPECT_EQ(tex().FileName, "C:\\w\\a.tex");
    EXPECT_EQ(tex().QuotedFileName, "C:\\w\\a.tex");
    EXPECT_EQ(tex().BaseName, "a");
    EXPECT_EQ(tex().WorkDir, "C:\\w");
    EXPECT_EQ(tex().PdfFileName, "C:\\w\\a.pdf");
    EXPECT_EQ(tex().EditedFile, "C:\\w\\a.tex");
    EXPECT_FALSE(tex().Landscape);
    EXPECT_EQ(fake.currentDirectory(), "C:\\w");
    EXPECT_THAT(fixture.hostLines(),
                ElementsAre("10 Set main project file : C:\\w\\a.tex", "20 C:\\w\\a.tex"));
}

// The keyword is lower case, has blanks around "=", and its value is resolved from the handed
// file's folder. The blank in "my book" quotes QuotedFileName and EditedFile, while FileName and
// WorkDir stay plain. EditedFile is the handed file, not the main one.
TEST_F(SetDocument, LowerCaseProjectMainLineNamesAFileBesideTheHandedOne) {
    fake.addFile("C:\\my book\\main.tex");
    fake.addFile("C:\\my book\\chap\\intro.tex",
                 "% projectmain = ..\\main.tex\r\n\\section{x}\r\n");
    tex().SetDocument("C:\\my book\\chap\\intro.tex");
    EXPECT_EQ(tex().FileName, "C:\\my book\\main.tex");
    EXPECT_EQ(tex().QuotedFileName, "\"C:\\my book\\main.tex\"");
    EXPECT_EQ(tex().EditedFile, "\"C:\\my book\\chap\\intro.tex\"");
    EXPECT_EQ(tex().BaseName, "main");
    EXPECT_EQ(tex().WorkDir, "C:\\my book");
    EXPECT_EQ(tex().PdfFileName, "C:\\my book\\main.pdf");
    EXPECT_THAT(fixture.hostLines(), ElementsAre("10 Set main project file : C:\\my book\\main.tex",
                                                 "20 C:\\my book\\main.tex"));
}

struct GuessCase {
    std::string name;
    std::string source;
    std::string mainFile;  // what FileName becomes
};

class GuessMainProject : public SetDocument, public testing::WithParamInterface<GuessCase> {};

// Every named candidate exists, so each case turns only on how the two lines are parsed.
TEST_P(GuessMainProject, ReadsOnlyTheFirstTwoLines) {
    fake.addFile("C:\\w\\one.tex");
    fake.addFile("C:\\w\\two.tex");
    fake.addFile("C:\\w\\projectmain.tex");
    fake.addFile("C:\\w\\a.tex", GetParam().source);
    tex().SetDocument("C:\\w\\a.tex");
    EXPECT_EQ(tex().FileName, GetParam().mainFile);
}

// The keyword match ignores case, and the second line overrides the first. CR, LF and CRLF all end
// a line, and a third line is never read. Without "=" nothing is taken. "x=one.tex PROJECTMAIN"
// keeps a.tex, while "=projectmain.tex" picks projectmain.tex. An absolute value is used as it is,
// and an empty file keeps the handed one.
INSTANTIATE_TEST_SUITE_P(
    Lines, GuessMainProject,
    testing::Values(GuessCase{"FirstLine", "%PROJECTMAIN=one.tex", "C:\\w\\one.tex"},
                    GuessCase{"SecondLineWins", "%PROJECTMAIN=one.tex\r\n%PROJECTMAIN=two.tex",
                              "C:\\w\\two.tex"},
                    GuessCase{"LfBreaks", "x\n%ProjectMain = two.tex\n", "C:\\w\\two.tex"},
                    GuessCase{"CrBreaks", "x\r%PROJECTMAIN=two.tex\r", "C:\\w\\two.tex"},
                    GuessCase{"ThirdLineIgnored", "a\r\nb\r\n%PROJECTMAIN=one.tex", "C:\\w\\a.tex"},
                    GuessCase{"NoEqualsSign", "%PROJECTMAIN one.tex", "C:\\w\\a.tex"},
                    GuessCase{"EqualsBeforeKeyword", "x=one.tex PROJECTMAIN", "C:\\w\\a.tex"},
                    GuessCase{"ValueHoldsTheKeyword", "=projectmain.tex", "C:\\w\\projectmain.tex"},
                    GuessCase{"AbsoluteValue", "%PROJECTMAIN=C:\\w\\two.tex", "C:\\w\\two.tex"},
                    GuessCase{"EmptyFile", "", "C:\\w\\a.tex"}),
    [](const auto& info) { return info.param.name; });

// The "10" line names the resolved missing path and the fallback, and FileName stays the handed
// file.
TEST_F(SetDocument, MissingMainProjectFallsBackToTheHandedFile) {
    fake.addFile("C:\\w\\a.tex", "%PROJECTMAIN=gone.tex\r\n");
    tex().SetDocument("C:\\w\\a.tex");
    EXPECT_EQ(tex().FileName, "C:\\w\\a.tex");
    EXPECT_THAT(fixture.hostLines(),
                ElementsAre("10 Cannot find main project file (C:\\w\\gone.tex). So, Zadirede set "
                            "main project files as C:\\w\\a.tex",
                            "20 C:\\w\\a.tex"));
}

// Reading fails, so no guess is made: the host gets an error line and the handed file becomes the
// main one.
TEST_F(SetDocument, UnreadableFileBecomesTheMainDocumentWithAnErrorLine) {
    fake.addFile("C:\\w\\a.tex");
    fake.setUnreadable("C:\\w\\a.tex");
    tex().SetDocument("C:\\w\\a.tex");
    EXPECT_EQ(tex().FileName, "C:\\w\\a.tex");
    EXPECT_THAT(fixture.hostLines(),
                ElementsAre("10 Error when guessing main project file name", "20 C:\\w\\a.tex"));
}

// A missing file, and an existing one wrapped in quotes, both empty every document field except
// PdfFileName, which keeps the previous document's PDF. The current directory stays, and each call
// still sends a "20 " line with an empty name.
TEST_F(SetDocument, MissingFileEmptiesTheDocumentButKeepsThePdf) {
    fake.addFile("C:\\w\\a.tex");
    tex().SetDocument("C:\\w\\a.tex");
    fixture.forget();
    for (std::string name : {"C:\\w\\gone.tex", "\"C:\\w\\a.tex\""}) {
        tex().SetDocument(name);
        EXPECT_EQ(tex().FileName, "");
        EXPECT_EQ(tex().QuotedFileName, "");
        EXPECT_EQ(tex().BaseName, "");
        EXPECT_EQ(tex().WorkDir, "");
        EXPECT_EQ(tex().EditedFile, "");
        EXPECT_EQ(tex().PdfFileName, "C:\\w\\a.pdf");
    }
    EXPECT_THAT(fixture.hostLines(), ElementsAre("20 ", "20 "));
    EXPECT_EQ(fake.currentDirectory(), "C:\\w");
}

// With no extension the whole file name is BaseName and .pdf is appended.
TEST_F(SetDocument, DocumentWithoutExtensionGetsPdfAppended) {
    fake.addFile("C:\\w\\notes");
    tex().SetDocument("C:\\w\\notes");
    EXPECT_EQ(tex().BaseName, "notes");
    EXPECT_EQ(tex().PdfFileName, "C:\\w\\notes.pdf");
}

// The edited source and the current directory stay the document's: the build steps' relative
// tests and deletions act in WorkDir, and F7 searches from the edited source.
TEST_F(SetDocument, PdfIsShownWithoutChangingTheDocument) {
    // The extension check ignores case (.PDF). The launch is pdfopen on the handed PDF, and the
    // final "20" line still names the document.
    fake.addFile("C:\\w\\a.tex");
    fake.addFile("C:\\other\\Report.PDF");
    tex().SetDocument("C:\\w\\a.tex");
    fixture.forget();

    tex().SetDocument("C:\\other\\Report.PDF");

    EXPECT_EQ(tex().FileName, "C:\\w\\a.tex");
    EXPECT_EQ(tex().BaseName, "a");
    EXPECT_EQ(tex().WorkDir, "C:\\w");
    EXPECT_EQ(tex().PdfFileName, "C:\\w\\a.pdf");
    EXPECT_EQ(tex().EditedFile, "C:\\w\\a.tex");
    EXPECT_EQ(fake.currentDirectory(), "C:\\w");
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].program, "pdfopen");
    EXPECT_EQ(fake.launches[0].parameters, "--file C:\\other\\Report.PDF");
    EXPECT_EQ(fixture.hostLines().back(), "20 C:\\w\\a.tex");
}

// With no document yet, a PDF leaves EditedFile empty and the current directory where it was.
TEST_F(SetDocument, PdfWithoutADocumentLeavesTheCurrentDirectoryWhereItWas) {
    fake.addFile("C:\\other\\Report.pdf");
    fake.addDirectory("C:\\here");
    fake.setCurrentDirectory("C:\\here");
    tex().SetDocument("C:\\other\\Report.pdf");
    EXPECT_EQ(tex().EditedFile, "");
    EXPECT_EQ(fake.currentDirectory(), "C:\\here");
    ASSERT_EQ(fake.launches.size(), 1u);
    EXPECT_EQ(fake.launches[0].parameters, "--file C:\\other\\Report.pdf");
}

// A source whose main project is a PDF: the PDF is shown as a handed one is, and the source stays
// the edited file, from which F7 searches.
TEST_F(SetDocument, SourceNamingAPdfAsMainProjectStaysTheEditedFile) {
    // Each pass restarts with C:\here current. As the first file, FileName stays empty and C:\here
    // stays current; after a document, that document and its folder C:\prev remain. Either way
    // exactly one launch shows book.pdf.
    fake.addFile("C:\\prev\\a.tex");
    fake.addFile("C:\\w\\notes.tex", "% PROJECTMAIN = book.pdf\r\n\\section{Notes}\r\n");
    fake.addFile("C:\\w\\book.pdf");
    for (const bool withDocument : {false, true}) {
        SCOPED_TRACE(withDocument ? "after a document" : "as the first file");
        fixture.start();
        fake.addDirectory("C:\\here");
        fake.setCurrentDirectory("C:\\here");
        if (withDocument) {
            tex().SetDocument("C:\\prev\\a.tex");
            fixture.forget();
        }
        tex().SetDocument("C:\\w\\notes.tex");

        EXPECT_EQ(tex().EditedFile, "C:\\w\\notes.tex");
        EXPECT_EQ(tex().FileName, withDocument ? "C:\\prev\\a.tex" : "");
        EXPECT_EQ(fake.currentDirectory(), withDocument ? "C:\\prev" : "C:\\here");
        ASSERT_EQ(fake.launches.size(), 1u);
        EXPECT_EQ(fake.launches[0].parameters, "--file C:\\w\\book.pdf");
    }
}

// After C:\other\a.pdf is shown, the current directory is still C:\w, where no a.pdf exists. Step
// 9 then has no old PDF to delete, no command contains "del", and the shown PDF survives.
TEST_F(SetDocument, AfterAPdfTheBuildLooksForItsFilesInTheDocumentsFolder) {
    fake.addFile("C:\\w\\a.tex");
    fake.addFile("C:\\other\\a.pdf");
    tex().SetDocument("C:\\w\\a.tex");
    tex().SetDocument("C:\\other\\a.pdf");
    fixture.forget();
    EXPECT_FALSE(fake.fileExists(tex().BaseName + ".pdf"));
    tex().RunBuildStep(9);  // MetaPost: deletes an old B.pdf first, when there is one
    for (const std::string& command : fixture.commands()) {
        EXPECT_EQ(command.find("del"), std::string::npos) << command;
    }
    EXPECT_TRUE(fake.hasFile("C:\\other\\a.pdf"));
}

class SetDocumentPosix : public SetDocument {
  protected:
    // The same fixture in Posix style, with /velt as the distribution folder.
    SetDocumentPosix() : SetDocument(PathStyle::Posix) {}
};

// A double percent and blanks around "=" are accepted, and ../main.tex is resolved from chap.
TEST_F(SetDocumentPosix, RelativeProjectMainResolvesBesideTheHandedFile) {
    fake.addFile("/home/u/book/main.tex");
    fake.addFile("/home/u/book/chap/intro.tex", "%% PROJECTMAIN = ../main.tex\n");
    tex().SetDocument("/home/u/book/chap/intro.tex");
    EXPECT_EQ(tex().FileName, "/home/u/book/main.tex");
    EXPECT_EQ(tex().WorkDir, "/home/u/book");
    EXPECT_EQ(tex().PdfFileName, "/home/u/book/main.pdf");
    EXPECT_EQ(tex().EditedFile, "/home/u/book/chap/intro.tex");
    EXPECT_EQ(fake.currentDirectory(), "/home/u/book");
}

// The & and the blank quote both command-line fields, while BaseName keeps the raw name.
TEST_F(SetDocumentPosix, HostileNameIsQuotedWherePathsReachCommandLines) {
    fake.addFile("/w/a&b c.tex");
    tex().SetDocument("/w/a&b c.tex");
    EXPECT_EQ(tex().QuotedFileName, "\"/w/a&b c.tex\"");
    EXPECT_EQ(tex().EditedFile, "\"/w/a&b c.tex\"");
    EXPECT_EQ(tex().BaseName, "a&b c");
}

// The refused name empties the document fields except PdfFileName and shows a box; with no
// document left, build step 2 launches nothing.
TEST_F(SetDocumentPosix, NameWithADoubleQuoteIsRefusedBeforeItReachesACommandLine) {
    fake.addFile("/w/ok.tex");
    tex().SetDocument("/w/ok.tex");
    fixture.forget();
    const std::string hostile = "/w/a\" & touch pwned & \".tex";
    fake.addFile(hostile);
    tex().SetDocument(hostile);
    EXPECT_EQ(tex().FileName, "");
    EXPECT_EQ(tex().BaseName, "");
    EXPECT_EQ(tex().PdfFileName, "/w/ok.pdf");
    EXPECT_THAT(
        fixture.boxTexts(),
        ElementsAre("A file name with a double quote (\") cannot be built or viewed: " + hostile));
    tex().RunBuildStep(2);
    EXPECT_THAT(fake.launches, IsEmpty());
}

// A backslash is an ordinary character of a name here; a command line must never read such a
// name back as another path, the way "a\..\..\outside\thesis" would name ../outside/thesis.
TEST_F(SetDocumentPosix, NameWithABackslashIsRefusedBeforeItReachesACommandLine) {
    // Each pass first restores ok.tex, then hands a name with a backslash whose .tex, .mp, .pdf
    // and -0.pdf siblings all exist, so the refusal cannot come from a missing file. A source name
    // empties BaseName, while a PDF name keeps ok as the document. Either way a box appears and no
    // command runs, not even from step 9 for the source names.
    for (const std::string hostile :
         {"/w/proj/a\\..\\..\\outside\\thesis.tex", "/w/sub\\/thesis.tex", "/w/thesis\\.tex",
          "/w/proj/a\\..\\..\\outside\\thesis.pdf"}) {
        fake.addFile("/w/ok.tex");
        tex().SetDocument("/w/ok.tex");
        fixture.forget();
        const std::string stem = hostile.substr(0, hostile.size() - 4);
        for (const char* extension : {".tex", ".mp", ".pdf", "-0.pdf"}) {
            fake.addFile(stem + extension);
        }
        tex().SetDocument(hostile);
        EXPECT_EQ(tex().BaseName, hostile.ends_with(".pdf") ? "ok" : "") << hostile;
        EXPECT_THAT(
            fixture.boxTexts(),
            ElementsAre("A file name with a backslash (\\) cannot be built or viewed: " + hostile));
        if (!hostile.ends_with(".pdf")) {
            tex().RunBuildStep(9);
        }
        EXPECT_THAT(fixture.commands(), IsEmpty()) << hostile;
    }
}

// Every document field stays that of ok.tex, nothing is launched, and the last "20" line still
// names ok.tex.
TEST_F(SetDocumentPosix, PdfWithADoubleQuoteIsRefusedAndTheDocumentStays) {
    fake.addFile("/w/ok.tex");
    tex().SetDocument("/w/ok.tex");
    fixture.forget();
    const std::string hostile = "/x/a\" & touch pwned & \".pdf";
    fake.addFile(hostile);
    tex().SetDocument(hostile);
    EXPECT_EQ(tex().FileName, "/w/ok.tex");
    EXPECT_EQ(tex().QuotedFileName, "/w/ok.tex");
    EXPECT_EQ(tex().BaseName, "ok");
    EXPECT_EQ(tex().WorkDir, "/w");
    EXPECT_EQ(tex().PdfFileName, "/w/ok.pdf");
    EXPECT_EQ(tex().EditedFile, "/w/ok.tex");
    EXPECT_EQ(fake.currentDirectory(), "/w");
    EXPECT_THAT(
        fixture.boxTexts(),
        ElementsAre("A file name with a double quote (\") cannot be built or viewed: " + hostile));
    EXPECT_THAT(fake.launches, IsEmpty());
    EXPECT_EQ(fixture.hostLines().back(), "20 /w/ok.tex");
}

// An empty name sends only a "20 " line and launches nothing.
TEST_F(SetDocumentPosix, EmptyNameTouchesNothingButTheDocumentFields) {
    tex().SetDocument("");
    EXPECT_THAT(fixture.hostLines(), ElementsAre("20 "));
    EXPECT_THAT(fake.launches, IsEmpty());
}

}  // namespace
}  // namespace zv::test
