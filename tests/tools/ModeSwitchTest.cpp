// updmap and fmtutil as the maintenance commands start them ("updmap", "fmtutil --all"), with
// recording stand-ins for TeX Live's scripts.
#include <unistd.h>

#include "StandInFixture.h"

namespace zv::test {
namespace {

using Arguments = std::vector<std::string>;

// Both script names in bin are links to the recorder, so every test here can read back what each
// script was given.
class ModeSwitchTest : public StandInFixture {
  protected:
    ModeSwitchTest() {
        linkRecorder("updmap");
        linkRecorder("fmtutil");
    }
    // The mode the stand-in picks for whoever runs the tests.
    static std::string ownMode() { return geteuid() == 0 ? "-sys" : "-user"; }
};

// The mode is put first unless the command line already names one. "-system" and "---sys" do not
// count, while "-user", "--sys", "--user", and "-sys" even after other options, are handed on with
// nothing added. The scripts must run in the document folder.
TEST_F(ModeSwitchTest, TellsTheScriptsTheirModeUnlessTheCommandLineNamesIt) {
    struct Case {
        std::string tool;
        Arguments given;
        Arguments handedOn;
    };
    const std::vector<Case> cases = {
        {"updmap", {}, {ownMode()}},
        {"fmtutil", {"--all"}, {ownMode(), "--all"}},
        {"updmap", {"--enable", "Map=a b.map"}, {ownMode(), "--enable", "Map=a b.map"}},
        {"updmap", {"-system"}, {ownMode(), "-system"}},
        {"fmtutil", {"---sys", "--all"}, {ownMode(), "---sys", "--all"}},
        {"updmap", {"-user"}, {"-user"}},
        {"updmap", {"--sys"}, {"--sys"}},
        {"fmtutil", {"--all", "-sys"}, {"--all", "-sys"}},
        {"fmtutil", {"--user", "--byfmt", "xelatex"}, {"--user", "--byfmt", "xelatex"}},
    };
    for (const Case& handed : cases) {
        SCOPED_TRACE(handed.tool + " " + ::testing::PrintToString(handed.given));
        std::filesystem::remove(log);
        const Finished finished = run(handed.tool, handed.given);
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const std::vector<Recorded> runs = records();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].name, handed.tool);
        EXPECT_EQ(runs[0].arguments, handed.handedOn);
        EXPECT_EQ(runs[0].cwd, work);
    }
}

// A root run must print nothing on standard error. Any other user must be told the user-mode
// command and the folders, ending in /fonts/map and /web2c, where the results go.
TEST_F(ModeSwitchTest, SaysWhereTheUsersOwnResultsGoAndThatTheyOutrankTheSystems) {
    const Finished updmap = run("updmap", {});
    const Finished fmtutil = run("fmtutil", {"--all"});
    if (geteuid() == 0) {
        EXPECT_EQ(updmap.errors, "");
        EXPECT_EQ(fmtutil.errors, "");
        return;
    }
    EXPECT_NE(updmap.errors.find("runs updmap -user"), std::string::npos) << updmap.errors;
    EXPECT_NE(updmap.errors.find("/fonts/map,"), std::string::npos) << updmap.errors;
    EXPECT_NE(fmtutil.errors.find("runs fmtutil -user"), std::string::npos) << fmtutil.errors;
    EXPECT_NE(fmtutil.errors.find("/web2c,"), std::string::npos) << fmtutil.errors;
}

TEST_F(ModeSwitchTest, NeverStartsItselfWhenItsOwnFolderComesFirstOnPath) {
    // The built programs' folder comes first on PATH, so the command must skip its own updmap and
    // take the one in bin. PATH itself reaches the script unchanged.
    EnvironmentGuard path("PATH", programDirectory() + ":" + bin + ":/usr/bin:/bin");
    const Finished finished = run("updmap", {});
    EXPECT_EQ(finished.status, 0) << finished.errors;
    const std::vector<Recorded> runs = records();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, Arguments{ownMode()});
    EXPECT_EQ(runs[0].path, programDirectory() + ":" + bin + ":/usr/bin:/bin");
}

TEST_F(ModeSwitchTest, HandsOnTheScriptsOutputAndExitStatus) {
    // The recorder exits with ZV_RECORD_STATUS, and the command must return that same status and
    // its output.
    for (const std::string status : {"0", "1", "3"}) {
        SCOPED_TRACE(status);
        EnvironmentGuard exitWith("ZV_RECORD_STATUS", status);
        const Finished finished = run("fmtutil", {"--all"});
        EXPECT_EQ(finished.status, std::stoi(status));
        EXPECT_EQ(finished.output, "fmtutil ran\n");
    }
}

TEST_F(ModeSwitchTest, SaysSoWhenTheScriptIsMissing) {
    // PATH leaves only the command's own folder and root/empty, so each tool must report that TeX
    // Live's script was not found, and no script may have run.
    EnvironmentGuard path("PATH", programDirectory() + ":" + (root / "empty"));
    for (const std::string tool : {"updmap", "fmtutil"}) {
        const Finished finished = run(tool, {});
        EXPECT_EQ(finished.status, 1);
        EXPECT_NE(finished.errors.find("TeX Live's " + tool + " was not found"), std::string::npos)
            << finished.errors;
    }
    EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace zv::test
