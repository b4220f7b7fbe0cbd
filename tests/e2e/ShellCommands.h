// What the end-to-end tests ask the machine's shell: whether a program is installed, and what a
// command prints.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace zv::test {

inline bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string commandOutput(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, n);
    }
    return output;
}

}  // namespace zv::test
