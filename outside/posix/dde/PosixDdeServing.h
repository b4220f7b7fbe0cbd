// The serving side of DDE on Linux: a DdeServer on the local socket of the service and topic.
#pragma once

#include <string>

#include "outside/DdeServing.h"
#include "outside/posix/dde/DdeSocket.h"

namespace zv {

class PosixDdeServing : public DdeServing {
  public:
    // `directory` holds the sockets.
    explicit PosixDdeServing(std::string directory = ddeRuntimeDirectory());

    std::unique_ptr<DdeService> serve(const std::string& service, const std::string& topic,
                                      Handler handler) override;

  private:
    std::string directory_;
};

}  // namespace zv
