// The command interpreter's parser: any bytes as the text after /c are parsed, never run. A line
// is either refused with a SyntaxError or gives a script, and then every loop variable must be
// filled in everywhere the loops would fill it in (a loop's root and patterns with the enclosing
// loops' files, its body with its own too) without a syntax error: the whole line is checked
// before anything of it runs. A new name of `ren` that is still bare once filled in gives, by its
// wildcards, a name that is bare too. Besides these properties, this finds crashes, leaks,
// undefined behaviour and runaway time or memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/FuzzCheck.h"
#include "outside/posix/interpreter/InterpreterParser.h"
#include "outside/posix/interpreter/InterpreterRenameMask.h"

namespace {

using namespace zv::posix;

// A file name as a loop hands it to its body, with blanks, quotes and what looks like variables.
const std::string kFoundFile = "/tmp/a b/\"x\"%~fI %J %~dJ.tex";

std::string fillIn(std::string_view text, const LoopValues& values) {
    try {
        return substituteVariables(text, values);
    } catch (const SyntaxError& error) {
        std::fprintf(stderr, "property failed: a parsed line refused when run: %s\n", error.what());
        std::abort();
    }
}

void checkNewName(const std::string& mask) {
    const auto isBare = [](std::string_view name) {
        return name.find_first_of("/\\") == std::string_view::npos;
    };
    if (isBare(mask)) {
        zv::fuzz::require(isBare(renamedByMask("figure 1.한글.png", mask)),
                          "a bare new name stays bare through its wildcards");
    }
}

void fillInScript(const Script& script, LoopValues values) {
    for (const Step& step : script) {
        if (const auto* action = std::get_if<Action>(&step)) {
            for (const std::string& argument : action->arguments) {
                fillIn(argument, values);
            }
            fillIn(action->output.value_or(""), values);
            if (action->kind == Action::Kind::Rename) {
                checkNewName(fillIn(action->arguments[1], values));
            }
            continue;
        }
        const ForLoop& loop = *std::get<std::shared_ptr<const ForLoop>>(step);
        fillIn(loop.root, values);
        for (const std::string& pattern : loop.patterns) {
            fillIn(pattern, values);
        }
        LoopValues inside = values;
        inside[static_cast<unsigned char>(loop.variable)] = &kFoundFile;
        fillInScript(loop.body, inside);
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
    fillInScript(script, LoopValues{});
    return 0;
}
