// The program the desktop associates with a document (xdg-mime and desktop entries).
#include <gtest/gtest.h>

#include <filesystem>

#include "ProcessTestSupport.h"
#include "outside/posix/DesktopEntry.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

// Every test here asks about work/B.pdf. The environment limits the desktop-entry search to
// root/data for the user and the nonexistent root/none for the system, so only entries written by
// installEntry can be found. The guards set the type and default entry id the tests expect the
// query to end at; with ZV_FAKE_MIME_DEFAULT removed, there is no association.
class Association : public ToolFixture {
  protected:
    Association() {
        linkHelper(bin, "xdg-mime", "fake_xdg_mime");
        writeFile(work + "/B.pdf", "%PDF");
    }

    // Entries go under data/applications, the folder XDG_DATA_HOME points at, with the id as file
    // name. That id must match ZV_FAKE_MIME_DEFAULT for the entry to be found.
    void installEntry(const std::string& id, const std::string& text) {
        std::filesystem::create_directories(data + "/applications");
        writeFile(data + "/applications/" + id, text);
    }

    std::string data = root / "data";
    EnvironmentGuard userData{"XDG_DATA_HOME", data};
    EnvironmentGuard systemData{"XDG_DATA_DIRS", root / "none"};
    EnvironmentGuard type{"ZV_FAKE_MIME_TYPE", "application/pdf"};
    EnvironmentGuard entry{"ZV_FAKE_MIME_DEFAULT", "org.example.Viewer.desktop"};
};

// The quotes around a path with a blank are dropped, and the %f field code is not part of the
// answer: only the program path comes back.
TEST_F(Association, TheDefaultApplicationsProgramIsAnswered) {
    installEntry("org.example.Viewer.desktop",
                 "[Desktop Entry]\nName=Viewer\nExec=\"/opt/my viewer/view\" %f\n");
    EXPECT_EQ(processes.findAssociatedProgram(work + "/B.pdf"), "/opt/my viewer/view");
}

// A bare name in Exec is looked up on PATH, which here finds the fixture's own bin/tool.
TEST_F(Association, AProgramNamedBareIsFoundOnPath) {
    installEntry("org.example.Viewer.desktop", "[Desktop Entry]\nExec=tool %U\n");
    EXPECT_EQ(processes.findAssociatedProgram(work + "/B.pdf"), bin + "/tool");
}

// The std::nullopt guard unsets the variable for this test only.
TEST_F(Association, NoAssociationGivesNothing) {
    EnvironmentGuard noEntry("ZV_FAKE_MIME_DEFAULT", std::nullopt);
    EXPECT_EQ(processes.findAssociatedProgram(work + "/B.pdf"), "");
}

// The default id is still set, but no file by that name was written, so the answer is empty rather
// than a guess.
TEST_F(Association, AnEntryThatIsNotInstalledGivesNothing) {
    EXPECT_EQ(processes.findAssociatedProgram(work + "/B.pdf"), "");
}

// With PATH reduced to an empty folder, xdg-mime itself cannot be found.
TEST_F(Association, WithoutXdgMimeThereIsNoAnswer) {
    EnvironmentGuard onlyTools("PATH", root / "empty");
    EXPECT_EQ(processes.findAssociatedProgram(work + "/B.pdf"), "");
}

// The query hangs, and a PosixProcesses built with a 300 ms limit answers empty instead of
// blocking the test.
TEST_F(Association, AStuckQueryIsGivenUp) {
    EnvironmentGuard hang("ZV_FAKE_MIME_HANG", "1");
    RecordingConsole quiet;
    PosixProcesses impatient(quiet, {ZV_CMD_PATH, root / "own", 300ms});
    EXPECT_EQ(impatient.findAssociatedProgram(work + "/B.pdf"), "");
}

// One desktop entry text and the program expected from it; an empty program means none.
struct EntryCase {
    std::string text;
    std::string program;
};

class DesktopEntryProgram : public ::testing::TestWithParam<EntryCase> {};

// desktopEntryProgram is called directly, with no process or xdg-mime involved.
TEST_P(DesktopEntryProgram, ReadsTheMainGroupsExecKey) {
    EXPECT_EQ(posix::desktopEntryProgram(GetParam().text), GetParam().program);
}

// Cases in order: a plain name; blanks around '=' and escaped quotes inside a quoted path; an
// unquoted \s, which ends the program at "/opt/a"; an Exec only in another group, giving nothing;
// TryExec ignored in favour of Exec; and empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopEntryProgram,
    ::testing::Values(EntryCase{"[Desktop Entry]\nExec=evince %U\n", "evince"},
                      EntryCase{"[Desktop Entry]\nExec = \"/opt/a \\\\\"q\\\\\" b/v\" %f\n",
                                "/opt/a \"q\" b/v"},
                      EntryCase{"[Desktop Entry]\nExec=/opt/a\\sb/v %f\n", "/opt/a"},
                      EntryCase{"[Desktop Action new]\nExec=other\n[Desktop Entry]\nName=x\n", ""},
                      EntryCase{"[Desktop Entry]\nTryExec=a\nExec=b\n", "b"}, EntryCase{"", ""}));

}  // namespace
}  // namespace zv::test
