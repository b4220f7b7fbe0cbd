/*
 * Splits a Windows-style command line into a program name and arguments. programToken reads the
 * first token, where backslashes are plain. splitCommandLine then calls readArgument from the
 * token's end, skipping blanks and tabs between arguments.
 */
#include "outside/posix/CommandLine.h"

namespace zv::posix {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return i;
}

// Reads one argument starting at `i` (not at a blank); returns the index after it.
std::size_t readArgument(std::string_view text, std::size_t i, std::string& out) {
    bool quoted = false;
    // Each branch consumes at least one character, and the caller starts at a non-blank, so
    // splitCommandLine's loop always advances.
    while (i < text.size() && (quoted || !isBlank(text[i]))) {
        if (text[i] == '\\') {
            std::size_t run = 0;
            while (i < text.size() && text[i] == '\\') {
                ++run;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                out.append(run / 2, '\\');
                // An odd run makes the quote literal and consumes it. An even run leaves the quote
                // for the next pass, which toggles quoting. Three backslashes and a quote give one
                // backslash and a quote; four give two backslashes and a delimiter.
                if (run % 2 == 1) {
                    out += '"';
                    ++i;
                }
            } else {
                out.append(run, '\\');
            }
        } else if (text[i] == '"') {
            // Only inside a quoted part does a doubled quote give a literal quote. A lone ""
            // toggles on and then off, yielding an empty argument.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                out += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            out += text[i++];
        }
    }
    return i;
}

}  // namespace

ProgramToken programToken(std::string_view commandLine) {
    ProgramToken token;
    bool quoted = false;
    std::size_t i = skipBlanks(commandLine, 0);
    for (; i < commandLine.size() && (quoted || !isBlank(commandLine[i])); ++i) {
        if (commandLine[i] == '"') {
            quoted = !quoted;
        } else {
            token.name += commandLine[i];
        }
    }
    token.end = i;
    return token;
}

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    // An empty or blank-only line gives no arguments rather than an empty program name.
    if (skipBlanks(commandLine, 0) == commandLine.size()) {
        return args;
    }
    ProgramToken program = programToken(commandLine);
    args.push_back(std::move(program.name));
    std::size_t i = skipBlanks(commandLine, program.end);
    while (i < commandLine.size()) {
        std::string arg;
        i = skipBlanks(commandLine, readArgument(commandLine, i, arg));
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace zv::posix
