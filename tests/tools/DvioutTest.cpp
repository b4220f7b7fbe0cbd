// dviout and dvistart as the DVI viewer command starts them ("dviout -1 base", "dvistart base"),
// with a recording xdvi.
#include <filesystem>

#include "StandInFixture.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// The fixture runs dviout and dvistart with a recording xdvi linked in, and each test reads back
// through records() what that xdvi was handed.
class DvioutTest : public StandInFixture {
  protected:
    DvioutTest() { linkRecorder("xdvi"); }

    // A DVI file in the document folder; answers its absolute path.
    std::string dvi(const std::string& name) const {
        // The file is written first because fs::canonical fails on a path that does not exist; the
        // canonical form matches the path as the tool sees it from inside the document folder.
        writeFile(work + "/" + name, "\xF7\x02");
        return fs::canonical(work + "/" + name).string();
    }
    // These are the arguments xdvi must get from either tool: -unique and -watchfile 1, then the
    // DVI file.
    static Arguments xdviArguments(const std::string& file) {
        return {"-unique", "-watchfile", "1", file};
    }

    // DISPLAY is set for every test so the display check passes; one case in
    // SaysWhatIsMissingOrWhatFailed overrides it with an empty value.
    EnvironmentGuard display{"DISPLAY", ":0"};
};

TEST_F(DvioutTest, HandsXdviTheAbsolutePathOfTheDviFile) {
    struct Case {
        std::string tool;
        Arguments given;
        std::string file;
    };
    // Each case traces one rule. "main" gains ".dvi", while "main.dvi" and "paper.DVI" keep their
    // own extension. An absolute base gives its own file. Quotes and a leading dash after "./"
    // stay part of the name. "v1.2" gains ".dvi" rather than being taken as having the extension
    // ".2". The last dviout line has no -1, so that option is optional.
    const std::vector<Case> cases = {
        {"dviout", {"-1", "main"}, "main.dvi"},
        {"dvistart", {"main"}, "main.dvi"},
        {"dviout", {"-1", "main.dvi"}, "main.dvi"},
        {"dvistart", {"paper.DVI"}, "paper.DVI"},
        {"dviout", {"-1", work + "/book"}, "book.dvi"},
        {"dvistart", {"./-a \"b\" 'c'"}, "-a \"b\" 'c'.dvi"},
        {"dviout", {"sub dir/../v1.2"}, "v1.2.dvi"},
    };
    // "sub dir" must exist for "sub dir/../v1.2" to resolve.
    fs::create_directory(work + "/sub dir");
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.tool + " " + ::testing::PrintToString(shown.given));
        const std::string expected = dvi(shown.file);
        // The log is removed so records() holds only this case's launch.
        fs::remove(log);
        const Finished finished = run(shown.tool, shown.given);
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const std::vector<Recorded> viewers = records();
        ASSERT_EQ(viewers.size(), 1u);
        EXPECT_EQ(viewers[0].name, "xdvi");
        EXPECT_EQ(viewers[0].arguments, xdviArguments(expected));
    }
}

// With the hold variable and hold file set, the recorded xdvi leaves something running; dviout
// returning 0 while hasEnded is still false shows it does not wait for that.
TEST_F(DvioutTest, EndsWhileTheViewerItLeftBehindStillRuns) {
    const std::string file = dvi("main.dvi");
    EnvironmentGuard holdInChild("ZV_RECORD_HOLD_IN_CHILD", "1");
    writeFile(holdFile, "");
    const Finished finished = run("dviout", {"-1", "main"});
    EXPECT_EQ(finished.status, 0) << finished.errors;
    const std::vector<Recorded> viewers = records();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_FALSE(hasEnded(viewers[0].holder));
}

TEST_F(DvioutTest, RefusesOtherCommandLinesAndStartsNothing) {
    dvi("main.dvi");
    // These are refused in turn: no arguments, -1 without a base, an unknown -2, two bases, and a
    // base starting with a dash.
    const std::vector<Arguments> lines = {
        {}, {"-1"}, {"-2", "main"}, {"main", "other"}, {"-1", "-main"},
    };
    for (const Arguments& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        const Finished finished = run("dviout", line);
        EXPECT_EQ(finished.status, 2);
        EXPECT_NE(finished.errors.find("usage: dviout [-1] BASENAME"), std::string::npos)
            << finished.errors;
    }
    // This is checked once after the loop, so no refused line may have launched xdvi.
    EXPECT_TRUE(records().empty());
}

TEST_F(DvioutTest, SaysWhatIsMissingOrWhatFailed) {
    dvi("main.dvi");
    fs::create_directory(work + "/folder.dvi");
    struct Case {
        std::string file;
        std::string display;
        std::string path;
        std::string status;  // xdvi's
        std::string message;
    };
    // Each case fails with status 1. A folder named folder.dvi counts as no such file; the
    // recorder's status comes from ZV_RECORD_STATUS.
    const std::vector<Case> cases = {
        {"missing", ":0", bin, "0", "dviout: no such file: missing.dvi"},
        {"folder", ":0", bin, "0", "dviout: no such file: folder.dvi"},
        {"main", "", bin, "0", "no X display (DISPLAY is not set)"},
        {"main", ":0", root / "empty", "0", "xdvi was not found on PATH"},
        {"main", ":0", bin, "1", "could not show " + work + "/main.dvi (status 1)"},
    };
    for (const Case& failed : cases) {
        SCOPED_TRACE(failed.message);
        EnvironmentGuard display("DISPLAY", failed.display);
        EnvironmentGuard path("PATH", failed.path);
        EnvironmentGuard status("ZV_RECORD_STATUS", failed.status);
        const Finished finished = run("dviout", {"-1", failed.file});
        EXPECT_EQ(finished.status, 1);
        EXPECT_NE(finished.errors.find(failed.message), std::string::npos) << finished.errors;
    }
    // The log is kept across cases, and only the last case reaches xdvi, so exactly one record
    // remains.
    EXPECT_EQ(records().size(), 1u);
}

}  // namespace
}  // namespace zv::test
