// The options the program answers by itself, before any window or display is needed.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct CommandLine {
    // Set when the program ends at once: 0 after --help or --version, 2 for a wrong option.
    std::optional<int> exitStatus;
    // The arguments that are not options, in their order ("--" itself left out).
    std::vector<std::string> files;
};

// Reads the command line, the program's name first. Every argument that starts with "-" before a
// "--" is an option: --help and --version are answered on `out`; `--goto` is taken as the first
// argument only, with the argument after it as its place, left to the --goto command to check;
// any other option is refused with a message on `err`. A file whose name starts with "-" is
// named after "--", or as ./-name.
CommandLine readCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err);

}  // namespace zv
