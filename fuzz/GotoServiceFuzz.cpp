// The editor's --goto service: any bytes are a client's stream to a DDE server that answers as
// the editor's service does, taking each frame as a place to go to. Every whole frame up to the
// first oversized or cut-off one must be acknowledged, in order, with whether it is a well-formed
// place; a place read is written again and read back unchanged. The same bytes as the argument
// of `zuvevaraderi --goto` must give a place the command text carries unchanged.
#include <arpa/inet.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/goto/GotoMessage.h"
#include "fuzz/FuzzCheck.h"
#include "outside/posix/dde/DdeServer.h"

namespace {

using zv::fuzz::require;

// What the service does with a command: accepts it when it is a place, as the editor's does.
bool take(const std::string& command) {
    const std::optional<zv::GotoRequest> request = zv::parseGotoCommand(command);
    if (request) {
        require(zv::parseGotoCommand(zv::formatGotoCommand(*request)) == request,
                "a place read is written and read back unchanged");
    }
    return request.has_value();
}

// One server for the whole run, in a private folder of its own.
class Service {
  public:
    Service() {
        char folder[] = "/tmp/zv-goto-fuzz-XXXXXX";
        require(mkdtemp(folder) != nullptr, "a private folder can be made");
        folder_ = folder;
        server_ = std::make_unique<zv::DdeServer>(zv::kGotoService, zv::kGotoTopic, take, folder_);
        server_->start();
    }
    ~Service() {
        server_.reset();
        rmdir(folder_.c_str());
    }

    std::string path() const {
        return zv::ddeSocketPath(folder_, zv::kGotoService, zv::kGotoTopic);
    }

  private:
    std::string folder_;
    std::unique_ptr<zv::DdeServer> server_;
};

// The frames at the start of `stream`, up to the first that is cut off or too large.
std::vector<std::string_view> wholeFrames(std::string_view stream) {
    std::vector<std::string_view> frames;
    while (stream.size() >= zv::kDdeFrameHeader) {
        std::uint32_t length = 0;
        std::memcpy(&length, stream.data(), sizeof length);
        length = ntohl(length);
        stream.remove_prefix(zv::kDdeFrameHeader);
        if (length > zv::kDdeMaxFrame || length > stream.size()) {
            break;
        }
        frames.push_back(stream.substr(0, length));
        stream.remove_prefix(length);
    }
    return frames;
}

// Sends what the socket takes of `bytes` without waiting, ends the sending side and collects
// the acknowledgements until the server closes; answers the part sent.
std::string_view exchange(const Service& service, std::string_view bytes, std::vector<bool>& acks) {
    zv::SocketFd client = zv::connectDdeSocket(service.path());
    require(static_cast<bool>(client), "the service answers");
    const ssize_t sent = send(client.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(client.get(), SHUT_WR);
    const auto deadline = zv::DdeClock::now() + std::chrono::seconds(5);
    while (const std::optional<bool> ack = zv::receiveDdeAck(client.get(), deadline)) {
        acks.push_back(*ack);
    }
    return bytes.substr(0, sent > 0 ? static_cast<std::size_t>(sent) : 0);
}

void checkArgument(std::string_view argument) {
    if (argument.find('\0') != std::string_view::npos) {
        return;  // a command line cannot hold one
    }
    const std::optional<zv::GotoRequest> request =
        zv::parseGotoArgument(argument, "/home/user/docs");
    if (request) {
        require(request->line > 0, "a place's line is positive");
        require(zv::parseGotoCommand(zv::formatGotoCommand(*request)) == request,
                "the command text carries a place unchanged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Service service;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<bool> acks;
    std::vector<bool> expected;
    for (std::string_view frame : wholeFrames(exchange(service, bytes, acks))) {
        expected.push_back(zv::parseGotoCommand(frame).has_value());
    }
    require(acks == expected, "every whole frame is answered, in order, by whether it is a place");
    checkArgument(bytes);
    return 0;
}
