// The program the desktop opens a document with, found the freedesktop.org way: xdg-mime names
// the document's type and the desktop entry of its default application, whose Exec key names
// the program. Each query is given a bounded time, so a missing or stuck xdg-mime never hangs the
// editor.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "outside/posix/ProgramSearch.h"

namespace zv::posix {

// Full path of the program (or its name as the entry gives it, when it is not on PATH); empty
// when there is no association or xdg-mime is not available.
std::string associatedProgram(const std::string& file, const ProgramSearch& search,
                              std::chrono::milliseconds timeout);

// Runs `arguments` (the program's path first) hidden with no input and answers what it wrote
// on its standard output, when it ends with status 0 within `timeout`; otherwise nullopt (a
// process still running then is killed).
std::optional<std::string> queryOutput(const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds timeout);

}  // namespace zv::posix
