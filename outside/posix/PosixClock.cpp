/*
 * The local hour and minute via localtime_r, and a sleep that blocks the calling thread.
 */
#include "outside/posix/PosixClock.h"

#include <ctime>
#include <thread>

namespace zv {

LocalTime PosixClock::now() const {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_hour, local.tm_min};
}

void PosixClock::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace zv
