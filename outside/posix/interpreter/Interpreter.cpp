/*
 * Runs a cmd-style command line. interpret checks for the /c or /k switch, parses the rest into a
 * Script of actions and for /r loops, and Interpreter walks its steps in order. While a loop body
 * runs, the loop's letter is bound in loopValues_, and each action's arguments and '>' target get
 * the bound files substituted just before it runs. Built-in commands go to the functions of
 * InterpreterBuiltins.h. Any other command is looked up with ProgramSearch and spawned, and its
 * exit status is awaited.
 */
#include "outside/posix/interpreter/Interpreter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "outside/Text.h"
#include "outside/posix/interpreter/InterpreterBuiltins.h"
#include "outside/posix/interpreter/InterpreterParser.h"
#include "outside/posix/interpreter/InterpreterWalk.h"
#include "outside/posix/Spawn.h"

namespace zv::posix {

namespace {

// The action with the files of the enclosing loops put in for their variables.
Action withLoopFiles(Action action, const LoopValues& values) {
    for (std::string& argument : action.arguments) {
        argument = substituteVariables(argument, values);
    }
    if (action.output) {
        action.output = substituteVariables(*action.output, values);
    }
    return action;
}

// The text after "/c" or "/k"; throws SyntaxError for any other switch.
std::string_view lineAfterSwitch(std::string_view text) {
    // Leading blanks and control characters are skipped. The switch is then matched without regard
    // to case and must end at a blank, a tab or the end of the text: "/C dir" passes, "/cdir"
    // throws.
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') {
        ++start;
    }
    const std::string_view rest = text.substr(start);
    const bool known = rest.size() >= 2 && (equalsNoCase(rest.substr(0, 2), "/c") ||
                                            equalsNoCase(rest.substr(0, 2), "/k"));
    if (!known || (rest.size() > 2 && rest[2] != ' ' && rest[2] != '\t')) {
        throw SyntaxError("only 'cmd /c COMMANDS' and 'cmd /k COMMANDS' are supported");
    }
    // The returned text keeps the blank that follows the switch.
    return rest.substr(2);
}

}  // namespace

int Interpreter::run(const Script& script) {
    // An empty script answers 0.
    int status = 0;
    for (const Step& step : script) {
        status = runStep(step);
    }
    return status;
}

int Interpreter::runStep(const Step& step) {
    if (const auto* action = std::get_if<Action>(&step)) {
        // Substitution works on a copy at run time, because the loop's files are known only then.
        return runAction(withLoopFiles(*action, loopValues_));
    }
    return runLoop(*std::get<std::shared_ptr<const ForLoop>>(step));
}

int Interpreter::runAction(const Action& action) {
    Streams streams;
    if (action.output) {
        // The target is opened before the command runs, so a target that cannot be opened prints
        // its message, answers 1 and skips the command.
        streams.out = openOutput(*action.output, streams);
        if (streams.out < 0) {
            return 1;
        }
    }
    int status = 0;
    switch (action.kind) {
        case Action::Kind::Copy:
            // The parser has already checked the argument counts, so these indexes are within
            // range.
            status = copyFile(action.arguments[0], action.arguments[1], action.overwrite, streams);
            break;
        case Action::Kind::Rename:
            status = renameFile(action.arguments[0], action.arguments[1], streams);
            break;
        case Action::Kind::Delete:
            status = deleteFiles(action.arguments, streams);
            break;
        case Action::Kind::Dir:
            status = listDirectory(action.arguments, streams);
            break;
        case Action::Kind::Pause:
            status = pauseForKey(streams);
            break;
        case Action::Kind::Program:
            status = runProgram(action.arguments, streams.out);
            break;
    }
    // Only a descriptor opened here for '>' is closed; the inherited standard output stays open.
    if (action.output) {
        close(streams.out);
    }
    return status;
}

// The body is run as parsed, once per file, with the loop's variable standing for the file.
int Interpreter::runLoop(const ForLoop& loop) {
    std::vector<std::string> patterns;
    for (const std::string& pattern : loop.patterns) {
        patterns.push_back(substituteVariables(pattern, loopValues_));
    }
    const std::vector<std::string> files =
        loopFiles(substituteVariables(loop.root, loopValues_), patterns);
    // A reference to the slot for the loop's letter. Its earlier binding is saved and restored, so
    // a nested loop with the same letter hides the outer file only inside its own body.
    const std::string*& value = loopValues_[static_cast<unsigned char>(loop.variable)];
    const std::string* const hidden = value;
    int status = 0;
    // With no matching files the body never runs and the loop answers 0.
    for (const std::string& file : files) {
        // The pointer points into `files`, which lives until the loop returns.
        value = &file;
        status = run(loop.body);
    }
    value = hidden;
    return status;
}

int Interpreter::runProgram(const std::vector<std::string>& arguments, int output) {
    const FoundProgram found = search_.find(arguments[0], {});
    // An empty path means the program was not found; EACCES from the search gets the access
    // message instead.
    if (found.path.empty()) {
        writeAll(STDERR_FILENO,
                 found.error == EACCES
                     ? "Access is denied: " + arguments[0] + "\n"
                     : "'" + arguments[0] +
                           "' is not recognized as an internal or external command,\n"
                           "operable program or batch file.\n");
        return 1;
    }
    SpawnRequest request;
    request.program = found.path;
    request.arguments = arguments;
    request.input = StreamSource::inherit();
    // Standard output is inherited unless '>' redirected it, in which case the opened descriptor
    // is passed on.
    request.output =
        output == STDOUT_FILENO ? StreamSource::inherit() : StreamSource::descriptorOf(output);
    request.errors = StreamSource::inherit();
    request.newSession = false;
    const Spawned spawned = spawnProcess(request);
    if (spawned.pid < 0) {
        writeAll(STDERR_FILENO, arguments[0] + ": " + std::string(strerror(spawned.error)) + "\n");
        return 1;
    }
    return waitForExit(spawned.pid);
}

int interpret(std::string_view commandText) {
    try {
        const std::string_view line = lineAfterSwitch(commandText);
        // A line of nothing but blanks answers 0 without being parsed.
        if (trimmed(line).empty()) {
            return 0;
        }
        Interpreter interpreter(ProgramSearch(ownProgramDirectory(), pathVariable()));
        // The whole line is parsed before the first step runs, so a SyntaxError from parsing runs
        // nothing.
        return interpreter.run(parseCommandLine(line));
    } catch (const SyntaxError& error) {
        writeAll(STDERR_FILENO,
                 "The syntax of the command is incorrect: " + std::string(error.what()) + "\n");
        return 1;
    }
}

int interpreterMain(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        // The arguments "/c", "dir" and "x" give "/c dir x".
        text += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    return interpret(text);
}

}  // namespace zv::posix
