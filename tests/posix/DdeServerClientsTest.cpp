// How the DDE server copes with clients that are slow, silent or broken, and with running out of
// descriptors: no client holds up another, none is kept forever, and the server never spins.
#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestScratch.h"
#include "outside/posix/dde/DdeServer.h"
#include "outside/posix/dde/PosixDde.h"

namespace zv {
namespace {

using test::ScratchDirectory;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Far longer than anything here takes on a loaded machine.
constexpr auto kPatience = 10s;

std::string frameOf(const std::string& text) {
    std::uint32_t length = htonl(static_cast<std::uint32_t>(text.size()));
    return std::string(reinterpret_cast<const char*>(&length), sizeof length) + text;
}

bool sendAll(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// True when the server ends the connection before kPatience has passed.
bool serverEnds(int fd) {
    auto deadline = DdeClock::now() + kPatience;
    char byte = 0;
    while (DdeClock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 100) > 0) {
            ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno == ECONNRESET)) {
                return true;
            }
        }
    }
    return false;
}

class DdeServerClientsTest : public ::testing::Test {
  protected:
    void serve(std::chrono::milliseconds idleTime = 60s) {
        auto handler = [this](const std::string& command) {
            std::lock_guard lock(mutex_);
            commands_.push_back(command);
            return command != "refuse";
        };
        server_ = std::make_unique<DdeServer>("SUMATRA", "control", handler, dir_.path(), idleTime);
        server_->start();
    }

    SocketFd connectClient() {
        return connectDdeSocket(ddeSocketPath(dir_.path(), "SUMATRA", "control"));
    }

    std::vector<std::string> commands() {
        std::lock_guard lock(mutex_);
        return commands_;
    }

    static std::optional<bool> answer(int fd) {
        return receiveDdeAck(fd, DdeClock::now() + kPatience);
    }

    ScratchDirectory dir_;
    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::unique_ptr<DdeServer> server_;
};

// While one client has sent only the start of a frame, another is served; the first one then
// finishes its frame and is served too.
TEST_F(DdeServerClientsTest, AHalfSentFrameDoesNotHoldUpOtherClients) {
    serve();
    SocketFd slow = connectClient();
    ASSERT_TRUE(slow);
    ASSERT_TRUE(sendAll(slow.get(), frameOf("first")));
    ASSERT_EQ(answer(slow.get()), true);
    std::string second = frameOf("second");
    ASSERT_TRUE(sendAll(slow.get(), second.substr(0, 2)));

    auto other = PosixDde(nullptr, dir_.path()).createConversation();
    ASSERT_TRUE(other->connect("SUMATRA", "control"));
    EXPECT_TRUE(other->execute("other"));

    ASSERT_TRUE(sendAll(slow.get(), second.substr(2)));
    EXPECT_EQ(answer(slow.get()), true);
    EXPECT_THAT(commands(), ElementsAre("first", "other", "second"));
}

// However the bytes of the frames are cut into sends, every frame is answered, in order.
TEST_F(DdeServerClientsTest, FramesAreAnsweredHoweverTheyArrive) {
    const std::string bytes = frameOf("a") + frameOf("") + frameOf("refuse") + frameOf("[b(1,2)]");
    struct Case {
        const char* name;
        std::size_t piece;  // bytes per send
    };
    for (Case c :
         {Case{"all at once", bytes.size()}, Case{"byte by byte", 1}, Case{"in threes", 3}}) {
        SCOPED_TRACE(c.name);
        commands_.clear();
        serve();
        SocketFd client = connectClient();
        ASSERT_TRUE(client);
        for (std::size_t at = 0; at < bytes.size(); at += c.piece) {
            ASSERT_TRUE(sendAll(client.get(), bytes.substr(at, c.piece)));
        }
        EXPECT_EQ(answer(client.get()), true);
        EXPECT_EQ(answer(client.get()), true);
        EXPECT_EQ(answer(client.get()), false);
        EXPECT_EQ(answer(client.get()), true);
        EXPECT_THAT(commands(), ElementsAre("a", "", "refuse", "[b(1,2)]"));
        server_.reset();
    }
}

// A client that stops sending, wherever it stops, is dropped after the idle time.
TEST_F(DdeServerClientsTest, IdleClientsAreDropped) {
    const std::string frame = frameOf("[ForwardSearch(\"a.pdf\",\"a.tex\",1,0,0,1)]");
    struct Case {
        const char* name;
        std::string sent;
    };
    serve(200ms);
    for (const Case& c : {Case{"nothing", ""}, Case{"half a length", frame.substr(0, 2)},
                          Case{"a length", frame.substr(0, 4)},
                          Case{"most of a frame", frame.substr(0, frame.size() - 1)},
                          Case{"a whole frame", frame}}) {
        SCOPED_TRACE(c.name);
        SocketFd client = connectClient();
        ASSERT_TRUE(client);
        ASSERT_TRUE(sendAll(client.get(), c.sent));
        EXPECT_TRUE(serverEnds(client.get()));
    }
}

// The idle time counts from the last command, not from the connection.
TEST_F(DdeServerClientsTest, ClientThatKeepsTalkingIsKept) {
    serve(1s);
    auto conversation = PosixDde(nullptr, dir_.path()).createConversation();
    ASSERT_TRUE(conversation->connect("SUMATRA", "control"));
    for (int i = 0; i < 15; ++i) {
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(conversation->execute("tick")) << i;
    }
}

TEST_F(DdeServerClientsTest, OversizedFrameEndsTheConnection) {
    serve();
    SocketFd client = connectClient();
    ASSERT_TRUE(client);
    std::uint32_t length = htonl(kDdeMaxFrame + 1);
    ASSERT_TRUE(sendAll(client.get(), std::string(reinterpret_cast<const char*>(&length), 4)));
    EXPECT_TRUE(serverEnds(client.get()));
    EXPECT_TRUE(commands().empty());
}

// Run in a child process: a server that has no descriptor left for a waiting client waits for
// one to be freed, without spinning, and then serves the client. Answers the exit code.
int serveWithoutDescriptors(const std::string& directory) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 64;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        std::cerr << "cannot lower the descriptor limit\n";
        return 3;
    }
    DdeServer server(
        "SUMATRA", "control", [](const std::string&) { return true; }, directory);
    server.start();
    SocketFd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    std::vector<SocketFd> fillers;
    for (SocketFd fd(open("/dev/null", O_RDONLY | O_CLOEXEC)); fd;
         fd = SocketFd(open("/dev/null", O_RDONLY | O_CLOEXEC))) {
        fillers.push_back(std::move(fd));
    }
    std::string path = ddeSocketPath(directory, "SUMATRA", "control");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::cerr << "cannot connect\n";
        return 3;
    }

    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(1s);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    auto used = std::chrono::seconds(after.tv_sec - before.tv_sec) +
                std::chrono::nanoseconds(after.tv_nsec - before.tv_nsec);
    // A spinning server burns most of that second; a waiting one next to nothing.
    if (used > 100ms) {
        std::cerr << "the server used "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(used).count()
                  << " ms of processor time in one second without descriptors\n";
        return 1;
    }

    fillers.clear();
    auto deadline = DdeClock::now() + kPatience;
    if (!sendDdeFrame(client.get(), "after", deadline) ||
        receiveDdeAck(client.get(), deadline) != true) {
        std::cerr << "the waiting client was not served once descriptors were free\n";
        return 2;
    }
    return 0;
}

TEST(DdeServerDescriptorsTest, OutOfDescriptorsTheServerWaitsInsteadOfSpinning) {
    ScratchDirectory dir;
    EXPECT_EXIT(std::_Exit(serveWithoutDescriptors(dir.path())), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zv
