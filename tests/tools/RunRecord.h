// The record a test's stand-in program writes of each run: its name, the process that holds
// it, its folder, PATH and arguments, one "key=value" a line, appended to $ZV_RECORD_LOG.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zv::test {

inline std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

// The whole record in one write, so records of runs at the same time do not interleave.
inline void recordRun(const std::string& name, pid_t holder, int argc, char** argv) {
    std::string record = "name=" + name + "\nholder=" + std::to_string(holder);
    record += "\ncwd=" + std::filesystem::current_path().string() + "\npath=" + variable("PATH");
    for (int i = 1; i < argc; ++i) {
        record += std::string("\narg=") + argv[i];
    }
    record += "\n";
    const int fd = open(variable("ZV_RECORD_LOG").c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd >= 0) {
        (void)!write(fd, record.data(), record.size());
        close(fd);
    }
}

}  // namespace zv::test
