// The built program with `--goto`: with no editor running it becomes the editor on that line and
// serves the name; to a running editor it hands the place over and ends at once. The editors
// report each place they went to on their standard error (ZUVEVARADERI_GOTO_REPORT).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../../posix/TestScratch.h"

namespace zv::test {
namespace {

constexpr int kWaitMs = 15000;

// Programs started in a scratch folder that also holds their service sockets, so that no editor
// of the user's session answers them.
struct ProgramFixture {
    ProgramFixture() {
        put("doc.tex", lines(40));
        put("other file.tex", lines(12));
    }
    ~ProgramFixture() {
        for (const auto& editor : editors) {
            editor->kill();
            editor->waitForFinished();
        }
    }

    static std::string lines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            text += "line " + std::to_string(i) + (i < count ? "\n" : "");
        }
        return text;
    }
    void put(const std::string& name, const std::string& text) { folder.put(name, text); }

    std::unique_ptr<QProcess> program(const QStringList& arguments) {
        return program(arguments, folder.path());
    }
    std::unique_ptr<QProcess> program(const QStringList& arguments, const std::string& directory) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ZUVEVARADERI_GOTO_REPORT", "1");
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(QString::fromStdString(directory));
        process->start(ZV_PROGRAM_PATH, arguments);
        return process;
    }

    // An editor that keeps running; its reports are read with waitForReport.
    QProcess& startEditor(const QStringList& arguments) {
        editors.push_back(program(arguments));
        return *editors.back();
    }

    // Waits until an editor answers the service in the scratch folder.
    bool waitUntilServed() {
        const std::filesystem::path sockets = folder / "zuvevaraderi";
        return QTest::qWaitFor(
            [&] { return std::filesystem::exists(sockets) && !std::filesystem::is_empty(sockets); },
            kWaitMs);
    }

    // Waits until the editor reports having gone to `line`.
    static bool waitForReport(QProcess& editor, int line) {
        const QByteArray wanted = "goto " + QByteArray::number(line) + " ";
        QByteArray seen;
        return QTest::qWaitFor(
            [&] {
                seen += editor.readAllStandardError();
                return seen.contains(wanted);
            },
            kWaitMs);
    }

    // Runs `--goto <place>` to the end: its exit code, -1 when it did not end in time.
    int goTo(const QString& place) {
        auto client = program({"--goto", place});
        if (!client->waitForFinished(kWaitMs)) {
            client->kill();
            client->waitForFinished();
            return -1;
        }
        return client->exitCode();
    }

    ScratchDirectory folder;
    std::vector<std::unique_ptr<QProcess>> editors;
};

TEST(GotoProgram, WithNoEditorRunningBecomesTheEditorOnThatLine) {
    ProgramFixture f;
    QProcess& editor = f.startEditor({"--goto", "doc.tex:20"});
    ASSERT_TRUE(ProgramFixture::waitForReport(editor, 20));
    EXPECT_EQ(editor.state(), QProcess::Running);

    EXPECT_EQ(f.goTo("doc.tex:33"), 0);
    EXPECT_TRUE(ProgramFixture::waitForReport(editor, 33));
}

TEST(GotoProgram, HandsThePlaceToARunningEditorAndEnds) {
    ProgramFixture f;
    QProcess& editor = f.startEditor({"doc.tex"});
    // The editor serves once its window exists; until then a --goto becomes an editor itself.
    ASSERT_TRUE(f.waitUntilServed());

    EXPECT_EQ(f.goTo(QString::fromStdString(f.folder / "other file.tex") + ":7"), 0);
    EXPECT_TRUE(ProgramFixture::waitForReport(editor, 7));
    EXPECT_EQ(f.goTo("other file.tex:99"), 0);
    EXPECT_TRUE(ProgramFixture::waitForReport(editor, 12));
}

// A second editor started normally runs without the service and leaves the first one's alone.
TEST(GotoProgram, ASecondEditorLeavesTheFirstOneServing) {
    ProgramFixture f;
    QProcess& first = f.startEditor({"doc.tex"});
    ASSERT_TRUE(f.waitUntilServed());
    QProcess& second = f.startEditor({"other file.tex"});
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += second.readAllStandardError();
            return said.contains("this editor does not answer --goto");
        },
        kWaitMs));

    EXPECT_EQ(f.goTo("doc.tex:25"), 0);
    EXPECT_TRUE(ProgramFixture::waitForReport(first, 25));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_FALSE(said.contains("goto 25"));
}

// A FIFO, a device or a folder is refused by the command itself (code 1): with no editor running
// none is started on it, and a running one never sees it and stays live.
TEST(GotoProgram, RefusesPlacesThatAreNoRegularFile) {
    ProgramFixture f;
    ASSERT_EQ(mkfifo((f.folder / "pipe.tex").c_str(), 0600), 0);
    const QStringList places = {"pipe.tex:3", "/dev/zero:1", ".:2"};
    for (const QString& place : places) {
        auto client = f.program({"--goto", place});
        ASSERT_TRUE(client->waitForFinished(kWaitMs)) << place.toStdString();
        EXPECT_EQ(client->exitCode(), 1) << place.toStdString();
        EXPECT_TRUE(client->readAllStandardError().contains("it is not a regular file"));
    }
    QProcess& editor = f.startEditor({"doc.tex"});
    ASSERT_TRUE(f.waitUntilServed());
    EXPECT_EQ(f.goTo("pipe.tex:3"), 1);
    EXPECT_EQ(f.goTo("doc.tex:20"), 0);
    EXPECT_TRUE(ProgramFixture::waitForReport(editor, 20));
}

// ".." after a link to a folder is resolved as the file system does: with docs/link ->
// ../elsewhere/dir, link/../main.tex from docs is elsewhere/main.tex (80 lines, not 30).
TEST(GotoProgram, DotDotAfterALinkLeadsWhereTheFileSystemSays) {
    ProgramFixture f;
    std::filesystem::create_directories(f.folder / "docs");
    std::filesystem::create_directories(f.folder / "elsewhere/dir");
    std::filesystem::create_symlink("../elsewhere/dir", f.folder / "docs/link");
    f.put("docs/main.tex", ProgramFixture::lines(30));
    f.put("elsewhere/main.tex", ProgramFixture::lines(80));
    QProcess& editor = f.startEditor({"doc.tex"});
    ASSERT_TRUE(f.waitUntilServed());
    auto client = f.program({"--goto", "link/../main.tex:60"}, f.folder / "docs");
    ASSERT_TRUE(client->waitForFinished(kWaitMs));
    EXPECT_EQ(client->exitCode(), 0);
    EXPECT_TRUE(ProgramFixture::waitForReport(editor, 60));
}

TEST(GotoProgram, AMalformedPlaceEndsWithAMessageAndCode2) {
    ProgramFixture f;
    const std::vector<QStringList> commandLines = {{"--goto"},
                                                   {"--goto", "doc.tex"},
                                                   {"--goto", "doc.tex:0"},
                                                   {"--goto", "doc.tex:x"},
                                                   {"--goto", "doc.tex:3", "more"}};
    for (const QStringList& arguments : commandLines) {
        auto client = f.program(arguments);
        ASSERT_TRUE(client->waitForFinished(kWaitMs)) << arguments.join(' ').toStdString();
        EXPECT_EQ(client->exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(client->readAllStandardError().contains("--goto needs FILE:LINE"));
    }
}

}  // namespace
}  // namespace zv::test
