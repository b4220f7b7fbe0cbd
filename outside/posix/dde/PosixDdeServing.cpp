/*
 * Serves a (service, topic) pair by building and starting a DdeServer on that pair's socket in the
 * configured directory.
 */
#include "outside/posix/dde/PosixDdeServing.h"

#include "outside/Failure.h"
#include "outside/posix/dde/DdeServer.h"

namespace zv {

PosixDdeServing::PosixDdeServing(std::string directory) : directory_(std::move(directory)) {}

std::unique_ptr<DdeService> PosixDdeServing::serve(const std::string& service,
                                                   const std::string& topic, Handler handler) {
    try {
        auto server = std::make_unique<DdeServer>(service, topic, std::move(handler), directory_);
        server->start();
        return server;
    } catch (const Failure&) {
        return nullptr;
    }
}

}  // namespace zv
