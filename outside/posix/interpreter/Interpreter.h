// The built-in command interpreter that stands in for the Windows `cmd` (the zv-cmd program).
// It runs `cmd /c LINE` (and `cmd /k LINE`, which here also ends after the line: there is no
// interactive prompt to stay in). The whole line is parsed before anything runs; a line it does
// not understand prints a message and runs nothing. It never hands anything to a shell.
#pragma once

#include <string>
#include <string_view>

#include "outside/posix/interpreter/InterpreterParser.h"
#include "outside/posix/interpreter/InterpreterSyntax.h"
#include "outside/posix/ProgramSearch.h"

namespace zv::posix {

class Interpreter {
  public:
    explicit Interpreter(ProgramSearch search) : search_(std::move(search)) {}

    // Runs the steps in order and answers the exit status of the last one.
    int run(const Script& script);

  private:
    int runStep(const Step& step);
    int runAction(const Action& action);
    int runLoop(const ForLoop& loop);
    int runProgram(const std::vector<std::string>& arguments, int output);

    ProgramSearch search_;
    LoopValues loopValues_{};
};

// The text after the program name: "/c LINE" or "/k LINE". Answers the exit status.
int interpret(std::string_view commandText);

// The zv-cmd program: its arguments joined by blanks are the text after the program name.
int interpreterMain(int argc, char** argv);

}  // namespace zv::posix
