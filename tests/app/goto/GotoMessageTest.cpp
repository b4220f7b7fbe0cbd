// The `--goto` argument and the command text that carries it to the running editor.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../posix/TestScratch.h"
#include "app/goto/GotoMessage.h"

namespace zv {
namespace {

using namespace std::string_literals;

// "/home/u" stands for the working directory. Relative files are joined to it and normalised, so
// "../b/./a.tex" gives "/home/b/a.tex". The split is at the last colon, so "/w/a:b/c:d.tex:9"
// keeps both inner colons in the file name.
TEST(GotoArgument, SplitsAtTheLastColonAndMakesTheFileAbsolute) {
    struct Case {
        const char* argument;
        std::optional<GotoRequest> place;
    };
    const std::vector<Case> cases = {
        {"/w/a.tex:20", GotoRequest{"/w/a.tex", 20}},
        {"a.tex:1", GotoRequest{"/home/u/a.tex", 1}},
        {"../b/./a.tex:7", GotoRequest{"/home/b/a.tex", 7}},
        {"/w/my thesis.tex:3", GotoRequest{"/w/my thesis.tex", 3}},
        {"/w/\"quoted\" 'name'.tex:4", GotoRequest{"/w/\"quoted\" 'name'.tex", 4}},
        {"/w/장 절.tex:17", GotoRequest{"/w/장 절.tex", 17}},
        {"/w/a:b/c:d.tex:9", GotoRequest{"/w/a:b/c:d.tex", 9}},
        {"/w/a.tex:007", GotoRequest{"/w/a.tex", 7}},
        {"/w/a.tex", std::nullopt},
        {"/w/a.tex:", std::nullopt},
        {":20", std::nullopt},
        {"/w/a.tex:0", std::nullopt},
        {"/w/a.tex:-3", std::nullopt},
        {"/w/a.tex:+3", std::nullopt},
        {"/w/a.tex:3 ", std::nullopt},
        {"/w/a.tex:3x", std::nullopt},
        {"/w/a.tex:99999999999", std::nullopt},
        {"/w/a.tex:20:", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseGotoArgument(c.argument, "/home/u"), c.place) << c.argument;
    }
}

// The place as the file system finds it: with docs/link -> ../elsewhere/dir, "link/.." from docs
// is elsewhere, not docs again; a linked folder gives its physical path, as SyncTeX records it.
TEST(GotoArgument, ResolvesDotDotThroughLinksAsTheFileSystemDoes) {
    const test::ScratchDirectory scratch;
    // The root is made canonical, so the expected paths are physical ones and compare equal to
    // what is resolved.
    const std::string root = std::filesystem::canonical(scratch.path()).string();
    std::filesystem::create_directories(root + "/docs");
    std::filesystem::create_directories(root + "/elsewhere/dir");
    std::filesystem::create_symlink("../elsewhere/dir", root + "/docs/link");
    scratch.put("docs/main.tex");
    scratch.put("elsewhere/main.tex");
    const std::string docs = root + "/docs";
    struct Case {
        std::string argument;
        std::string file;
    };
    // "new.tex" does not exist, yet its folder is still resolved through the link. "gone" does not
    // exist either, and "gone/.." falls back to docs itself.
    const std::vector<Case> cases = {
        {"link/../main.tex:60", root + "/elsewhere/main.tex"},
        {docs + "/link/../main.tex:60", root + "/elsewhere/main.tex"},
        {"link/./new.tex:60", root + "/elsewhere/dir/new.tex"},
        {"./main.tex:60", docs + "/main.tex"},
        {"gone/../main.tex:60", docs + "/main.tex"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseGotoArgument(c.argument, docs), (GotoRequest{c.file, 60})) << c.argument;
    }
}

TEST(GotoCommand, EveryFileNameComesBackAsItWasSent) {
    const std::vector<GotoRequest> places = {
        {"/w/a.tex", 1},
        {"/w/my thesis.tex", 20},
        {"/w/\"quoted\" and 'single'.tex", 3},
        {"/w/한국어/장 절.tex", 17},
        {"/w/a:b/c.tex:5", 5},
        {"/w/line\nfeed.tex", 2},
        {"/w/GOTO 3\n/x.tex", 4},
        {"/w/a.tex", 2147483647},
    };
    for (const GotoRequest& place : places) {
        EXPECT_EQ(parseGotoCommand(formatGotoCommand(place)), place) << place.file;
    }
}

TEST(GotoCommand, OtherTextsAreRefused) {
    // Refused: a command with no file or a relative file, a zero, negative or non-digit line, a
    // doubled blank, a lower-case keyword, another command form, and a file name with a NUL. The
    // "s" suffix keeps that NUL inside the string.
    const std::vector<std::string> texts = {
        "",
        "GOTO 20",
        "GOTO 20\n",
        "GOTO 20\nrelative.tex",
        "GOTO 0\n/w/a.tex",
        "GOTO -1\n/w/a.tex",
        "GOTO x\n/w/a.tex",
        "GOTO  20\n/w/a.tex",
        "goto 20\n/w/a.tex",
        "[ForwardSearch(\"/w/a.pdf\",\"/w/a.tex\",20,0)]",
        "GOTO 20\n/w/a\0b.tex"s,
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(parseGotoCommand(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace zv
