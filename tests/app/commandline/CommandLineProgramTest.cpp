// The built program's own options: answered without a display, before Qt starts; a file named
// after "--" is opened even when its name starts with a dash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include "../../posix/TestScratch.h"

namespace zv::test {
namespace {

using ::testing::HasSubstr;

constexpr int kWaitMs = 15000;

struct Ended {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program to its end in `folder`, with `environment`.
Ended run(const QStringList& arguments, const QProcessEnvironment& environment,
          const std::string& folder) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder));
    program.start(ZV_PROGRAM_PATH, arguments);
    if (!program.waitForFinished(kWaitMs)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    const int status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return {status, program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString()};
}

QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    return environment;
}

TEST(CommandLineProgram, HelpAndVersionAnswerWithoutADisplay) {
    ScratchDirectory folder;
    const Ended help = run({"--help"}, withoutDisplay(), folder.path());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr("Usage: zuvevaraderi [FILE]"));
    EXPECT_EQ(help.err, "");

    const Ended version = run({"--version"}, withoutDisplay(), folder.path());
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_THAT(version.out, HasSubstr("zuvevaraderi "));
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineProgram, AnUnknownOptionEndsWithStatus2AndNoWindow) {
    ScratchDirectory folder;
    const Ended ended = run({"--bogus", "a.tex"}, withoutDisplay(), folder.path());
    EXPECT_EQ(ended.status, 2);
    EXPECT_THAT(ended.err, HasSubstr("unknown option '--bogus'"));
    EXPECT_EQ(ended.out, "");
}

// The start-up report ends the program once the window is idle; the document it took is in the
// host channel's trace.
TEST(CommandLineProgram, AFileAfterTheDoubleDashIsOpenedEvenWithADashFirst) {
    ScratchDirectory folder;
    folder.put("-dash.tex", "\\relax\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.path()));
    environment.insert("ZUVEVARADERI_STARTUP_REPORT", "1");
    environment.insert("ZUVEVARADERI_TRACE", QString::fromStdString(folder / "trace.txt"));

    const Ended ended = run({"--", "-dash.tex"}, environment, folder.path());
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_THAT(readFile(folder / "trace.txt"), HasSubstr("20\t" + (folder / "-dash.tex") + "\n"));
}

}  // namespace
}  // namespace zv::test
