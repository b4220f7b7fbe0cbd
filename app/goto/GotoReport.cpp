/*
 * Prints only when ZUVEVARADERI_GOTO_REPORT is set, and flushes at once so that a watching process
 * sees each line without delay.
 */
#include "app/goto/GotoReport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zv {

void reportGotoWhenAsked(int caretLine) {
    if (std::getenv("ZUVEVARADERI_GOTO_REPORT") == nullptr) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(
        stderr, "goto %d %lld\n", caretLine,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stderr);
}

}  // namespace zv
