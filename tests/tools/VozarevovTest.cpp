// vozarevov as the editor's final build starts it (" -pdfxe  -silent -f -pv base"), with a
// recording latexmk, and once with the real one.
#include <filesystem>

#include "StandInFixture.h"
#include "outside/posix/DesktopAssociation.h"
#include "outside/posix/ProgramSearch.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

class VozarevovTest : public StandInFixture {
  protected:
    VozarevovTest() { linkRecorder("latexmk"); }

    // The one latexmk run a vozarevov run made.
    Recorded latexmkRun() const {
        // Only EXPECT is used, so a wrong number of runs is reported while the test goes on. An
        // empty log gives an empty Recorded, which then fails the caller's comparisons instead of
        // reading past the end.
        const std::vector<Recorded> runs = records();
        EXPECT_EQ(runs.size(), 1u);
        return runs.empty() ? Recorded{} : runs.back();
    }
};

// The expected lists follow one shape. The mode word comes first, then the other outputs switched
// off (-dvi- -ps- for the PDF modes, -ps- -pdf- for -dvi, -dvi- -pdf- for -ps). After those come
// the remaining options in their given order, with -pv turned into -synctex=-1, and the file name
// last.
TEST_F(VozarevovTest, TranslatesModeWordsAndOptionsForLatexmk) {
    struct Case {
        Arguments given;
        Arguments latexmk;
    };
    // -pdfdvi also gets an -e setting for dvipdfmx. A given -l is passed on to latexmk and also
    // into that dvipdfmx command, as the two -pdfdvi cases show. The last case shows that the file
    // may come first and that without -pv no -synctex option is added.
    const std::vector<Case> cases = {
        {{"-pdfxe", "-silent", "-f", "-pv", "doc"},
         {"-pdfxe", "-dvi-", "-ps-", "-silent", "-f", "-synctex=-1", "doc"}},
        {{"-pdfxe", "-l", "-silent", "-f", "-pv", "doc"},
         {"-pdfxe", "-dvi-", "-ps-", "-l", "-silent", "-f", "-synctex=-1", "doc"}},
        {{"-dvi", "-silent", "-f", "-pv", "doc"},
         {"-dvi", "-ps-", "-pdf-", "-silent", "-f", "-synctex=-1", "doc"}},
        {{"-pdf", "-silent", "-f", "-pv", "doc"},
         {"-pdf", "-dvi-", "-ps-", "-silent", "-f", "-synctex=-1", "doc"}},
        {{"-pdfdvi", "-silent", "-f", "-pv", "doc"},
         {"-pdfdvi", "-dvi-", "-ps-", "-silent", "-f", "-synctex=-1", "-e",
          "$dvipdf = q[dvipdfmx %O -o %D %S]", "doc"}},
        {{"-pdfdvi", "-l", "-silent", "-f", "-pv", "doc"},
         {"-pdfdvi", "-dvi-", "-ps-", "-l", "-silent", "-f", "-synctex=-1", "-e",
          "$dvipdf = q[dvipdfmx -l %O -o %D %S]", "doc"}},
        {{"-pdfps", "-silent", "-f", "-pv", "doc"},
         {"-pdfps", "-dvi-", "-ps-", "-silent", "-f", "-synctex=-1", "doc"}},
        {{"-ps", "doc"}, {"-ps", "-dvi-", "-pdf-", "doc"}},
        {{"doc", "-f", "-pdfxe"}, {"-pdfxe", "-dvi-", "-ps-", "-f", "doc"}},
    };
    for (const Case& translated : cases) {
        SCOPED_TRACE(::testing::PrintToString(translated.given));
        // The log is removed for each case so that latexmkRun finds this case's single run and not
        // the ones before it.
        fs::remove(log);
        const Finished finished = run("vozarevov", translated.given);
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const Recorded latexmk = latexmkRun();
        EXPECT_EQ(latexmk.arguments, translated.latexmk);
        // run starts vozarevov in work, and latexmk must be started in that same folder.
        EXPECT_EQ(latexmk.cwd, work);
    }
}

// A refusal ends with status 2, a message naming the problem and the usage line, and it never
// starts latexmk. "-doc" alone is taken as an option, while "./-doc" or "sub/-doc" is a name
// refused for the converter its mode would pass it to.
TEST_F(VozarevovTest, RefusesWhatItDoesNotUnderstandWithStatusTwo) {
    struct Case {
        Arguments given;
        std::string message;
    };
    // Names holding $(...), backquotes, a double quote, a backslash or a newline are all refused
    // with this one message.
    const std::string unsafe = "cannot be handed to latexmk safely";
    const std::vector<Case> cases = {
        {{}, "no mode word"},
        {{"doc"}, "no mode word"},
        {{"-pdfxe", "-silent"}, "no file to build"},
        {{"-pdfxe", "-pdf", "doc"}, "two mode words: -pdfxe and -pdf"},
        {{"-pdfxe", "-pvc", "doc"}, "option not understood: -pvc"},
        {{"-pdfxe", "-Silent", "doc"}, "option not understood: -Silent"},
        {{"-pdfxe", "one", "two"}, "more than one file: one and two"},
        {{"-dvi", "-doc"}, "option not understood: -doc"},
        {{"-pdfxe", "a$(id)b"}, unsafe},
        {{"-pdfxe", "a`id`b"}, unsafe},
        {{"-pdfxe", "a\"b"}, unsafe},
        {{"-pdfxe", "a\\b"}, unsafe},
        {{"-pdfxe", "a\nb"}, unsafe},
        {{"-pdfxe", "./-doc"}, "latexmk hands xdvipdfmx"},
        {{"-pdfdvi", "sub/-doc"}, "latexmk hands dvipdfmx"},
        {{"-pdfps", "./-doc"}, "latexmk hands dvips"},
    };
    // The log is not cleared between cases: no refused case may add a record, so the single empty
    // check after the loop covers them all.
    for (const Case& refused : cases) {
        SCOPED_TRACE(::testing::PrintToString(refused.given));
        const Finished finished = run("vozarevov", refused.given);
        EXPECT_EQ(finished.status, 2);
        EXPECT_NE(finished.errors.find(refused.message), std::string::npos) << finished.errors;
        EXPECT_NE(finished.errors.find("usage: vozarevov"), std::string::npos);
    }
    EXPECT_TRUE(records().empty());
}

// Status and standard output pass through unchanged, with and without -pv. Statuses 12 and 41 show
// that the status is not narrowed to 0 or 1. Output is compared whole, so anything vozarevov says
// itself must go to standard error.
TEST_F(VozarevovTest, HandsOnLatexmksOutputAndExitStatus) {
    for (const Arguments& given : {Arguments{"-pdfxe", "-silent", "-f", "doc"},
                                   Arguments{"-pdfxe", "-silent", "-f", "-pv", "doc"}}) {
        for (const std::string status : {"0", "1", "12", "41"}) {
            SCOPED_TRACE(::testing::PrintToString(given) + " " + status);
            EnvironmentGuard exitWith("ZV_RECORD_STATUS", status);
            const Finished finished = run("vozarevov", given);
            EXPECT_EQ(finished.status, std::stoi(status));
            EXPECT_EQ(finished.output, "latexmk ran\n");
        }
    }
}

// Blanks, quotes, a leading "./-" with -pdf and a subfolder must all reach latexmk as one last
// argument, character for character.
TEST_F(VozarevovTest, HandsAnOddFileNameOnAsOneArgument) {
    for (const Arguments& given : {Arguments{"-pdf", "./-a b 'c'"}, Arguments{"-dvi", "a b 'c'"},
                                   Arguments{"-pdfxe", "sub dir/a b 'c'"}}) {
        SCOPED_TRACE(given.back());
        fs::remove(log);
        EXPECT_EQ(run("vozarevov", given).status, 0);
        EXPECT_EQ(latexmkRun().arguments.back(), given.back());
    }
}

// The preview is the editor's F7: the viewer the settings name (the shipped ones: zathura), asked
// for the source's first line with the editor as its way back, so that a zathura that shows the
// PDF already follows.
TEST_F(VozarevovTest, PreviewsThroughTheSettingsViewerWithTheEditorsForwardSearch) {
    // The viewer may be recorded only after vozarevov has returned, so the test polls until
    // latexmk's and zathura's records are both there.
    linkRecorder("zathura");
    writeFile(work + "/doc.tex", "\\documentclass{article}\n");
    // The content only has to exist; without doc.pdf no viewer is started, as the next test shows.
    writeFile(work + "/doc.pdf", "%PDF-1.5\n");
    const Finished finished = run("vozarevov", {"-pdfxe", "-silent", "-f", "-pv", "doc"});
    EXPECT_EQ(finished.status, 0) << finished.errors;
    ASSERT_TRUE(eventually([&] { return records().size() == 2; }));
    const Recorded viewer = records().back();
    EXPECT_EQ(viewer.name, "zathura");
    const std::string editor = programDirectory() + "/zuvevaraderi";
    EXPECT_EQ(viewer.arguments,
              (Arguments{"-x", "\"" + editor + "\" --goto \"%{input}:%{line}\"",
                         "--synctex-forward", "1:0:" + work + "/doc.tex", work + "/doc.pdf"}));
    EXPECT_EQ(viewer.cwd, work);
}

// A missing PDF does not change the status of 0. The full path of the missing PDF goes to standard
// error, and zathura is never recorded.
TEST_F(VozarevovTest, APreviewWithoutItsResultSaysSoAndStartsNoViewer) {
    linkRecorder("zathura");
    writeFile(work + "/doc.tex", "\\documentclass{article}\n");
    const Finished finished = run("vozarevov", {"-pdfxe", "-silent", "-f", "-pv", "doc"});
    EXPECT_EQ(finished.status, 0);
    EXPECT_NE(finished.errors.find(work + "/doc.pdf"), std::string::npos) << finished.errors;
    EXPECT_EQ(records().size(), 1u) << "latexmk only";
}

TEST_F(VozarevovTest, SaysSoWhenLatexmkIsMissing) {
    // PATH names a folder that is never created, so no latexmk can be found, neither the recorder
    // nor a real one. This local guard is separate from the fixture's own path member.
    EnvironmentGuard path("PATH", root / "empty");
    const Finished finished = run("vozarevov", {"-pdfxe", "-silent", "-f", "-pv", "doc"});
    EXPECT_NE(finished.status, 0);
    EXPECT_NE(finished.errors.find("latexmk was not found"), std::string::npos) << finished.errors;
}

// The real latexmk and xelatex build a Korean document with its SyncTeX data; the preview reaches
// the viewer. About ten seconds.
class RealLatexmkTest : public StandInFixture {};

// This fixture links no latexmk, so the real one is found on PATH. Only zathura is recorded, which
// is why exactly one record is expected.
TEST_F(RealLatexmkTest, BuildsAKoreanDocumentAndShowsIt) {
    const zv::posix::ProgramSearch search({}, zv::posix::pathVariable());
    if (search.find("latexmk", {}).path.empty()) {
        GTEST_SKIP() << "latexmk is not installed (Debian: apt-get install latexmk)";
    }
    const std::string pdftotext = search.find("pdftotext", {}).path;
    ASSERT_FALSE(pdftotext.empty()) << "pdftotext (Debian: poppler-utils) reads the PDF's text";
    linkRecorder("zathura");
    writeFile(work + "/doc.tex",
              "\\documentclass{xoblivoir}\\begin{document}한글\\end{document}\n");
    const Finished finished = run("vozarevov", {"-pdfxe", "-silent", "-f", "-pv", "doc"});
    ASSERT_EQ(finished.status, 0) << finished.output << finished.errors;
    // pdftotext with "-" writes the text to standard output. Finding the Hangul in it shows that
    // xelatex set the Korean text.
    const auto text =
        zv::posix::queryOutput({pdftotext, work + "/doc.pdf", "-"}, std::chrono::seconds(30));
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("한글"), std::string::npos) << *text;
    // -synctex=-1 asks for uncompressed SyncTeX data, hence doc.synctex rather than a .synctex.gz
    // file.
    EXPECT_TRUE(fs::exists(work + "/doc.synctex")) << "the data the viewer searches with";
    EXPECT_TRUE(eventually([&] { return !records().empty(); }));
    const std::vector<Recorded> viewers = records();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0].name, "zathura");
    EXPECT_EQ(viewers[0].arguments.back(), work + "/doc.pdf");
}

}  // namespace
}  // namespace zv::test
