// Windows command lines: any bytes are split into arguments; then those arguments are quoted
// as a Windows program's caller quotes them, joined, and split again, which must give them back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "outside/posix/CommandLine.h"

namespace {

using zv::fuzz::require;

// The program name: quoted when it holds a blank. It never holds a double quote, and its
// backslashes are plain characters.
std::string quotedProgram(const std::string& name) {
    return name.empty() || name.find_first_of(" \t") != std::string::npos ? '"' + name + '"' : name;
}

// An argument as the C runtime reads it back: in double quotes when it is empty or holds a
// blank or a quote; inside them a quote is preceded by a backslash, and the backslashes before
// a quote, or before the closing one, are doubled.
std::string quotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
        return argument;
    }
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        out += c;
        backslashes = 0;
    }
    out.append(2 * backslashes, '\\');
    return out + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view commandLine(reinterpret_cast<const char*>(data), size);
    const zv::posix::ProgramToken program = zv::posix::programToken(commandLine);
    require(program.end <= commandLine.size(), "the program token lies within the line");
    const std::vector<std::string> arguments = zv::posix::splitCommandLine(commandLine);
    if (arguments.empty()) {
        return 0;
    }
    require(arguments.front() == program.name, "the first argument is the program token");
    require(arguments.front().find('"') == std::string::npos, "a program name holds no quote");
    std::string joined = quotedProgram(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        joined += ' ' + quotedArgument(arguments[i]);
    }
    require(zv::posix::splitCommandLine(joined) == arguments, "quoted arguments split back alike");
    return 0;
}
