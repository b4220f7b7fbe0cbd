/*
 * Tests `PosixHostChannel` through its `deliver` entry point. With the trace variable set, each
 * record is appended to the trace file as code, tab, text and newline. A handler registered with
 * `setHandler` gets the receiver and the record unchanged. A trace path that cannot be written
 * still lets the handler run and throws nothing. The `record` helper builds records with a
 * trailing NUL counted in `byteCount`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/posix/PosixFileSystem.h"
#include "outside/posix/PosixHostChannel.h"

namespace zv {
namespace {

using test::EnvironmentGuard;
using test::ScratchDirectory;

// Builds a record the way the tests send them: "/w/main.tex" has 11 characters, so it gives
// byteCount 12 and bytes ending in '\0'.
HostRecord record(std::uintptr_t code, const std::string& text) {
    return {code, static_cast<std::uint32_t>(text.size() + 1), text + std::string(1, '\0')};
}

TEST(HostChannelTest, TraceFileGetsOneLinePerMessage) {
    ScratchDirectory dir;
    // The guard sets the trace variable for this test only, and the channel is built after it, so
    // the default constructor picks up the scratch file.
    EnvironmentGuard trace("ZUVEVARADERI_TRACE", dir / "trace.txt");
    PosixHostChannel channel;

    channel.deliver(0, record(10, "12:05 > xelatex  -synctex=-1  main.tex"));
    channel.deliver(0, record(20, ""));
    channel.deliver(
        0, record(10, "pdfplus\xEB\xA5\xBC \xEB\x8B\xAB\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4."));

    // The NUL each record carries does not reach the file, and empty text still gives a line,
    // "20\t\n".
    EXPECT_EQ(PosixFileSystem().readFile(dir / "trace.txt"),
              "10\t12:05 > xelatex  -synctex=-1  main.tex\n"
              "20\t\n"
              "10\tpdfplus\xEB\xA5\xBC \xEB\x8B\xAB\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4.\n");
}

TEST(HostChannelTest, HandlerGetsTheRecordAsSent) {
    PosixHostChannel channel("");
    std::vector<std::pair<WindowHandle, HostRecord>> delivered;
    channel.setHandler([&](WindowHandle receiver, const HostRecord& sent) {
        delivered.emplace_back(receiver, sent);
    });

    channel.deliver(0, record(20, "/w/main.tex"));

    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].first, 0u);
    EXPECT_EQ(delivered[0].second.code, 20u);
    EXPECT_EQ(delivered[0].second.byteCount, 12u);
    EXPECT_EQ(delivered[0].second.bytes, std::string("/w/main.tex\0", 12));
}

TEST(HostChannelTest, TraceThatCannotBeWrittenIsIgnored) {
    ScratchDirectory dir;
    // The fresh scratch directory has no "missing" subfolder, so the trace file cannot be created.
    PosixHostChannel channel(dir / "missing/trace.txt");
    int handled = 0;
    channel.setHandler([&](WindowHandle, const HostRecord&) { ++handled; });

    EXPECT_NO_THROW(channel.deliver(0, record(10, "verify /etc/fonts/fonts.conf")));
    EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace zv
