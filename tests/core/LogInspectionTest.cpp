/*
 * Tests CheckMissingFiles, which searches a document's log for missing-file errors and, if it
 * finds any, runs a recovery from a temporary location. The LogInspection fixture simulates the
 * command interpreter. Each process launch is split into arguments and, by its shape, copied or
 * filtered like grep in the fake file system, so the session's files, events, host lines and boxes
 * can be checked. The expected flow is: search the log, copy it, filter the source, run the
 * fetcher and mktexlsr from the temporary folder, re-select the original document, delete the
 * temporary files, and show one box.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>

#include "outside/Failure.h"
#include "support/SessionFixture.h"

namespace zv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A source whose document, class and package lines survive the -E filter while the Hello line is
// dropped.
const std::string kSource =
    "\\documentclass{article}\r\n\\usepackage{kotex}\r\n\\begin{document}\r\nHello\r\n"
    "\\end{document}\r\n";
const std::string kMissingSty = "! LaTeX Error: File `kotex.sty' not found.";
const std::string kMissingCls = "! LaTeX Error: File `foo.cls' not found.";
// A log with two missing-file errors, each on its own line, so both appear in the report.
const std::string kLogWithTwoMissing =
    "This is pdfTeX, Version 3.14 (preloaded format=pdflatex)\r\n(./a.tex\r\n" + kMissingSty +
    "\r\nType X to quit.\r\n" + kMissingCls + "\r\n)\r\n";

// The fixed text that ends every missing-files report. It is compared byte for byte, including the
// trailing CRLF.
const std::string kAdvice =
    "\r\n"
    "위와 같이 설치되지 않은 파일이 있어 rarazevari을 구동시켰습니다.\r\n"
    "rarazevari로도 설치되지 않는다면,\r\n"
    " - Help →찾기 →파일이름입력 →도움문서읽기 에서\r\n"
    "   어떤 패키지를 설치하여야 하는지 확인하여 보시고 \r\n"
    " - TeX Sytem관리 →Package관리 →이름입력 →설치하시거나\r\n"
    "   수동으로 가져오셔서 설치하여 보세요.\r\n"
    " - 그래도 안된다면, Velt에 소스와 함께 문의하세요.\r\n";

// Splits a command line at blanks outside double quotes and drops the quotes.
std::vector<std::string> arguments(const std::string& commandLine) {
    std::vector<std::string> out;
    std::string current;
    // Toggled by each quote. The quote itself is dropped but still marks a token, so "" yields an
    // empty argument.
    bool quoted = false;
    bool any = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                out.push_back(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // Flushes the last token, which has no blank after it.
    if (any) {
        out.push_back(current);
    }
    return out;
}

// A session whose document a.tex has a log; TEMP and VELT_BIN are set. The command interpreter
// is simulated: grep writes the matching lines (or `grepOutput` when a test sets it), copy copies.
class LogInspection : public testing::Test {
  protected:
    explicit LogInspection(PathStyle style = PathStyle::Windows) : fixture(style) {
        // Posix runs need /tmp as the last fallback for the shared temporary folder.
        if (style == PathStyle::Posix) {
            fake.addDirectory("/tmp");
        }
        fake.onLaunch = [this](const Launch& launch) {
            // Only process launches are simulated; other launch kinds are ignored here.
            if (launch.kind == Launch::Kind::Process) {
                simulate(arguments(launch.commandLine));
            }
        };
    }

    void start(const std::string& document, const std::string& log = kLogWithTwoMissing) {
        fake.addFile(document, kSource);
        fake.addFile(changeExtension(fake.style(), document, ".log"), log);
        fixture.start().SetDocument(document);
        fixture.forget();
    }

    void simulate(const std::vector<std::string>& args) {
        // The shapes after splitting are: cmd /c copy /y FROM TO gives six arguments; cmd /c GREP
        // PATTERN FROM > TO gives seven, with > at index 5; cmd /c GREP -E PATTERN FROM > TO gives
        // eight. For example, the log search splits into cmd, /c, the grep path, ! LaTeX Error:
        // File, a.log, >, C:\temp\a.log.
        if (args.size() == 6 && args[2] == "copy") {
            fake.addFile(args[5], fake.contents(args[4]));
        } else if (args.size() == 7 && args[5] == ">") {
            const std::string& pattern = args[3];
            grep(args[4], args[6],
                 [&](const std::string& line) { return line.find(pattern) != std::string::npos; });
        } else if (args.size() == 8 && args[3] == "-E") {
            // Uses extended syntax so that the alternation (document|class|package) works as it
            // does with grep -E.
            std::regex pattern(args[4], std::regex::extended);
            grep(args[5], args[7],
                 [&](const std::string& line) { return std::regex_search(line, pattern); });
        }
    }

    template <typename Matches>
    void grep(const std::string& from, const std::string& to, Matches matches) {
        // A set grepOutput replaces only the result written to a .log file; the source filter into
        // .tex still runs for real.
        if (grepOutput && to.ends_with(".log")) {
            fake.addFile(to, *grepOutput);
            return;
        }
        std::string found;
        std::string text = fake.contents(from);
        for (std::size_t pos = 0; pos < text.size();) {
            // Each line keeps its \n. A last line without one ends at the end of the text, because
            // substr clips the count.
            std::size_t end = std::min(text.find('\n', pos), text.size());
            std::string line = text.substr(pos, end - pos + 1);
            if (matches(line)) {
                found += line;
            }
            pos = end + 1;
        }
        fake.addFile(to, found);
    }

    // Keeps only host lines with code 20, which carry the document the session switches to.
    std::vector<std::string> documentMessages() const {
        std::vector<std::string> out;
        for (const std::string& line : fixture.hostLines()) {
            if (line.starts_with("20 ")) {
                out.push_back(line);
            }
        }
        return out;
    }

    // The position of the first matching event, or events.size() when it is absent.
    std::size_t eventIndex(const std::string& event) const {
        return std::find(fake.events.begin(), fake.events.end(), event) - fake.events.begin();
    }

    TTeX& tex() { return *fixture.tex; }
    SessionFixture fixture;
    // An alias into the fixture's platform, declared after fixture so that it binds to an already
    // constructed member.
    FakePlatform& fake = fixture.fake;
    // Unset by default, so grep filters the real log contents.
    std::optional<std::string> grepOutput;
};

class LogInspectionWindows : public LogInspection {
  protected:
    LogInspectionWindows() {
        fake.env["TEMP"] = "C:\\temp";
        fake.env["VELT_BIN"] = "C:\\velt\\bin";
        fake.addDirectory("C:\\temp");
    }
};

TEST_F(LogInspectionWindows, NoLogDoesNothing) {
    start("C:\\w\\a.tex");
    // With the log deleted, the check returns false before doing anything, and events stays empty.
    fake.deleteFile("C:\\w\\a.log");
    fixture.forget();
    EXPECT_FALSE(tex().CheckMissingFiles());
    EXPECT_THAT(fake.events, IsEmpty());
}

TEST_F(LogInspectionWindows, ALogWithoutMissingFilesIsSearchedAndTheDocumentSetAgain) {
    start("C:\\w\\a.tex", "This is pdfTeX (preloaded format=pdflatex)\r\nOutput written.\r\n");
    // With no missing files, only the search runs, hidden and waited on, and it is logged with
    // code 10. The session then re-selects the original document and deletes the temporary result
    // without showing a box.
    EXPECT_FALSE(tex().CheckMissingFiles());
    const std::string search =
        " C:\\velt\\bin\\grep.exe  \"! LaTeX Error: File\" a.log > C:\\temp\\a.log";
    EXPECT_THAT(fake.events,
                ElementsAre("process cmd /c " + search + " | C:\\w | hidden", "wait 10",
                            "host 10 12:34 > " + search, "front", "cd C:\\w",
                            "host 10 Set main project file : C:\\w\\a.tex", "cd C:\\w",
                            "host 20 C:\\w\\a.tex", "delete C:\\temp\\a.log"));
    EXPECT_THAT(fake.boxes, IsEmpty());
}

TEST_F(LogInspectionWindows, MissingFilesStartRecoveryOnATemporaryDocumentAndAreReported) {
    start("C:\\w\\a.tex");
    std::string temporarySource;
    std::string temporaryLogStart;
    // Captures the simulating handler by value before replacing it, so the new handler can chain
    // to it without calling itself.
    fake.onLaunch = [&, simulateTools = fake.onLaunch](const Launch& launch) {
        simulateTools(launch);
        // Takes a snapshot of the temporary files while the fetcher runs, because they are deleted
        // afterwards.
        if (launch.commandLine.starts_with("rarazevari")) {
            temporarySource = fake.contents("C:\\temp\\a.tex");
            temporaryLogStart = fake.contents("C:\\temp\\a.log").substr(0, 12);
        }
    };

    EXPECT_TRUE(tex().CheckMissingFiles());

    // The order is: search, copy of the whole log over the search result, source filter, fetcher,
    // then mktexlsr. The last two run in the temporary folder.
    EXPECT_THAT(fixture.commands(),
                ElementsAre("cmd /c  C:\\velt\\bin\\grep.exe  \"! LaTeX Error: File\" a.log > "
                            "C:\\temp\\a.log",
                            "cmd /c  copy /y a.log C:\\temp\\a.log",
                            "cmd /c  C:\\velt\\bin\\grep.exe  -E \"(document|class|package)\" "
                            "C:\\w\\a.tex > C:\\temp\\a.tex",
                            "rarazevari  -pdflatex a.tex", "cmd /c mktexlsr & pause"));
    EXPECT_EQ(fake.launches[3].workDir, "C:\\temp");
    EXPECT_EQ(fake.launches[4].workDir, "C:\\temp");
    EXPECT_TRUE(fake.launches[0].wait && !fake.launches[0].show);
    // Only the lines matching document, class or package reach the temporary source; the Hello
    // line is gone.
    EXPECT_EQ(temporarySource,
              "\\documentclass{article}\r\n\\usepackage{kotex}\r\n\\begin{document}\r\n"
              "\\end{document}\r\n");
    // The fetcher sees the full copied log, not the grep result, because the copy overwrote it.
    EXPECT_EQ(temporaryLogStart, "This is pdfT");
    // The session switches to the temporary document and back, ending with the original as
    // FileName and as the current directory.
    EXPECT_THAT(documentMessages(), ElementsAre("20 C:\\temp\\a.tex", "20 C:\\w\\a.tex"));
    EXPECT_EQ(tex().FileName, "C:\\w\\a.tex");
    EXPECT_EQ(fake.currentDirectory(), "C:\\w");

    EXPECT_FALSE(fake.hasFile("C:\\temp\\a.log"));
    EXPECT_FALSE(fake.hasFile("C:\\temp\\a.tex"));
    // The original document is re-selected before the temporary log is deleted, the log is deleted
    // before the source, and the box comes last.
    EXPECT_LT(eventIndex("host 20 C:\\w\\a.tex"), eventIndex("delete C:\\temp\\a.log"));
    EXPECT_LT(eventIndex("delete C:\\temp\\a.log"), eventIndex("delete C:\\temp\\a.tex"));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.events.back(), "box " + fake.boxes[0].text);
    // The box joins a heading that names the log, the found lines each ending in CRLF, and the
    // advice text.
    EXPECT_EQ(fake.boxes[0].text, "a.log \\를 확인 결과\n\r\r\n" + kMissingSty + "\r\n" +
                                      kMissingCls + "\r\n" + kAdvice);
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Warning);
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::Ok);
}

struct FailureCase {
    std::string name;
    std::function<void(FakePlatform&)> arrange;
    std::size_t launches;  // how far it got
};

class LogInspectionFailure : public LogInspectionWindows,
                             public testing::WithParamInterface<FailureCase> {};

// Every failure ends in the same warning box, with the original document re-selected, the
// temporary files gone and the original files untouched.
TEST_P(LogInspectionFailure, WarnsCleansUpAndRestoresTheDocument) {
    start("C:\\w\\a.tex");
    GetParam().arrange(fake);
    EXPECT_FALSE(tex().CheckMissingFiles());
    EXPECT_EQ(fake.launches.size(), GetParam().launches);
    EXPECT_THAT(fixture.boxTexts(), ElementsAre("a.log 파일 확인중 에러가 발생하였습니다."));
    EXPECT_EQ(fake.boxes[0].kind, BoxKind::UnicodeDialog);
    EXPECT_EQ(fake.boxes[0].type, BoxType::Warning);
    EXPECT_EQ(documentMessages().back(), "20 C:\\w\\a.tex");
    EXPECT_EQ(tex().FileName, "C:\\w\\a.tex");
    EXPECT_FALSE(fake.hasFile("C:\\temp\\a.log"));
    EXPECT_FALSE(fake.hasFile("C:\\temp\\a.tex"));
    EXPECT_TRUE(fake.hasFile("C:\\w\\a.log"));
    EXPECT_TRUE(fake.hasFile("C:\\w\\a.tex"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LogInspectionFailure,
    testing::Values(
        FailureCase{"NoSearchResult", [](FakePlatform& fake) { fake.onLaunch = nullptr; }, 1},
        FailureCase{"UnreadableResult",
                    [](FakePlatform& fake) { fake.setUnreadable("C:\\temp\\a.log"); }, 1},
        FailureCase{"FetcherFails",
                    [](FakePlatform& fake) {
                        // Chains to the simulated tools captured by value, then fails the fourth
                        // launch, the fetcher, so mktexlsr is never started.
                        fake.onLaunch = [tools = fake.onLaunch](const Launch& launch) {
                            tools(launch);
                            if (launch.commandLine.starts_with("rarazevari")) {
                                throw Failure("rarazevari failed");
                            }
                        };
                    },
                    4}),
    [](const auto& info) { return info.param.name; });

TEST_F(LogInspectionWindows, WithoutTempTheFilesGoToTheRootOfTheDrive) {
    fake.env.erase("TEMP");
    start("C:\\w\\a.tex", "nothing missing\r\n");
    tex().CheckMissingFiles();
    // Without TEMP, the temporary log goes to the root of the document's drive, here C:\a.log, and
    // it is still deleted last.
    EXPECT_THAT(fixture.commands(), ElementsAre(testing::EndsWith("a.log > C:\\a.log")));
    EXPECT_EQ(fake.events.back(), "delete C:\\a.log");
}

TEST_F(LogInspectionWindows, BlanksAreQuotedOnCommandLinesAndBareElsewhere) {
    fake.env["TEMP"] = "C:\\my temp";
    fake.addDirectory("C:\\my temp");
    start("C:\\my docs\\my thesis.tex");
    EXPECT_TRUE(tex().CheckMissingFiles());
    // Names with blanks are quoted on every command line, and the box heading shows the quoted log
    // name too; the file checks use bare names.
    EXPECT_THAT(
        fixture.commands(),
        ElementsAre("cmd /c  C:\\velt\\bin\\grep.exe  \"! LaTeX Error: File\" \"my thesis.log\" > "
                    "\"C:\\my temp\\my thesis.log\"",
                    "cmd /c  copy /y \"my thesis.log\" \"C:\\my temp\\my thesis.log\"",
                    "cmd /c  C:\\velt\\bin\\grep.exe  -E \"(document|class|package)\" "
                    "\"C:\\my docs\\my thesis.tex\" > \"C:\\my temp\\my thesis.tex\"",
                    "rarazevari  -pdflatex \"my thesis.tex\"", "cmd /c mktexlsr & pause"));
    EXPECT_FALSE(fake.hasFile("C:\\my temp\\my thesis.log"));
    EXPECT_FALSE(fake.hasFile("C:\\my temp\\my thesis.tex"));
    EXPECT_THAT(fixture.boxTexts().back(), testing::StartsWith("\"my thesis.log\" \\를 확인 결과"));
}

TEST_F(LogInspectionWindows, ATempThatIsTheDocumentDirectoryTouchesNeitherLogNorSource) {
    // C:\W names C:\w without case, so copying or filtering into it would overwrite the document's
    // own files. The check therefore stops with only the error box.
    fake.env["TEMP"] = "C:\\W";
    start("C:\\w\\a.tex");
    EXPECT_FALSE(tex().CheckMissingFiles());
    EXPECT_THAT(fake.events, ElementsAre("box a.log 파일 확인중 에러가 발생하였습니다."));
    EXPECT_EQ(fake.contents("C:\\w\\a.tex"), kSource);
    EXPECT_EQ(fake.contents("C:\\w\\a.log"), kLogWithTwoMissing);
}

struct EncodingCase {
    std::string name;
    PathStyle style;
    std::string grepOutput;
};

std::string utf16le(const std::u16string& text) {
    // Writes the byte-order mark FF FE, then each 16-bit unit low byte first.
    std::string out = "\xFF\xFE";
    for (char16_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

class LogInspectionEncoding : public LogInspection,
                              public testing::WithParamInterface<EncodingCase> {
  protected:
    // GetParam is usable in the constructor, so each case picks its path style before the base
    // class sets up the fake.
    LogInspectionEncoding() : LogInspection(GetParam().style) {}
};

TEST_P(LogInspectionEncoding, ReportsTheFoundLinesAsText) {
    bool windows = GetParam().style == PathStyle::Windows;
    start(windows ? "C:\\w\\a.tex" : "/home/u/w/a.tex");
    grepOutput = GetParam().grepOutput;
    EXPECT_TRUE(tex().CheckMissingFiles());
    // Whatever the encoding of the search result, the box must show the same decoded line, ending
    // in CRLF, followed by the advice.
    EXPECT_EQ(
        fixture.boxTexts().back(),
        "a.log \\를 확인 결과\n\r\r\n! LaTeX Error: File `한글.sty' not found.\r\n" + kAdvice);
}

// The cases are UTF-16 with a mark, UTF-8 with a mark and a Korean code page on Windows, and
// UTF-16 or plain bytes on Posix. Results with LF-only breaks are still reported with CRLF.
INSTANTIATE_TEST_SUITE_P(
    Marks, LogInspectionEncoding,
    testing::Values(EncodingCase{"Utf16", PathStyle::Windows,
                                 utf16le(u"! LaTeX Error: File `한글.sty' not found.\r\n")},
                    EncodingCase{"Utf8", PathStyle::Windows,
                                 "\xEF\xBB\xBF! LaTeX Error: File `한글.sty' not found.\n"},
                    EncodingCase{"KoreanCodePage", PathStyle::Windows,
                                 "! LaTeX Error: File `\xC7\xD1\xB1\xDB.sty' not found.\r\n"},
                    EncodingCase{"Utf16OnPosix", PathStyle::Posix,
                                 utf16le(u"! LaTeX Error: File `한글.sty' not found.\n")},
                    EncodingCase{"PlainOnPosix", PathStyle::Posix,
                                 "! LaTeX Error: File `한글.sty' not found.\n"}),
    [](const auto& info) { return info.param.name; });

class LogInspectionPosix : public LogInspection {
  protected:
    LogInspectionPosix() : LogInspection(PathStyle::Posix) {
        // No TEMP is set here; each test sets its own.
        fake.env["VELT_BIN"] = "/opt/velt/bin";
    }
};

// In the shared temporary folder another user could plant links under the names of our files;
// they go to a private folder made there for the run.
TEST_F(LogInspectionPosix, TemporaryFilesGoToAPrivateFolderInTempThenTmpdirThenTmp) {
    // TEMP is preferred, then TMPDIR, then /tmp, and each run makes a new numbered private folder
    // inside the shared one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TEMP", "/home/u/temp"}, {"TMPDIR", "/var/tmp"}, {"", "/tmp"}};
    int made = 0;
    for (const auto& [variable, shared] : cases) {
        fake.env.erase("TEMP");
        fake.env.erase("TMPDIR");
        if (!variable.empty()) {
            fake.env[variable] = shared;
        }
        fake.addDirectory(shared);
        start("/home/u/w/a.tex");
        // The fake numbers private folders across the whole test, so the third run uses private-3.
        const std::string folder = shared + "/private-" + std::to_string(++made);
        EXPECT_TRUE(tex().CheckMissingFiles()) << shared;
        EXPECT_THAT(fixture.commands(),
                    ElementsAre("cmd /c  /opt/velt/bin/grep  \"! LaTeX Error: File\" a.log > " +
                                    folder + "/a.log",
                                "cmd /c  copy /y a.log " + folder + "/a.log",
                                "cmd /c  /opt/velt/bin/grep  -E \"(document|class|package)\" "
                                "/home/u/w/a.tex > " +
                                    folder + "/a.tex",
                                "rarazevari  -pdflatex a.tex", "cmd /c mktexlsr & pause"));
        EXPECT_EQ(fake.launches[3].workDir, folder);
        // Creating the private folder is the first event of each run.
        EXPECT_EQ(fake.events.front(), "private " + folder);
        // The folder is removed after the original document is re-selected and before the box is
        // shown.
        EXPECT_LT(eventIndex("host 20 /home/u/w/a.tex"), eventIndex("remove tree " + folder));
        EXPECT_LT(eventIndex("remove tree " + folder), eventIndex("box " + fixture.boxTexts()[0]));
        fake.setCurrentDirectory(shared);
        // Nothing is left behind in the shared folder.
        EXPECT_THAT(fake.listDirectory("*"), IsEmpty());
        EXPECT_EQ(tex().FileName, "/home/u/w/a.tex");
    }
}

TEST_F(LogInspectionPosix, NoPrivateFolderMeansNoRecovery) {
    fake.env["TEMP"] = "/shared";
    fake.addDirectory("/shared");
    // An unwritable shared folder means no private folder can be made, so nothing is launched and
    // only the error box shows.
    fake.setUnwritable("/shared");
    start("/home/u/w/a.tex");
    EXPECT_FALSE(tex().CheckMissingFiles());
    EXPECT_THAT(fake.events, ElementsAre("box a.log 파일 확인중 에러가 발생하였습니다."));
}

}  // namespace
}  // namespace zv::test
