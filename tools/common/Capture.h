// Running a helper program and reading what it prints, for stand-ins that act on the answer
// (kpsewhich, tlmgr). Its standard error stays ours, so its complaints reach the user.
#pragma once

#include <string>
#include <vector>

namespace zv::tools {

struct Captured {
    int status = -1;     // exit status; -1 when the program could not be started
    std::string output;  // its standard output
};

// Runs `arguments` (the program's path first) with no input and waits for its end.
Captured capture(const std::vector<std::string>& arguments);

}  // namespace zv::tools
