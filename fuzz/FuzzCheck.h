// What a fuzz target does when a property of its parser fails: it names the property and aborts,
// so that libFuzzer keeps the input as a crash and the run fails.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zv::fuzz {

inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", property);
        std::abort();
    }
}

}  // namespace zv::fuzz
