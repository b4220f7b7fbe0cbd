// File times in the packed DOS form: the date in the high 16 bits, the time in the low 16 bits
// at two-second resolution, both in local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace zv {

// -1 when the time lies outside the years 1980 to 2107 that the form can hold (Windows refuses
// such times the same way).
std::int32_t packDosTime(const std::tm& local);
std::int32_t dosTimeOf(std::time_t time);

}  // namespace zv
