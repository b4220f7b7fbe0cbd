// evince-sync as the editor starts it ("evince-sync [--evince PROGRAM] PDF LINE COLUMN SOURCE"),
// with a gdbus that records the calls and answers as evince's daemon and window would, and a
// recording evince for the fallback.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "StandInFixture.h"
#include "outside/posix/ProgramSearch.h"
#include "outside/posix/Spawn.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// The fake gdbus answers FindDocument with this bus name, through ZV_GDBUS_OWNER, and SyncView
// must then be sent to it.
constexpr char kOwner[] = ":1.42";

// This is the first call expected: the daemon's FindDocument with the URI as a single-quoted
// literal and a trailing true.
Arguments findDocument(const std::string& uri) {
    return {"call",          "--session",
            "--dest",        "org.gnome.evince.Daemon",
            "--object-path", "/org/gnome/evince/Daemon",
            "--method",      "org.gnome.evince.Daemon.FindDocument",
            "'" + uri + "'", "true"};
}

// This is the second call expected: SyncView on the found owner's window 0, with the quoted
// source, a "(line, column)" tuple and "uint32 0" as the last argument.
Arguments syncView(const std::string& sourceLiteral, const std::string& point) {
    return {"call",          "--session",
            "--dest",        kOwner,
            "--object-path", "/org/gnome/evince/Window/0",
            "--method",      "org.gnome.evince.Window.SyncView",
            sourceLiteral,   point,
            "uint32 0"};
}

// Every test starts with gdbus in bin replaced by the fake, evince recorded, a "sub" folder for
// "sub/.." paths, and main.pdf present.
class EvinceSyncTest : public StandInFixture {
  protected:
    EvinceSyncTest() {
        fs::create_symlink(ZV_FAKE_GDBUS, bin + "/gdbus");
        linkRecorder("evince");
        fs::create_directories(work + "/sub");
        writeFile(work + "/main.pdf", "%PDF-1.4\n");
    }

    // The document folder as the stand-in sees it from inside.
    std::string folder() const { return fs::canonical(work).string(); }
    // gdbus calls and evince starts share one log, so each check filters by the recorded name.
    std::vector<Recorded> recordsOf(const std::string& name) const {
        std::vector<Recorded> found;
        for (const Recorded& record : records()) {
            if (record.name == name) {
                found.push_back(record);
            }
        }
        return found;
    }

    // This is the default owner for every test; the fallback test overrides it per case, where an
    // empty value makes FindDocument answer no owner.
    EnvironmentGuard owner{"ZV_GDBUS_OWNER", kOwner};
};

// The expected forms leave out the document folder and the opening quote, which the test prepends
// as "'" + folder().
struct Place {
    std::string pdfFile;        // created in the document folder
    Arguments arguments;        // PDF LINE COLUMN SOURCE
    std::string uriTail;        // the URI after the document folder
    std::string sourceLiteral;  // the source as gdbus is given it, after the document folder
    std::string point;
};

TEST_F(EvinceSyncTest, AsksTheDaemonForThePdfByItsUriThenItsWindowForTheLine) {
    // In the URI, spaces, '#', '%', '[', ']', ';', '?' and non-ASCII bytes are percent-encoded,
    // while the source literal keeps them raw. An apostrophe becomes \' in both, a backslash in
    // the source is doubled, and "sub/.." and "./" are resolved away.
    const std::vector<Place> places = {
        {"main.pdf", {"main.pdf", "12", "0", "main.tex"}, "/main.pdf", "/main.tex'", "(12, 0)"},
        {"책 한 권.pdf",
         {"책 한 권.pdf", "7", "3", "장 1/서론.tex"},
         "/%EC%B1%85%20%ED%95%9C%20%EA%B6%8C.pdf",
         "/장 1/서론.tex'",
         "(7, 3)"},
        {"a#b%c 50%.pdf",
         {"a#b%c 50%.pdf", "1", "0", "a#b%c.tex"},
         "/a%23b%25c%2050%25.pdf",
         "/a#b%c.tex'",
         "(1, 0)"},
        {"it's (1) [x];?.pdf",
         {"sub/../it's (1) [x];?.pdf", "3", "0", "./it's \\ here.tex"},
         "/it\\'s%20(1)%20%5Bx%5D%3B%3F.pdf",
         "/it\\'s \\\\ here.tex'",
         "(3, 0)"},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.pdfFile);
        // The PDF must exist, because a missing one is refused before gdbus is asked.
        writeFile(work + "/" + place.pdfFile, "%PDF-1.4\n");
        fs::remove(log);
        const Finished finished = run("evince-sync", place.arguments);
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const std::vector<Recorded> calls = recordsOf("gdbus");
        // Exactly one FindDocument and one SyncView are expected, with no retry and no evince
        // started.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].arguments, findDocument("file://" + folder() + place.uriTail));
        EXPECT_EQ(calls[1].arguments, syncView("'" + folder() + place.sourceLiteral, place.point));
        EXPECT_TRUE(recordsOf("evince").empty());
    }
}

// Absolute arguments are used without the document folder: the URI is built from work as given,
// not from the canonical folder().
TEST_F(EvinceSyncTest, TakesAbsolutePathsAsTheyAre) {
    const Finished finished =
        run("evince-sync", {work + "/main.pdf", "5", "2", "/elsewhere/book/ch.tex"});
    EXPECT_EQ(finished.status, 0) << finished.errors;
    const std::vector<Recorded> calls = recordsOf("gdbus");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments, findDocument("file://" + work + "/main.pdf"));
    EXPECT_EQ(calls[1].arguments, syncView("'/elsewhere/book/ch.tex'", "(5, 2)"));
}

// A just started evince registers its document before its window is on the bus.
TEST_F(EvinceSyncTest, AsksTheWindowAgainUntilItAnswers) {
    // The fake fails the first two SyncView calls, so one FindDocument and three SyncView calls
    // give four; the loop starts at 1 to skip FindDocument. Retrying writes nothing to errors.
    EnvironmentGuard failures("ZV_GDBUS_SYNC_FAILURES", "2");
    const Finished finished = run("evince-sync", {"main.pdf", "9", "0", "main.tex"});
    EXPECT_EQ(finished.status, 0) << finished.errors;
    const std::vector<Recorded> calls = recordsOf("gdbus");
    ASSERT_EQ(calls.size(), 4u);
    const Arguments expected = syncView("'" + folder() + "/main.tex'", "(9, 0)");
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].arguments, expected) << "call " << i;
    }
    EXPECT_TRUE(recordsOf("evince").empty());
    EXPECT_EQ(finished.errors, "");
}

// evince shows the PDF then, so it is not opened once more.
TEST_F(EvinceSyncTest, AWindowThatNeverAnswersIsGivenUpAndNamed) {
    // This is more failures than the tool retries. It ends with status 1 after more than one
    // SyncView call, and the message names the owner, PDF, line and source.
    EnvironmentGuard failures("ZV_GDBUS_SYNC_FAILURES", "1000");
    const Finished finished = run("evince-sync", {"main.pdf", "9", "0", "main.tex"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_GT(recordsOf("gdbus").size(), 2u);
    EXPECT_TRUE(recordsOf("evince").empty());
    EXPECT_NE(finished.errors.find("evince-sync: evince (:1.42) shows " + folder() +
                                   "/main.pdf but did not go to line 9 of " + folder() +
                                   "/main.tex: Error: GDBus.Error"),
              std::string::npos)
        << finished.errors;
}

// This is one way of reaching evince without SyncView, the evince expected to open the PDF, and
// the note expected on errors.
struct Fallback {
    std::string name;
    std::string daemonError;  // ZV_GDBUS_DAEMON_ERROR
    std::string owner;        // what FindDocument answers
    bool gdbusOnPath = true;
    Arguments option;    // --evince PROGRAM, or nothing
    std::string viewer;  // the recorded name of the evince started
    std::string message;
};

TEST_F(EvinceSyncTest, OpensThePdfInEvinceWhenNoEvinceCanBeAskedAndSaysWhy) {
    // The settings' evince sits under a folder with a space and another name, so its record as
    // "evince-3" tells it apart from the evince on PATH. "no gdbus" holds an evince but no gdbus.
    const std::string ownEvince = root / "my viewers/evince-3";
    fs::create_directories(root / "my viewers");
    fs::create_symlink(ZV_RECORDER, ownEvince);
    fs::create_directories(root / "no gdbus");
    fs::create_symlink(ZV_RECORDER, root / "no gdbus/evince");
    const std::string unknown =
        "Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name "
        "org.gnome.evince.Daemon was not provided by any .service files";
    // Each case traces a path. In NoDaemon, FindDocument fails as ServiceUnknown. In NoOwner, it
    // answers an empty owner, printed as "('',)". In NoGdbus, PATH lacks gdbus. In
    // TheSettingsEvince, --evince picks the program and the note says the line is not reached.
    const std::vector<Fallback> fallbacks = {
        {"NoDaemon",
         unknown,
         kOwner,
         true,
         {},
         "evince",
         "evince's daemon (org.gnome.evince.Daemon) did not show " + folder() +
             "/main.pdf: " + unknown},
        {"NoOwner", "", "", true, {}, "evince", "did not show " + folder() + "/main.pdf: ('',)"},
        {"NoGdbus",
         "",
         kOwner,
         false,
         {},
         "evince",
         "gdbus was not found on PATH (Debian's libglib2.0-bin package provides it)"},
        {"TheSettingsEvince",
         unknown,
         kOwner,
         true,
         {"--evince", ownEvince},
         "evince-3",
         "opening " + folder() + "/main.pdf in " + ownEvince + " without going to line 4"},
    };
    for (const Fallback& fallback : fallbacks) {
        SCOPED_TRACE(fallback.name);
        fs::remove(log);
        EnvironmentGuard error("ZV_GDBUS_DAEMON_ERROR", fallback.daemonError);
        EnvironmentGuard answer("ZV_GDBUS_OWNER", fallback.owner);
        EnvironmentGuard path("PATH", fallback.gdbusOnPath ? bin : root / "no gdbus");
        Arguments arguments = fallback.option;
        // Options come before the four positional arguments.
        arguments.insert(arguments.end(), {"main.pdf", "4", "0", "main.tex"});
        const Finished finished = run("evince-sync", arguments);
        // Every fallback still shows the PDF, so the status is 0 and the message is only a note on
        // errors.
        EXPECT_EQ(finished.status, 0) << finished.errors;
        const std::vector<Recorded> viewers = recordsOf(fallback.viewer);
        ASSERT_EQ(viewers.size(), 1u);
        EXPECT_EQ(viewers[0].arguments, Arguments{folder() + "/main.pdf"});
        // When gdbus is on PATH only FindDocument is sent; SyncView never is.
        EXPECT_EQ(recordsOf("gdbus").size(), fallback.gdbusOnPath ? 1u : 0u);
        EXPECT_NE(finished.errors.find(fallback.message), std::string::npos) << finished.errors;
    }
}

TEST_F(EvinceSyncTest, WithoutGdbusAndEvinceSaysWhatIsMissing) {
    // The folder holds neither program, so both are named as missing and the status is 1.
    EnvironmentGuard path("PATH", root / "empty");
    const Finished finished = run("evince-sync", {"main.pdf", "4", "0", "main.tex"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_NE(finished.errors.find("gdbus was not found on PATH"), std::string::npos);
    EXPECT_NE(finished.errors.find("evince was not found on PATH (Debian's evince package "
                                   "provides it), so " +
                                   folder() + "/main.pdf is not shown"),
              std::string::npos)
        << finished.errors;
}

// The real gdbus on a bus of its own, where no evince's daemon can be started: the call as
// written reaches the bus (a command line gdbus refuses fails with its usage instead), the bus
// answers that no evince is there, and the PDF is opened.
TEST_F(EvinceSyncTest, TheRealGdbusAsksABusWithoutEvinceAndThePdfIsOpened) {
    // The fake is removed so the search over PATH can find a real gdbus; the test is skipped when
    // it or dbus-run-session is absent.
    fs::remove(bin + "/gdbus");
    writeFile(work + "/it's 1.pdf", "%PDF-1.4\n");
    const zv::posix::ProgramSearch search({}, zv::posix::pathVariable());
    const std::string busSession = search.find("dbus-run-session", {}).path;
    if (busSession.empty() || search.find("gdbus", {}).path.empty()) {
        GTEST_SKIP() << "dbus-run-session or gdbus is not installed";
    }
    const std::string errorsFile = root / "stderr";
    const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    zv::posix::SpawnRequest request;
    request.program = busSession;
    // The first argument is dbus-run-session itself, and "--" ends its options, so the rest is the
    // command run on the private bus. The apostrophe in the PDF name tests quoting against the
    // real gdbus.
    request.arguments = {
        busSession, "--", programDirectory() + "/evince-sync", "it's 1.pdf", "4", "0", "main.tex"};
    request.workDir = work;
    request.errors = zv::posix::StreamSource::descriptorOf(errors);
    const zv::posix::Spawned started = zv::posix::spawnProcess(request);
    close(errors);
    ASSERT_GE(started.pid, 0);
    // The run must end before the errors file is read, so that all output is in it.
    EXPECT_EQ(zv::posix::waitForExit(started.pid), 0);
    const std::string said = readFile(errorsFile);
    EXPECT_NE(said.find("did not show " + folder() +
                        "/it's 1.pdf: Error: "
                        "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown"),
              std::string::npos)
        << said;
    // The recording evince in bin is still found, so the fallback open is recorded.
    ASSERT_EQ(recordsOf("evince").size(), 1u);
    EXPECT_EQ(recordsOf("evince")[0].arguments, Arguments{folder() + "/it's 1.pdf"});
}

TEST_F(EvinceSyncTest, RefusesOtherCommandLinesAndAMissingPdfAndAsksNothing) {
    // These are refused in turn: no arguments, three positionals, a non-numeric line, a negative
    // column, an empty source, --evince with three positionals, an unknown option, and five
    // positionals.
    const std::vector<Arguments> lines = {
        {},
        {"main.pdf", "1", "0"},
        {"main.pdf", "x", "0", "main.tex"},
        {"main.pdf", "1", "-1", "main.tex"},
        {"main.pdf", "1", "0", ""},
        {"--evince", "evince", "main.pdf", "1", "0"},
        {"--viewer", "evince", "main.pdf", "1", "0", "main.tex"},
        {"main.pdf", "1", "0", "main.tex", "more"},
    };
    for (const Arguments& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        const Finished finished = run("evince-sync", line);
        EXPECT_EQ(finished.status, 2);
        EXPECT_NE(finished.errors.find("usage: evince-sync [--evince PROGRAM] FILE.pdf LINE "
                                       "COLUMN SOURCE"),
                  std::string::npos)
            << finished.errors;
    }
    // A missing PDF is not a usage error: the status is 1 and the absolute path is named.
    const Finished missing = run("evince-sync", {"gone.pdf", "1", "0", "main.tex"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("evince-sync: no such file: " + folder() + "/gone.pdf"),
              std::string::npos)
        << missing.errors;
    // No refused line and no missing PDF may have called gdbus or started evince.
    EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace zv::test
