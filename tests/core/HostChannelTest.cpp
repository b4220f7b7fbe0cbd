/*
 * Tests how the session talks to its host window. SendMessage_COPYDATA packs a code and a text
 * into a record sent to a chosen window, and LogCommand turns a program and its parameters into a
 * timestamped code-10 line. Each test starts a SessionFixture and reads what the fake platform
 * captured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace zv::test {
namespace {

TEST(HostChannel, RecordCountsTheTerminatingZero) {
    SessionFixture fixture;
    TTeX& tex = fixture.start();
    tex.SendMessage_COPYDATA(0, 10, "한글 text");
    ASSERT_EQ(fixture.fake.hostMessages.size(), 1u);
    const HostRecord& record = fixture.fake.hostMessages[0].second;
    EXPECT_EQ(record.code, 10u);
    // The byte count is the UTF-8 length plus one for the terminating zero, which is also stored
    // in bytes. Here that is 3 + 3 + 1 + 4 = 11 bytes, plus 1.
    EXPECT_EQ(record.byteCount, std::string("한글 text").size() + 1);
    EXPECT_EQ(record.bytes, std::string("한글 text") + '\0');
}

TEST(HostChannel, ReceiverIsTargetElseHostWindowElseOwnWindow) {
    SessionFixture fixture;
    TTeX& tex = fixture.start();
    tex.SendMessage_COPYDATA(0, 10, "own");
    tex.HostWindow = 77;
    tex.SendMessage_COPYDATA(0, 10, "host");
    // A nonzero target wins. Target 0 goes to HostWindow once that is set, and before that to the
    // receiver recorded as 0.
    tex.SendMessage_COPYDATA(5, 10, "target");
    ASSERT_EQ(fixture.fake.hostMessages.size(), 3u);
    EXPECT_EQ(fixture.fake.hostMessages[0].first, 0u);
    EXPECT_EQ(fixture.fake.hostMessages[1].first, 77u);
    EXPECT_EQ(fixture.fake.hostMessages[2].first, 5u);
}

struct LogCase {
    std::string name;
    LocalTime time;
    std::string program;
    std::string params;
    std::string line;
};

class LogCommand : public testing::TestWithParam<LogCase> {};

TEST_P(LogCommand, BuildsTheCommandLogLine) {
    SessionFixture fixture;
    TTeX& tex = fixture.start();
    // Fixes the fake clock so that the line's HH:MM prefix is known in advance.
    fixture.fake.time = GetParam().time;
    tex.LogCommand(GetParam().program, GetParam().params);
    EXPECT_THAT(fixture.hostLines(), testing::ElementsAre("10 " + GetParam().line));
}

// Hours and minutes are zero-padded. A leading lower-case cmd with /c or /k is dropped from the
// logged line, while CMD in capitals keeps its /C. Empty parameters still leave the blank after
// the program name.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogCommand,
    testing::Values(
        LogCase{"Direct", {9, 5}, "C:\\viewer.exe", "a.pdf", "09:05 > C:\\viewer.exe a.pdf"},
        LogCase{"AfterMidnight", {0, 0}, "xelatex", "a.tex", "00:00 > xelatex a.tex"},
        LogCase{"InterpreterC", {23, 59}, "cmd", "/c latex  a.tex", "23:59 > latex  a.tex"},
        LogCase{"InterpreterK", {12, 30}, "cmd", "/k mktexlsr & pause", "12:30 > mktexlsr & pause"},
        LogCase{"ProgramIsInterpreter", {12, 30}, "cmd /c ", "del x", "12:30 >  del x"},
        LogCase{"EarlierCmdInPath", {1, 2}, "C:\\cmdtools\\cmd", "/c x", "01:02 > C:\\s\\cmd /c x"},
        LogCase{"CaseMatters", {1, 2}, "CMD", "/C x", "01:02 > CMD /C x"},
        LogCase{"EmptyParams", {1, 2}, "pdfopen", "", "01:02 > pdfopen "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zv::test
