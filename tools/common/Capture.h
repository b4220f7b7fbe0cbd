// Running a helper program and reading what it prints, for stand-ins that act on the answer
// (kpsewhich, tlmgr, gdbus).
#pragma once

#include <string>
#include <vector>

namespace zv::tools {

struct Captured {
    int status = -1;     // exit status; -1 when the program could not be started
    std::string output;  // what it printed
};

// Where the helper's standard error goes: to ours, so its complaints reach the user, or into
// `Captured::output` with its standard output, for a stand-in that quotes them itself.
enum class CapturedErrors { Shown, WithOutput };

// Runs `arguments` (the program's path first) with no input and waits for its end.
Captured capture(const std::vector<std::string>& arguments,
                 CapturedErrors errors = CapturedErrors::Shown);

}  // namespace zv::tools
