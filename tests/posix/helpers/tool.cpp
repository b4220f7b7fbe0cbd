// Stands in for a TeX tool. Appends what it was started with to the file named by ZV_TOOL_LOG:
//   name=<argv[0]>  pid=<id>  cwd=<directory>  stdin=<tty|null|other>  arg=<each argument>
// then, on request: ZV_TOOL_PROMPT (printed), ZV_TOOL_READ_LINE (reads one line, logged as
// input=<line>), ZV_TOOL_PRINT (printed), ZV_TOOL_STDERR (printed on standard error),
// ZV_TOOL_BYTES=N (N bytes 'a'..'z' repeated, byte 100 a zero byte), ZV_TOOL_SLEEP_MS,
// ZV_TOOL_EXIT (exit status), ZV_TOOL_AFTERWORD (printed 50 ms after the tool's end by a
// process it leaves behind, which ignores the hang-up of the terminal). "end" is logged last.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

const char* variable(const char* name) {
    return std::getenv(name);
}

std::string inputKind() {
    if (isatty(STDIN_FILENO)) {
        return "tty";
    }
    struct stat in {};
    struct stat null {};
    if (fstat(STDIN_FILENO, &in) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode) &&
        in.st_rdev == null.st_rdev) {
        return "null";
    }
    return "other";
}

void log(const std::string& line) {
    if (const char* path = variable("ZV_TOOL_LOG")) {
        std::ofstream(path, std::ios::app) << line << '\n';
    }
}

std::string bytes(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 100 ? '\0' : static_cast<char>('a' + i % 26);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string record = std::string("name=") + argv[0] + "\npid=" + std::to_string(getpid());
    record += "\ncwd=" + std::filesystem::current_path().string() + "\nstdin=" + inputKind();
    for (int i = 1; i < argc; ++i) {
        record += std::string("\narg=") + argv[i];
    }
    log(record);
    if (const char* prompt = variable("ZV_TOOL_PROMPT")) {
        std::cout << prompt << std::flush;
    }
    if (variable("ZV_TOOL_READ_LINE") != nullptr) {
        std::string line;
        std::getline(std::cin, line);
        log("input=" + line);
    }
    if (const char* text = variable("ZV_TOOL_PRINT")) {
        std::cout << text << std::flush;
    }
    if (const char* text = variable("ZV_TOOL_STDERR")) {
        std::cerr << text << std::flush;
    }
    if (const char* count = variable("ZV_TOOL_BYTES")) {
        std::cout << bytes(std::stoul(count)) << std::flush;
    }
    if (const char* ms = variable("ZV_TOOL_SLEEP_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(ms)));
    }
    log("end");
    const char* afterword = variable("ZV_TOOL_AFTERWORD");
    if (afterword != nullptr) {
        signal(SIGHUP, SIG_IGN);
    }
    if (afterword != nullptr && fork() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::cout << afterword << std::flush;
        return 0;
    }
    const char* status = variable("ZV_TOOL_EXIT");
    return status != nullptr ? std::atoi(status) : 0;
}
