// The command interpreter's parser: any bytes as the text after /c are parsed, never run. A line
// is either refused with a SyntaxError or gives a script; each loop's variable is then
// substituted in its body's arguments as the loop would, which again refuses or gives a text.
// What this finds are crashes, leaks, undefined behaviour and runaway time or memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "outside/posix/interpreter/InterpreterParser.h"

namespace {

using namespace zv::posix;

// A file name as a loop hands it to its body, with blanks, quotes and what looks like variables.
constexpr std::string_view kFoundFile = "/tmp/a b/\"x\"%~fI %J.tex";

void substitute(const std::string& text, char variable) {
    try {
        substituteVariable(text, variable, kFoundFile);
    } catch (const SyntaxError&) {
        // the loop refuses that modifier before anything runs
    }
}

// Substitutes `variable` in the arguments and output files of the commands in `body`, and each
// nested loop's own variable in its body.
void substituteIn(const Script& body, char variable) {
    for (const Step& step : body) {
        if (const auto* action = std::get_if<Action>(&step)) {
            for (const std::string& argument : action->arguments) {
                substitute(argument, variable);
            }
            substitute(action->output.value_or(""), variable);
            continue;
        }
        const ForLoop& loop = *std::get<std::shared_ptr<const ForLoop>>(step);
        substituteIn(loop.body, loop.variable);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    Script script;
    try {
        script = parseCommandLine(line);
    } catch (const SyntaxError&) {
        return 0;  // refused whole: nothing of it would run
    }
    for (const Step& step : script) {
        if (const auto* loop = std::get_if<std::shared_ptr<const ForLoop>>(&step)) {
            substituteIn((*loop)->body, (*loop)->variable);
        }
    }
    return 0;
}
