#include "tools/evince-sync/EvinceCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "outside/posix/Spawn.h"
#include "tools/evince-sync/DbusText.h"

namespace zv::evincesync {

namespace {

std::vector<std::string> methodCall(const std::string& gdbus, const std::string& destination,
                                    const std::string& object, const std::string& method) {
    return {gdbus,           "call", "--session", "--dest", destination,
            "--object-path", object, "--method",  method};
}

}  // namespace

Answer call(const std::vector<std::string>& arguments) {
    Answer answer;
    int ends[2];
    if (arguments.empty() || pipe2(ends, O_CLOEXEC) != 0) {
        return answer;
    }
    zv::posix::SpawnRequest request;
    request.program = arguments.front();
    request.arguments = arguments;
    request.output = zv::posix::StreamSource::descriptorOf(ends[1]);
    request.errors = zv::posix::StreamSource::descriptorOf(ends[1]);
    request.newSession = false;
    const zv::posix::Spawned spawned = zv::posix::spawnProcess(request);
    close(ends[1]);
    char buffer[4096];
    ssize_t got = 0;
    while (spawned.pid >= 0 && (got = read(ends[0], buffer, sizeof buffer)) != 0) {
        if (got > 0) {
            answer.text.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(ends[0]);
    if (spawned.pid >= 0) {
        answer.status = zv::posix::waitForExit(spawned.pid);
    }
    return answer;
}

std::vector<std::string> findDocumentCall(const std::string& gdbus, const std::string& pdf) {
    std::vector<std::string> arguments =
        methodCall(gdbus, "org.gnome.evince.Daemon", "/org/gnome/evince/Daemon",
                   "org.gnome.evince.Daemon.FindDocument");
    arguments.push_back(variantString(fileUri(pdf)));
    arguments.push_back("true");
    return arguments;
}

std::vector<std::string> syncViewCall(const std::string& gdbus, const std::string& owner,
                                      const std::string& source, std::int32_t line,
                                      std::int32_t column) {
    std::vector<std::string> arguments =
        methodCall(gdbus, owner, "/org/gnome/evince/Window/0", "org.gnome.evince.Window.SyncView");
    arguments.push_back(variantString(source));
    arguments.push_back("(" + std::to_string(line) + ", " + std::to_string(column) + ")");
    arguments.push_back("uint32 0");
    return arguments;
}

}  // namespace zv::evincesync
