/*
 * Tests a socket-based form of a DDE conversation. A DdeServer listens on a Unix socket in a
 * scratch directory, at a path made from its service and topic, and hands each execute text to its
 * handler, whose answer decides whether the execute succeeds. A conversation from PosixDde
 * connects, opens a link and sends execute texts. When nobody answers, it asks its launcher to
 * start the service application and retries for up to the start timeout, calling the optional pump
 * between tries. Each fixture test starts its servers through serve() before connecting, and
 * Received collects what the handlers took under a mutex.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/Failure.h"
#include "outside/posix/dde/DdeServer.h"
#include "outside/posix/dde/PosixDde.h"

namespace zv {
namespace {

using test::ScratchDirectory;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Holds quotes, commas, slashes and brackets, so the equality checks below show the text arrives
// byte for byte.
const std::string kForwardSearch = "[ForwardSearch(\"/w/main.pdf\",\"chap/intro.tex\",42,0,0,1)]";

// The execute texts a server took, safe to read from the test's thread.
class Received {
  public:
    // The lambda captures this, so the Received must outlive every server using its handler. Each
    // call records the text and then answers `accept`, which is what the client's execute reports
    // (see RefusedCommandReportsFailure).
    DdeServer::Handler handler(bool accept = true) {
        return [this, accept](const std::string& command) {
            std::lock_guard lock(mutex_);
            commands_.push_back(command);
            return accept;
        };
    }
    // Returns a copy taken under the lock, so a test can inspect it while a server may still be
    // appending.
    std::vector<std::string> commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }

  private:
    // Mutable so that the const commands() can still lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
};

class DdeTest : public ::testing::Test {
  protected:
    // start() runs before the server is returned, so the socket is there before the test connects.
    // Resetting the returned pointer stops the server, which StoppedServerRemovesItsSocket and
    // ServerGoneDuringTheConversationFailsTheExecute rely on.
    std::unique_ptr<DdeServer> serve(const std::string& service, const std::string& topic,
                                     DdeServer::Handler handler) {
        auto server = std::make_unique<DdeServer>(service, topic, std::move(handler), dir.path());
        server->start();
        return server;
    }

    // A launcher that only records what it was asked to start.
    DdeLauncher recordingLauncher() {
        // Where a server already answers, the tests check that launched stays empty, which shows
        // connect started nothing.
        return [this](const std::string& program) {
            launched.push_back(program);
            return true;
        };
    }

    // The same directory is given to every server and every PosixDde, so clients and servers
    // compute the same socket paths.
    ScratchDirectory dir;
    Received received;
    std::vector<std::string> launched;
};

TEST_F(DdeTest, ServerReceivesTheExactExecuteText) {
    auto server = serve("SUMATRA", "control", received.handler());
    PosixDde dde(recordingLauncher(), dir.path());
    auto conversation = dde.createConversation();

    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    EXPECT_TRUE(conversation->openLink());
    EXPECT_TRUE(conversation->execute(kForwardSearch));
    // An empty text is still delivered as its own command (the "" entry below), not dropped.
    EXPECT_TRUE(conversation->execute(""));
    conversation->closeLink();

    EXPECT_THAT(received.commands(), ElementsAre(kForwardSearch, ""));
    EXPECT_TRUE(launched.empty());
}

TEST_F(DdeTest, ServiceAndTopicAreComparedWithoutCase) {
    auto server = serve("Acroview", "Control", received.handler());
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();

    ASSERT_TRUE(conversation->connect("ACROVIEW", "control"));
    EXPECT_TRUE(conversation->execute("[DocOpen(/w/a.pdf)][DocClose(/w/a.pdf)]"));
    EXPECT_THAT(received.commands(), ElementsAre("[DocOpen(/w/a.pdf)][DocClose(/w/a.pdf)]"));
}

TEST_F(DdeTest, RefusedCommandReportsFailure) {
    auto server = serve("SUMATRA", "control", received.handler(false));
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();

    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    EXPECT_FALSE(conversation->execute(kForwardSearch));
}

TEST_F(DdeTest, ConnectStartsTheServiceApplicationWhenNobodyAnswers) {
    std::unique_ptr<DdeServer> started;
    // This launcher starts the server itself, so the retry after launching finds it; launched then
    // holds exactly the path given to setServiceApplication.
    DdeLauncher launcher = [&](const std::string& program) {
        launched.push_back(program);
        started = serve("SUMATRA", "control", received.handler());
        return true;
    };
    auto conversation = PosixDde(launcher, dir.path()).createConversation();
    conversation->setServiceApplication("/opt/sumatra/sumatrapdf.exe");

    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    EXPECT_TRUE(conversation->execute(kForwardSearch));

    EXPECT_THAT(launched, ElementsAre("/opt/sumatra/sumatrapdf.exe"));
    EXPECT_THAT(received.commands(), ElementsAre(kForwardSearch));
}

// The window stays live while the started viewer gets ready: its messages are handled between
// the tries, and a server that starts serving meanwhile is connected to.
TEST_F(DdeTest, ConnectHandlesTheWindowsMessagesWhileItWaits) {
    std::unique_ptr<DdeServer> late;
    int pumped = 0;
    // The server appears only on the third pump, so connect has to keep trying. pumped ending at 3
    // shows it stops pumping once it has connected.
    DdePump pump = [&] {
        if (++pumped == 3) {
            late = serve("SUMATRA", "control", received.handler());
        }
    };
    // {} keeps the default timeouts.
    auto conversation = PosixDde(recordingLauncher(), dir.path(), {}, pump).createConversation();
    conversation->setServiceApplication("sumatrapdf.exe");

    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    EXPECT_EQ(pumped, 3);
    EXPECT_TRUE(conversation->execute(kForwardSearch));
    EXPECT_THAT(received.commands(), ElementsAre(kForwardSearch));
}

TEST_F(DdeTest, NoServerAndNoApplicationFailsAtOnce) {
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();
    auto begin = std::chrono::steady_clock::now();

    // No server and no service application set: connect neither launches nor waits. Without a
    // link, the later openLink and execute also fail.
    EXPECT_FALSE(conversation->connect("SUMATRA", "control"));

    // Well below the time connect would wait for a started application.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(conversation->openLink());
    EXPECT_FALSE(conversation->execute(kForwardSearch));
}

TEST_F(DdeTest, ApplicationThatNeverServesFailsAfterTheStartTime) {
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();
    conversation->setServiceApplication("sumatrapdf.exe");
    auto begin = std::chrono::steady_clock::now();

    EXPECT_FALSE(conversation->connect("SUMATRA", "control"));

    auto waited = std::chrono::steady_clock::now() - begin;
    // The wait is bounded on both sides: at least the default serverStart time, and less than 2s
    // beyond it.
    EXPECT_GE(waited, DdeTimeouts{}.serverStart);
    EXPECT_LT(waited, DdeTimeouts{}.serverStart + 2s);
    EXPECT_THAT(launched, ElementsAre("sumatrapdf.exe"));  // started once only
}

// A service application that is not one of this program's servers (a desktop PDF viewer found
// through the file association) is not started, and nothing is waited for.
TEST_F(DdeTest, ApplicationTheLauncherDeclinesFailsAtOnce) {
    // A launcher returning false tells connect nothing was started, so it fails without waiting
    // the start time.
    DdeLauncher declining = [&](const std::string& program) {
        launched.push_back(program);
        return false;
    };
    auto conversation = PosixDde(declining, dir.path()).createConversation();
    conversation->setServiceApplication("/usr/bin/zathura");
    auto begin = std::chrono::steady_clock::now();

    EXPECT_FALSE(conversation->connect("acroview", "control"));

    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
    EXPECT_THAT(launched, ElementsAre("/usr/bin/zathura"));  // asked once, started nothing
}

TEST_F(DdeTest, ConnectClosesTheEarlierLink) {
    Received other;
    auto acrobat = serve("Acroview", "Control", other.handler());
    auto sumatra = serve("SUMATRA", "control", received.handler());
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();

    // The second connect drops the first link, so the execute reaches only the second server and
    // `other` stays empty.
    ASSERT_TRUE(conversation->connect("Acroview", "Control"));
    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    EXPECT_TRUE(conversation->execute(kForwardSearch));

    EXPECT_TRUE(other.commands().empty());
    EXPECT_THAT(received.commands(), ElementsAre(kForwardSearch));
}

TEST_F(DdeTest, ServerGoneDuringTheConversationFailsTheExecute) {
    auto server = serve("SUMATRA", "control", received.handler());
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();
    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));

    // Destroys the server while the link is still open.
    server.reset();

    EXPECT_FALSE(conversation->execute(kForwardSearch));
    EXPECT_FALSE(conversation->openLink());
    // Fails at once, since no server answers and no service application was set to start.
    EXPECT_FALSE(conversation->connect("SUMATRA", "control"));
}

TEST_F(DdeTest, ServerThatNeverAnswersFailsTheExecuteAndEndsTheLink) {
    // Listens, so connecting works, but never takes the command.
    SocketFd silent = listenDdeSocket(ddeSocketPath(dir.path(), "SUMATRA", "control"));
    DdeTimeouts timeouts;
    // A short answer timeout keeps the test quick. After the execute times out, openLink failing
    // shows the link was ended.
    timeouts.answer = 200ms;
    auto conversation = PosixDde(recordingLauncher(), dir.path(), timeouts).createConversation();
    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));

    EXPECT_FALSE(conversation->execute(kForwardSearch));
    EXPECT_FALSE(conversation->openLink());
}

TEST_F(DdeTest, OneServerPerServiceAndTopic) {
    auto server = serve("SUMATRA", "control", received.handler());
    // A different case spelling maps to the same socket path, so the second server throws while
    // the first is running.
    EXPECT_THROW(DdeServer("sumatra", "CONTROL", received.handler(), dir.path()), Failure);
}

TEST_F(DdeTest, ServerReplacesASocketNobodyServes) {
    // What a crashed server leaves behind: the socket file without a listener.
    std::string path = ddeSocketPath(dir.path(), "SUMATRA", "control");
    {
        // bind without listen leaves a socket file. Closing the descriptor at the end of the block
        // leaves that file with no listener, which the new server must replace.
        SocketFd stale(socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(stale.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(path));

    auto server = serve("SUMATRA", "control", received.handler());
    auto conversation = PosixDde(recordingLauncher(), dir.path()).createConversation();
    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    EXPECT_TRUE(conversation->execute(kForwardSearch));
}

// A server whose queue of waiting clients is full takes no connection for a while, but it is
// there: its socket stays, and the second server does not start.
TEST_F(DdeTest, ServerWithAFullQueueKeepsItsSocket) {
    std::string path = ddeSocketPath(dir.path(), "SUMATRA", "control");
    SocketFd busy = listenDdeSocket(path);
    // A backlog of 0 makes the pending queue as short as the kernel allows. The loop then connects
    // until connectDdeSocket fails, and the cap of 1000 bounds it.
    ASSERT_EQ(listen(busy.get(), 0), 0);
    std::vector<SocketFd> waiting;
    while (waiting.size() < 1000) {
        SocketFd client = connectDdeSocket(path);
        if (!client) {
            break;
        }
        waiting.push_back(std::move(client));
    }
    ASSERT_FALSE(waiting.empty());
    // EAGAIN shows the loop stopped because the queue was full, not because the socket was
    // missing.
    ASSERT_EQ(errno, EAGAIN);
    ino_t before = inodeOf(path);
    ASSERT_NE(before, 0u);

    EXPECT_THROW(DdeServer("SUMATRA", "control", received.handler(), dir.path()), Failure);

    // The same inode shows the failed DdeServer neither removed nor recreated the busy server's
    // socket file.
    EXPECT_EQ(inodeOf(path), before);
    // Once the first server takes a waiting client, a new one reaches it again.
    ASSERT_TRUE(SocketFd(accept(busy.get(), nullptr, nullptr)));
    EXPECT_TRUE(connectDdeSocket(path));
}

TEST_F(DdeTest, StoppedServerRemovesItsSocket) {
    std::string path = ddeSocketPath(dir.path(), "SUMATRA", "control");
    // Starts and at once stops a server; its socket file must be gone afterwards.
    serve("SUMATRA", "control", received.handler()).reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DdeSocketPathTest, NamesStayInsideTheDirectoryAndApart) {
    // Service and topic are folded to one case.
    EXPECT_EQ(ddeSocketPath("/run/u/zv", "SUMATRA", "Control"),
              ddeSocketPath("/run/u/zv", "sumatra", "control"));
    // Dots and slashes are percent-encoded, so a name cannot climb out of the directory.
    EXPECT_EQ(ddeSocketPath("/run/u/zv", "../../etc", "pass/wd"),
              "/run/u/zv/dde.%2E%2E%2F%2E%2E%2Fetc.pass%2Fwd");
    // The dot between service and topic is escaped inside the names, so "a.b"+"c" and "a"+"b.c"
    // cannot give the same path.
    EXPECT_NE(ddeSocketPath("/run/u/zv", "a.b", "c"), ddeSocketPath("/run/u/zv", "a", "b.c"));
    // An empty result stands for "no usable path", given here for a name too long for a socket
    // path and for an empty directory.
    EXPECT_EQ(ddeSocketPath("/run/u/zv", std::string(200, 'x'), "control"), "");
    EXPECT_EQ(ddeSocketPath("", "SUMATRA", "control"), "");
}

}  // namespace
}  // namespace zv
