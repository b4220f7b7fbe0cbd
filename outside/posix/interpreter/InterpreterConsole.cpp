// The built-in commands that talk with the user on the terminal.
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "outside/posix/interpreter/InterpreterBuiltins.h"

namespace zv::posix {

namespace {

// One byte from the standard input; '\0' at its end.
char readByte() {
    char c = '\0';
    ssize_t n = 0;
    do {
        n = read(STDIN_FILENO, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 ? c : '\0';
}

}  // namespace

int pauseForKey(const Streams& streams) {
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        // One key, not echoed; set before the prompt shows, so a quick key is taken as well.
        termios oneKey = saved;
        oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        oneKey.c_cc[VMIN] = 1;
        oneKey.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &oneKey);
    }
    writeAll(streams.out, "Press any key to continue . . .");
    if (terminal) {
        readByte();
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    writeAll(streams.out, "\n");
    return 0;
}

bool askOverwrite(const std::string& target, const Streams& streams) {
    if (!isatty(STDIN_FILENO)) {
        return false;
    }
    writeAll(streams.out, "Overwrite " + target + "? (Yes/No/All): ");
    const char answer = static_cast<char>(std::tolower(static_cast<unsigned char>(readByte())));
    for (char c = answer; c != '\n' && c != '\0';) {
        c = readByte();
    }
    return answer == 'y' || answer == 'a';
}

}  // namespace zv::posix
