// The serving side of DDE: the editor answers its own service (`--goto`) while it runs. The session
// only ever talks as a client (Platform.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zv {

// Answers its service and topic for as long as it exists.
class DdeService {
  public:
    virtual ~DdeService() = default;
};

class DdeServing {
  public:
    // Takes one execute text, on a thread of the serving side; answers whether it was accepted.
    // An exception it throws counts as a refusal.
    using Handler = std::function<bool(const std::string& command)>;

    virtual ~DdeServing() = default;
    // Serves `service` and `topic` from now on; nullptr when another server already answers them
    // or none can be set up.
    virtual std::unique_ptr<DdeService> serve(const std::string& service, const std::string& topic,
                                              Handler handler) = 0;
};

}  // namespace zv
