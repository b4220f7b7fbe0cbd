// The parsed form of a command line of the built-in command interpreter: commands joined by '&',
// each a built-in command or a program, optionally with its output redirected by '>'; a
// `for /r` loop takes the rest of the line as its body.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zv::posix {

// A command line the interpreter does not understand; nothing of it is run.
class SyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Action {
    enum class Kind { Copy, Rename, Delete, Dir, Pause, Program };
    Kind kind = Kind::Program;
    std::vector<std::string> arguments;  // the file names of a built-in; argv of a program
    bool overwrite = false;              // copy /y
    std::optional<std::string> output;   // the file named after '>'
};

struct ForLoop;
using Step = std::variant<Action, std::shared_ptr<const ForLoop>>;
using Script = std::vector<Step>;

// for /r ROOT %V in (PATTERNS) do BODY
struct ForLoop {
    std::string root;
    char variable = 'I';
    std::vector<std::string> patterns;
    Script body;
};

}  // namespace zv::posix
