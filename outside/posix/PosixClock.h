// The clock port on Linux: the local time of day and a plain sleep.
#pragma once

#include "outside/Platform.h"

namespace zv {

class PosixClock : public Clock {
  public:
    LocalTime now() const override;
    void sleep(std::chrono::milliseconds duration) override;
};

}  // namespace zv
