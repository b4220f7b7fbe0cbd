// The problems of real logs: documents with known faults built by the machine's xelatex, with
// TeX Live's own log settings (lines broken at 79, errors as "!") and with the editor's (unbroken,
// errors as FILE:LINE:); and F6 in the window on a chapter with an undefined control sequence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <map>
#include <memory>

#include "ShellCommands.h"
#include "app/console/ConsolePane.h"
#include "app/editor/EditorControl.h"
#include "app/window/Editor_U.h"
#include "app/window/WindowUserInterface.h"
#include "outside/posix/PosixPlatform.h"
#include "posix/TestScratch.h"
#include "support/PumpUntil.h"
#include "support/ScriptedDialogs.h"
#include "texlog/TeXLog.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using texlog::Problem;
using texlog::ProblemKind;
using texlog::Severity;
namespace fs = std::filesystem;

// What a source is known to have wrong: a problem of this kind, file and line whose message
// begins so.
struct Known {
    ProblemKind kind;
    std::string file;
    // TeX's reported line, compared exactly.
    int line;
    // Only a prefix: the problem's message must start with this text.
    std::string message;
};

// File and line must equal the log's values exactly. The message is matched by prefix, so any text
// after the known start does not matter.
bool matches(const Problem& problem, const Known& known) {
    return problem.kind == known.kind && problem.file == known.file && problem.line == known.line &&
           problem.message.starts_with(known.message);
}

// Builds the failure output, one line per problem as "file:line [kind] message", with the kind
// printed as its integer value.
std::string describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems) {
        text += p.file + ":" + std::to_string(p.line) + " [" +
                std::to_string(static_cast<int>(p.kind)) + "] " + p.message + "\n";
    }
    return text;
}

struct LogCase {
    const char* name;
    // Keys are paths relative to the scratch folder and may include sub-folders, which build()
    // creates.
    std::map<std::string, std::string> files;  // paper.tex and what it inputs
    // Compared index by index with the log's errors, so count and order must both agree.
    std::vector<Known> errors;                 // every error of the log, in order
    // Each entry is searched for after the previous one's match, so other problems may lie between
    // them.
    std::vector<Known> others;                 // warnings and boxes the log must hold, in order
};

// TeX Live's own settings, and the editor's.
struct Settings {
    const char* name;
    // Placed after `env` in the shell command, so it is a list of NAME=value pairs separated by
    // blanks.
    const char* environment;
};
// Printed by gtest for a case: its name.
void PrintTo(const LogCase& source, std::ostream* out) {
    *out << source.name;
}
// gtest finds these PrintTo overloads by argument-dependent lookup and prints a parameter by its
// name instead of its bytes.
void PrintTo(const Settings& settings, std::ostream* out) {
    *out << settings.name;
}

constexpr Settings kTeXLiveSettings{"BrokenAt79", "max_print_line=79 file_line_error_style=f"};
// A width of 1000000 keeps log lines unbroken, and file_line_error_style=t makes TeX report errors
// as FILE:LINE:.
constexpr Settings kEditorSettings{"Unbroken", "max_print_line=1000000 file_line_error_style=t"};

// Each of the five log cases is paired with both settings, giving ten tests.
class RealLogs : public testing::TestWithParam<std::tuple<LogCase, Settings>> {
  protected:
    // Skipping in SetUp means the test body never runs on a machine without xelatex.
    void SetUp() override {
        if (!onPath("xelatex")) {
            GTEST_SKIP() << "no xelatex here (scripts/deps installs it)";
        }
    }

    // Writes the case's files, runs xelatex in the scratch folder, then parses paper.log. The
    // callback answers whether a name, taken relative to the scratch folder, is an existing
    // regular file.
    std::vector<Problem> build(const LogCase& source, const Settings& settings) {
        for (const auto& [name, text] : source.files) {
            fs::create_directories((fs::path(scratch / name)).parent_path());
            scratch.put(name, text);
        }
        // The folder is single-quoted so a blank in its path stays one word. nonstopmode and input
        // from /dev/null keep an error from waiting for an answer. The command's output and exit
        // status are ignored, since these documents are meant to fail.
        commandOutput("cd '" + scratch / "" + "' && env " + settings.environment +
                      " xelatex -interaction=nonstopmode paper.tex </dev/null >/dev/null 2>&1");
        // A named local, so the lambda below can capture it by reference; it outlives the
        // parseTeXLog call.
        const std::string folder = scratch / "";
        return texlog::parseTeXLog(readFile(scratch / "paper.log"), [&](std::string_view name) {
            return fs::is_regular_file(fs::path(folder) / name);
        });
    }

    ScratchDirectory scratch;
};

// Errors must match the case's list exactly, in order. Every other known problem only has to
// appear, in order, somewhere among all the problems.
TEST_P(RealLogs, NameWhatIsKnownToBeWrong) {
    const auto& [source, settings] = GetParam();
    const std::vector<Problem> problems = build(source, settings);
    std::vector<Problem> errors;
    std::copy_if(problems.begin(), problems.end(), std::back_inserter(errors),
                 [](const Problem& p) { return p.severity == Severity::Error; });
    // An assertion, so the loop below never indexes past either vector when the counts differ.
    ASSERT_EQ(errors.size(), source.errors.size()) << describe(problems);
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_TRUE(matches(errors[i], source.errors[i])) << describe(problems);
    }
    // Each search starts where the last one matched. Once a search reaches the end, every later
    // one starts there and fails too.
    auto from = problems.begin();
    for (const Known& known : source.others) {
        from =
            std::find_if(from, problems.end(), [&](const Problem& p) { return matches(p, known); });
        EXPECT_NE(from, problems.end())
            << known.file << ":" << known.line << " " << known.message << " in\n"
            << describe(problems);
    }
}

const std::string kPreamble = "\\documentclass{article}\n\\begin{document}\n";

INSTANTIATE_TEST_SUITE_P(
    XeLaTeX, RealLogs,
    testing::Combine(
        testing::Values(
            LogCase{"UndefinedControlSequence",
                    {{"paper.tex", kPreamble + "Text.\n\\undefinedmacro\n\\end{document}\n"}},
                    {{ProblemKind::Error, "./paper.tex", 4, "Undefined control sequence."}},
                    {}},
            LogCase{"MissingBrace",
                    {{"paper.tex", kPreamble + "Text.\n$x^{2$ end\n\\end{document}\n"}},
                    {{ProblemKind::Error, "./paper.tex", 4, "Missing } inserted."}},
                    {}},
            LogCase{"UndefinedReference",
                    {{"paper.tex", kPreamble + "See \\ref{nowhere} (and this).\n"
                                               "\\end{document}\n"}},
                    {},
                    {{ProblemKind::UndefinedReference, "./paper.tex", 3,
                      "LaTeX Warning: Reference `nowhere' on page 1 undefined"}}},
            LogCase{"OverfullBox",
                    {{"paper.tex", kPreamble + "Text.\n\n"
                                               "\\hbox to 10pt{far too wide (with a paren) for "
                                               "the box}\n\\end{document}\n"}},
                    {},
                    {{ProblemKind::OverfullBox, "./paper.tex", 5, "Overfull \\hbox"}}},
            LogCase{
                "ErrorInAnInputChapter",
                {{"paper.tex", kPreamble + "\\input{\"my chapters/장1\"}\n"
                                           "See \\ref{later}.\n\\end{document}\n"},
                 {"my chapters/장1.tex",
                  "Chapter text (with a parenthesis.\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
                  "\\undefinedmacro here\n"}},
                {{ProblemKind::Error, "./my chapters/장1.tex", 16, "Undefined control sequence."}},
                {{ProblemKind::UndefinedReference, "./paper.tex", 4,
                  "LaTeX Warning: Reference `later' on page 1 undefined"}}}),
        testing::Values(kTeXLiveSettings, kEditorSettings)),
    [](const testing::TestParamInfo<RealLogs::ParamType>& info) {
        // Joins case and settings names, as in UndefinedControlSequenceBrokenAt79. gtest accepts
        // only letters, digits and underscores in these names.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// The whole road as a user takes it: F6 on a document whose chapter has an undefined control
// sequence on line 16, TeX's question answered in the console, the error in the list, Enter.
class ProblemsOfF6 : public testing::Test {
  protected:
    ProblemsOfF6()
        : posix(
              ui, console,
              PosixProcessesOptions{.interpreter = ZV_CMD_PATH, .ownDirectory = scratch / "bin"}) {
        fs::create_directories(scratch / "bin");
        fs::create_directories(scratch / "config/zuvevaraderi");
        fs::create_directories(scratch / "work/chapters");
        fs::create_symlink(std::string(ZV_STAND_INS) + "/associate", scratch / "bin/associate");
        fs::copy_file(ZV_SHIPPED_SETTINGS, scratch / "config/zuvevaraderi/Zadirede.ini");
    }

    void SetUp() override {
        if (!onPath("xelatex")) {
            GTEST_SKIP() << "no xelatex here (scripts/deps installs it)";
        }
    }

    ScratchDirectory scratch;
    // Each guard sets or removes one variable for the fixture's life. The config guard points at
    // the scratch settings; the others remove the TeX and bin variables the machine might set.
    EnvironmentGuard config{"XDG_CONFIG_HOME", scratch / "config"};
    EnvironmentGuard veltUpper{"VELT_BIN", std::nullopt};
    EnvironmentGuard veltLower{"velt_bin", std::nullopt};
    EnvironmentGuard width{"max_print_line", std::nullopt};
    EnvironmentGuard style{"file_line_error_style", std::nullopt};
    CurrentDirectoryGuard directory;
    ScriptedDialogs dialogs;
    ConsolePane console;
    WindowUserInterface ui{dialogs};
    PosixPlatform posix;
};

TEST_F(ProblemsOfF6, AnUndefinedControlSequenceInAChapterIsOneErrorThatEnterGoesTo) {
    scratch.put("work/book.tex", kPreamble + "\\input{chapters/one}\n\\end{document}\n");
    std::string chapter;
    for (int line = 1; line < 16; ++line) {
        chapter += "Line " + std::to_string(line) + " of the chapter.\n";
    }
    scratch.put("work/chapters/one.tex", chapter + "\\undefinedcontrolsequence here\n");
    EditorContext context(posix.platform(), dialogs, console);
    TEditor_F window(context);
    ui.attach(context, window);
    // This choice answers the file dialog that Open2 opens.
    dialogs.fileChoices = {QString::fromStdString(scratch / "work/book.tex")};
    window.findChild<QAction*>("Open2")->trigger();

    window.findChild<QAction*>("MenuZadiredeCompileOnce")->trigger();
    // "\n? " is TeX's prompt after an error. Pumping keeps the window and the consoles running
    // while it waits, for at most 120 s.
    ASSERT_TRUE(pumpUntil(
        posix, [&] { return console.toPlainText().contains("\n? "); }, std::chrono::seconds(120)))
        << console.toPlainText().toStdString();
    // Return sends an empty answer, so TeX goes on to the end.
    QTest::keyClick(&console, Qt::Key_Return);
    auto* counts = window.findChild<QLabel*>("ProblemCounts");
    // The counts label is empty until the log has been read after the build, so its first text
    // marks the end.
    ASSERT_TRUE(pumpUntil(
        posix, [&] { return !counts->text().isEmpty(); }, std::chrono::seconds(120)))
        << console.toPlainText().toStdString();

    auto* list = window.findChild<QTreeWidget*>("ProblemList");
    // Only the first eight characters are compared, so whatever follows "1 error," may vary.
    EXPECT_EQ(counts->text().left(8), "1 error,") << counts->text().toStdString();
    ASSERT_GE(list->topLevelItemCount(), 1);
    const QTreeWidgetItem* error = list->topLevelItem(0);
    // The file column is relative to the document's folder; columns 2 and 3 hold the line and the
    // message.
    EXPECT_EQ(error->text(1), "chapters/one.tex");
    EXPECT_EQ(error->text(2), "16");
    EXPECT_EQ(error->text(3), "Undefined control sequence.");

    // Enter on the selected error opens its file and puts the caret on the error's line.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window.shownFile(), scratch / "work/chapters/one.tex");
    EXPECT_EQ(window.SynEditFile->caretLine(), 16);
    // No message box appeared anywhere in the run.
    EXPECT_THAT(dialogs.boxTexts(), ElementsAre());
}

}  // namespace
}  // namespace zv::test
