// The editor's service for `--goto`: what it accepts, on which thread the window gets it, and
// how two editors share the one name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include "../../posix/TestScratch.h"
#include "app/goto/GotoService.h"
#include "outside/posix/dde/PosixDde.h"
#include "outside/posix/dde/PosixDdeServing.h"

namespace zv::test {
namespace {

struct Received {
    std::vector<GotoRequest> places;
    bool onWindowThread = true;

    GotoService::Receiver receiver() {
        return [this](const GotoRequest& place) {
            places.push_back(place);
            onWindowThread = onWindowThread &&
                             QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
    bool waitFor(std::size_t count) {
        return QTest::qWaitFor([&] { return places.size() >= count; }, 5000);
    }
};

bool send(const std::string& directory, const std::string& command) {
    PosixDde dde({}, directory);
    const auto conversation = dde.createConversation();
    return conversation->connect(kGotoService, kGotoTopic) && conversation->execute(command);
}

TEST(GotoService, CarriesAcceptedRequestsToTheWindowThreadInOrder) {
    ScratchDirectory sockets;
    Received received;
    PosixDdeServing serving(sockets.path());
    GotoService service(received.receiver(), serving);
    ASSERT_TRUE(service.serving());
    const std::vector<GotoRequest> places = {{"/w/a.tex", 20}, {"/w/장 절.tex", 3}};
    for (const GotoRequest& place : places) {
        EXPECT_TRUE(send(sockets.path(), formatGotoCommand(place)));
    }
    ASSERT_TRUE(received.waitFor(places.size()));
    EXPECT_EQ(received.places, places);
    EXPECT_TRUE(received.onWindowThread);
}

TEST(GotoService, RefusesTextsThatAreNoRequest) {
    ScratchDirectory sockets;
    Received received;
    PosixDdeServing serving(sockets.path());
    GotoService service(received.receiver(), serving);
    for (const std::string text : {"", "GOTO 0\n/w/a.tex", "GOTO 3\nrelative.tex", "[Open()]"}) {
        EXPECT_FALSE(send(sockets.path(), text)) << text;
    }
    EXPECT_TRUE(send(sockets.path(), formatGotoCommand({"/w/a.tex", 1})));
    ASSERT_TRUE(received.waitFor(1));
    EXPECT_EQ(received.places, (std::vector<GotoRequest>{{"/w/a.tex", 1}}));
}

// A place the editor does not open never reaches the window: a FIFO (which it would wait for), a
// device, a folder. A missing file is passed on; opening it reports it.
TEST(GotoService, RefusesPlacesThatAreNoRegularFile) {
    ScratchDirectory sockets;
    ScratchDirectory files;
    ASSERT_EQ(mkfifo((files / "pipe.tex").c_str(), 0600), 0);
    Received received;
    PosixDdeServing serving(sockets.path());
    GotoService service(received.receiver(), serving);
    for (const std::string& file : {files / "pipe.tex", std::string("/dev/zero"), files.path()}) {
        EXPECT_FALSE(send(sockets.path(), formatGotoCommand({file, 3}))) << file;
    }
    EXPECT_TRUE(send(sockets.path(), formatGotoCommand({files / "missing.tex", 2})));
    ASSERT_TRUE(received.waitFor(1));
    EXPECT_EQ(received.places, (std::vector<GotoRequest>{{files / "missing.tex", 2}}));
}

// A second editor works without the service and leaves the first one's as it is; once the first
// has gone, the next editor serves.
TEST(GotoService, OnlyTheFirstEditorServesTheName) {
    ScratchDirectory sockets;
    Received first;
    Received second;
    PosixDdeServing serving(sockets.path());
    auto answering = std::make_unique<GotoService>(first.receiver(), serving);
    {
        GotoService other(second.receiver(), serving);
        EXPECT_FALSE(other.serving());
    }
    EXPECT_TRUE(send(sockets.path(), formatGotoCommand({"/w/a.tex", 5})));
    ASSERT_TRUE(first.waitFor(1));
    EXPECT_TRUE(second.places.empty());

    answering.reset();
    EXPECT_FALSE(send(sockets.path(), formatGotoCommand({"/w/a.tex", 6})));
    GotoService next(second.receiver(), serving);
    EXPECT_TRUE(next.serving());
}

TEST(GotoService, WithoutAUsableFolderTheWindowWorksWithoutIt) {
    ScratchDirectory sockets;
    Received received;
    PosixDdeServing missing(sockets / "missing");
    GotoService service(received.receiver(), missing);
    EXPECT_FALSE(service.serving());
}

}  // namespace
}  // namespace zv::test
