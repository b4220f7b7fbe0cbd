// Windows command lines: splitting one into arguments by the rules of the Microsoft C runtime
// (the rules a Windows program applies to the text it was started with).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv::posix {

// The first token, which names the program: up to the first blank or tab outside double
// quotes; the quotes are removed, backslashes are plain characters here.
struct ProgramToken {
    std::string name;
    std::size_t end = 0;  // index just after the token
};
ProgramToken programToken(std::string_view commandLine);

// The program token followed by the arguments. Arguments are separated by blanks and tabs; a
// double quote starts or ends a quoted part; inside a quoted part two double quotes give one;
// 2n backslashes before a double quote give n backslashes (the quote still delimits), 2n+1
// give n backslashes and a literal quote; other backslashes are literal; "" is an empty
// argument.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace zv::posix
