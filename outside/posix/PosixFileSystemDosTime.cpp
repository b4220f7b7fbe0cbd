/*
 * Packs a local time into the 32-bit DOS form, or gives -1 when the time cannot be converted or
 * lies outside the form's years.
 */
#include "outside/posix/PosixFileSystemDosTime.h"

namespace zv {

namespace {
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
}  // namespace

std::int32_t packDosTime(const std::tm& local) {
    int year = local.tm_year + 1900;
    if (year < kFirstYear || year > kLastYear) {
        return -1;
    }
    auto date = static_cast<std::uint32_t>(((year - kFirstYear) << 9) | ((local.tm_mon + 1) << 5) |
                                           local.tm_mday);
    // Seconds are halved into five bits, so 15:30:07 packs as 15<<11 | 30<<5 | 3.
    auto time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                           (local.tm_sec / 2));
    // A year offset of 64 or more sets the sign bit, but -1 still cannot come out, since a month
    // field never holds 15.
    return static_cast<std::int32_t>((date << 16) | time);
}

std::int32_t dosTimeOf(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return -1;
    }
    return packDosTime(local);
}

}  // namespace zv
