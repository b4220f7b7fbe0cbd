// extractbb as the bounding-box command starts it ("extractbb a.png "b c.png"", and through the
// interpreter "extractbb -p /abs/fig.png"): with TeX Live's extractbb on a 1x1 PNG, and with a
// recording extractbb for how the command line is handed on.
#include <filesystem>

#include "StandInFixture.h"
#include "outside/posix/ProgramSearch.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// A PNG image one pixel square, as small as extractbb takes it.
constexpr char kPixelBytes[] =
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
    "\0\0\0\rIDATx\x9c"
    "c\xf8\x0f\0\0\x01\x01\0\x05\x18\xd8N\0\0\0\0IEND\xae"
    "B`\x82";
// The literal holds embedded zero bytes, so the string is built with an explicit length; sizeof
// counts the terminating zero the literal adds, hence the minus one.
const std::string kPixel(kPixelBytes, sizeof kPixelBytes - 1);

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ExtractbbTest : public StandInFixture {
  protected:
    void SetUp() override {
        if (zv::posix::ProgramSearch({}, zv::posix::pathVariable())
                .find("extractbb", {})
                .path.empty()) {
            GTEST_SKIP() << "TeX Live's extractbb is not installed (Debian's texlive-binaries "
                            "package provides it)";
        }
    }
    // The image `name` in the document folder (and its sub-folders).
    void image(const std::string& name, const std::string& bytes = kPixel) const {
        // Creating the parent folders first lets a name such as "sub/deep.png" be written in a
        // folder no earlier step made.
        fs::create_directories(fs::path(work + "/" + name).parent_path());
        writeFile(work + "/" + name, bytes);
    }
    // Both bounding-box files of the image `stem` (a path in the document folder, without
    // extension) hold the box of one pixel.
    void expectBoxes(const std::string& stem) const {
        // The first check names a missing box file on its own; the second reads the file only once
        // it exists, so a missing file does not fail a second time on its text.
        for (const std::string extension : {".xbb", ".bb"}) {
            const std::string box = work + "/" + stem + extension;
            EXPECT_TRUE(fs::exists(box)) << box;
            EXPECT_TRUE(fs::exists(box) && contains(readFile(box), "%%BoundingBox: 0 0 1 1"))
                << box;
        }
    }
};

// All cases share one document folder, and images and boxes stay from one case to the next; the
// stems of the cases are all different, so no case can pass on boxes an earlier case wrote.
TEST_F(ExtractbbTest, WritesBothBoundingBoxFilesOfEveryImage) {
    struct Case {
        Arguments given;
        std::vector<std::string> stems;
    };
    // An absolute path after -p still puts the boxes beside the image ("sub/deep"),
    // "sub/../up.png" lands as "up", and a name after "--" or starting with "./" is an image even
    // when it starts with a dash. In the last case only -q.png exists, so the trailing "-q" must
    // not be read as an image for the status to be 0 with nothing on standard error.
    const std::vector<Case> cases = {
        {{"fig.png"}, {"fig"}},
        {{"a.png", "b c.png"}, {"a", "b c"}},
        {{"-p", work + "/sub/deep.png"}, {"sub/deep"}},
        {{"-p", "sub/rel.png"}, {"sub/rel"}},
        {{"sub/../up.png"}, {"up"}},
        {{"-p", "-dash.png"}, {"-dash"}},
        {{"--", "-x.png"}, {"-x"}},
        {{"./-q.png", "-q"}, {"-q"}},
    };
    for (const Case& made : cases) {
        SCOPED_TRACE(::testing::PrintToString(made.given));
        for (const std::string& stem : made.stems) {
            image(stem + ".png");
        }
        // The command is started from the built programs' folder with the document folder as its
        // working folder.
        const Finished finished = run("extractbb", made.given);
        EXPECT_EQ(finished.status, 0) << finished.errors;
        EXPECT_EQ(finished.errors, "");
        for (const std::string& stem : made.stems) {
            expectBoxes(stem);
        }
    }
}

// Each case names one image that fails next to fig.png, and the run must end with status 1 yet
// still write both boxes of fig.png.
TEST_F(ExtractbbTest, SaysWhichImagesFailedAndStillDoesTheOthers) {
    struct Case {
        Arguments given;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"missing.png", "fig.png"}, "extractbb: missing.png: no such file\n"},
        {{"fig.png", "sub"}, "extractbb: sub: not a file\n"},
        {{"junk.png", "fig.png"}, "wrote no " + work + "/junk.xbb for junk.png\n"},
    };
    // The junk image and the sub folder are made once and serve every case.
    image("junk.png", "not an image");
    fs::create_directory(work + "/sub");
    for (const Case& failing : cases) {
        SCOPED_TRACE(::testing::PrintToString(failing.given));
        // Rewriting fig.png and deleting its two box files before each run means expectBoxes can
        // only pass on boxes this very run wrote.
        image("fig.png");
        fs::remove(work + "/fig.xbb");
        fs::remove(work + "/fig.bb");
        const Finished finished = run("extractbb", failing.given);
        EXPECT_EQ(finished.status, 1);
        EXPECT_TRUE(contains(finished.errors, failing.message)) << finished.errors;
        expectBoxes("fig");
    }
    // After all three runs junk.png still has no .bb file, even though its .xbb run was tried.
    EXPECT_FALSE(fs::exists(work + "/junk.bb"));
}

// Stands in for TeX Live's extractbb: records its start through `recorder`, and writes the file
// its format names for the image "./NAME" given last, unless it is told to fail.
std::string fakeExtractbb(const std::string& recorder) {
    // The script starts with box=xbb, switches it to bb when any argument is -m, and keeps the
    // last argument as the name. Only when ZV_RECORD_STATUS is unset or 0 and the name starts with
    // "./" does it create an empty box file: "-m ./fig.png" yields ./fig.bb. exec then replaces
    // the shell with the recorder and hands it every argument unchanged.
    return R"(#!/bin/sh
box=xbb
for argument; do
  [ "$argument" = -m ] && box=bb
  name=$argument
done
case "${ZV_RECORD_STATUS:-0}:$name" in 0:./*) : > "${name%.*}.$box" ;; esac
exec ')" + recorder +
           "' \"$@\"\n";
}

// TeX Live's extractbb replaced by the one above.
class RecordedExtractbbTest : public StandInFixture {
  protected:
    // The recorder is linked into a folder of its own that is not on PATH, so a search for
    // "extractbb" finds the script in bin, which then execs the recorder by its full path.
    // owner_all makes the script executable, and work/sub is there for the cases that place images
    // in it.
    RecordedExtractbbTest() {
        fs::create_directory(root / "recorder");
        fs::create_symlink(ZV_RECORDER, root / "recorder/extractbb");
        writeFile(bin + "/extractbb", fakeExtractbb(root / "recorder/extractbb"));
        fs::permissions(bin + "/extractbb", fs::perms::owner_all);
        fs::create_directory(work + "/sub");
    }
    // options is taken by value, so the case's own list stays as it is while the copy gets the
    // format and file appended.
    static Arguments arguments(Arguments options, const std::string& format,
                               const std::string& file) {
        options.push_back(format);
        options.push_back(file);
        return options;
    }
};

// Every accepted line must lead to exactly two runs, -x first and then -m, each with the kept
// options and the file given as "./NAME" from the image's own folder.
TEST_F(RecordedExtractbbTest, RunsTwiceInTheImagesFolderWithTheOtherOptionsHandedOn) {
    struct Case {
        Arguments given;
        Arguments options;
        std::string folder;
        std::string file;
    };
    // Joined options such as "-p2", "-Bmediabox" and "-qm" come out split, and -m and -x are
    // dropped wherever they stand. "-1" after -p is kept as its value, while a -p followed by a
    // path hands on no -p at all.
    const std::vector<Case> cases = {
        {{"-p", "2", "doc.pdf"}, {"-p", "2"}, work, "./doc.pdf"},
        {{"-p2", "-B", "cropbox", "doc.pdf"}, {"-p", "2", "-B", "cropbox"}, work, "./doc.pdf"},
        {{"-Bmediabox", "-qm", "doc.pdf"}, {"-B", "mediabox", "-q"}, work, "./doc.pdf"},
        {{"doc.pdf", "-v", "-x"}, {"-v"}, work, "./doc.pdf"},
        {{"-p", "-1", "doc.pdf"}, {"-p", "-1"}, work, "./doc.pdf"},
        {{"-qp", work + "/sub/fig.png"}, {"-q"}, work + "/sub", "./fig.png"},
        {{"-p", "sub/-fig.png"}, {}, work + "/sub", "./-fig.png"},
    };
    for (const Case& handed : cases) {
        SCOPED_TRACE(::testing::PrintToString(handed.given));
        writeFile(handed.folder + "/" + handed.file, "image");
        // Deleting the log before each case leaves records() holding only this case's runs.
        fs::remove(log);
        const Finished finished = run("extractbb", handed.given);
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const std::vector<Recorded> runs = records();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].arguments, arguments(handed.options, "-x", handed.file));
        EXPECT_EQ(runs[1].arguments, arguments(handed.options, "-m", handed.file));
        for (const Recorded& made : runs) {
            // The working folder is compared in its canonical form, which matters when the test's
            // temporary folder is reached through a symbolic link.
            EXPECT_EQ(made.cwd, fs::canonical(handed.folder).string());
        }
    }
}

// With -O each format is run once only, as given, and standard output must carry the recorder's
// line exactly once.
TEST_F(RecordedExtractbbTest, PrintsEachBoxOnceWithMinusO) {
    writeFile(work + "/doc.pdf", "image");
    for (const std::string format : {"-m", "-x"}) {
        fs::remove(log);
        const Finished finished = run("extractbb", {"-O", format, "doc.pdf"});
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const std::vector<Recorded> runs = records();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].arguments, (Arguments{"-O", format, "./doc.pdf"}));
        EXPECT_EQ(finished.output, "extractbb ran\n");
    }
}

// Help and version requests, an empty line, a -p with nothing after it or only a page, and an
// unknown option all go to one run with the arguments exactly as given, in the document folder.
// The exit status of 3 has to come back unchanged.
TEST_F(RecordedExtractbbTest, HandsOverUnchangedWhatItDoesNotTakeApart) {
    const std::vector<Arguments> cases = {
        {"--help"}, {"-h"}, {"--version"}, {}, {"-p"}, {"-p", "2"}, {"-z", "doc.pdf"},
    };
    EnvironmentGuard exitWith("ZV_RECORD_STATUS", "3");
    for (const Arguments& given : cases) {
        SCOPED_TRACE(::testing::PrintToString(given));
        fs::remove(log);
        const Finished finished = run("extractbb", given);
        EXPECT_EQ(finished.status, 3);
        const std::vector<Recorded> runs = records();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].arguments, given);
        EXPECT_EQ(runs[0].cwd, fs::canonical(work).string());
    }
}

TEST_F(RecordedExtractbbTest, WritesNoBbFileForAnImageWhoseXbbRunFailed) {
    writeFile(work + "/a.pdf", "image");
    writeFile(work + "/b.pdf", "image");
    // With status 3 every -x run fails, so a.pdf gets no -m run while b.pdf is still tried. That
    // gives two runs, both -x, and a failure message for each image.
    EnvironmentGuard exitWith("ZV_RECORD_STATUS", "3");
    const Finished finished = run("extractbb", {"a.pdf", "b.pdf"});
    EXPECT_EQ(finished.status, 1);
    const std::vector<Recorded> runs = records();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].arguments, (Arguments{"-x", "./a.pdf"}));
    EXPECT_EQ(runs[1].arguments, (Arguments{"-x", "./b.pdf"}));
    EXPECT_TRUE(contains(finished.errors, "failed for a.pdf (status 3)")) << finished.errors;
    EXPECT_TRUE(contains(finished.errors, "failed for b.pdf (status 3)")) << finished.errors;
}

TEST_F(RecordedExtractbbTest, SaysSoWhenTeXLivesExtractbbIsMissing) {
    // PATH holds only the built programs' folder and root/empty. Unless the command skips its own
    // program, it would start itself instead of reporting that TeX Live's extractbb is missing.
    EnvironmentGuard path("PATH", programDirectory() + ":" + (root / "empty"));
    const Finished finished = run("extractbb", {"doc.pdf"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_TRUE(contains(finished.errors, "TeX Live's extractbb was not found")) << finished.errors;
    EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace zv::test
