// The built-in commands of the command interpreter. Each answers its exit status (0 for success)
// and writes its messages as the Windows interpreter words them.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "outside/posix/WriteAll.h"

namespace zv::posix {

struct Streams {
    int out = STDOUT_FILENO;
    int err = STDERR_FILENO;
};

// copy [/y] SOURCE TARGET: TARGET may be a directory. Without /y an existing target is replaced
// only when the user agrees on the terminal; with no terminal it is kept.
int copyFile(const std::string& source, const std::string& target, bool overwrite,
             const Streams& streams);
// The file named after '>': an existing file is emptied, a missing one created; a symbolic link
// that leads to no file is refused, and so is a file name whose part before its last '\', read
// as folders, names none. Answers the open descriptor, or -1 after the message.
int openOutput(const std::string& name, const Streams& streams);
// ren FILE NEWNAME: NEWNAME is a bare name in FILE's directory (a path is refused), built from
// FILE's name when it holds wildcards (InterpreterRenameMask.h); an existing file is never
// replaced.
int renameFile(const std::string& file, const std::string& newName, const Streams& streams);
// del FILE...: files only, no wildcards.
int deleteFiles(const std::vector<std::string>& names, const Streams& streams);
// dir [NAME]: the current directory, a directory, or one file.
int listDirectory(const std::vector<std::string>& names, const Streams& streams);

// Prints "Press any key to continue . . ." and, when the standard input is a terminal, waits
// for one key.
int pauseForKey(const Streams& streams);
// Asks whether to replace `target`; false without a terminal.
bool askOverwrite(const std::string& target, const Streams& streams);

}  // namespace zv::posix
