/*
 * Turns a cmd line into a Script. parseScript splits the line at unquoted '&' into commands, and
 * parseAction makes each one an Action. This goes on until a command starts with "for"; parseLoop
 * then reads it together with the rest of the line as its body. Operators, switches and internal
 * commands outside the supported forms throw SyntaxError while parsing. While a loop body is
 * parsed, its letter is bound in the scope, so substituteVariables can reject unsupported %~
 * modifiers before anything runs. The same function later substitutes the real files at run time.
 */
#include "outside/posix/interpreter/InterpreterParser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "outside/Text.h"
#include "outside/posix/CommandLine.h"

namespace zv::posix {

namespace {

// The Windows interpreter's other internal commands: refused rather than run as programs.
constexpr auto kUnsupportedInternals = std::to_array<std::string_view>(
    {"assoc",    "break", "call",   "cd",    "chdir", "cls", "color",  "date",   "echo",
     "endlocal", "exit",  "ftype",  "goto",  "if",    "md",  "mkdir",  "mklink", "move",
     "path",     "popd",  "prompt", "pushd", "rd",    "rem", "rmdir",  "set",    "setlocal",
     "shift",    "start", "time",   "title", "type",  "ver", "verify", "vol"});

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The files of a line's loops are not known while it is parsed: each variable in scope stands for
// this while the texts are checked for modifiers that are not supported.
const std::string kAnyFile;

// The substituted text is discarded; only a SyntaxError for an unsupported modifier matters here.
void checkVariables(const std::string& text, const LoopValues& scope) {
    substituteVariables(text, scope);
}

// Reads the text word by word the way the interpreter's own commands do: blanks separate words
// outside double quotes, and the quotes are removed.
class Cursor {
  public:
    explicit Cursor(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}

    std::size_t position() const { return pos_; }
    void moveTo(std::size_t pos) { pos_ = pos; }
    // atEnd and peek skip blanks first, so calling them moves the cursor past blanks.
    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }

    // The next word; it also ends at an unquoted character of `stops`.
    std::string word(std::string_view stops = {}) {
        skipBlanks();
        std::string out;
        bool quoted = false;
        // Quotes toggle and are dropped: `"a b"c` gives `a bc`. With stops "(", the word `in(`
        // ends before the '('.
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (isBlank(c) || stops.find(c) != std::string_view::npos)) {
                break;
            } else {
                out += c;
            }
        }
        return out;
    }

  private:
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_;
};

std::vector<std::string> words(std::string_view text, std::string_view stops = {}) {
    std::vector<std::string> out;
    Cursor cursor(text);
    while (!cursor.atEnd()) {
        // A stop character between words is skipped as a separator: "*.pdf,*.txt" with ",;" gives
        // two words. Inside quotes it stays part of the word.
        if (stops.find(cursor.peek()) != std::string_view::npos) {
            cursor.moveTo(cursor.position() + 1);
            continue;
        }
        out.push_back(cursor.word(stops));
    }
    return out;
}

// Index of the '&' that ends the command starting at `from`, or npos at the line's end.
std::size_t commandEnd(std::string_view line, std::size_t from) {
    // Quoted text hides '&', '|' and '<'. Only the text up to the first '&' is checked here; later
    // commands are checked by later calls.
    bool quoted = false;
    for (std::size_t i = from; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '&') {
            if (i + 1 < line.size() && line[i + 1] == '&') {
                throw SyntaxError("'&&' is not supported; use '&'");
            }
            return i;
        } else if (c == '|') {
            throw SyntaxError("'|' (pipe) is not supported");
        } else if (c == '<') {
            throw SyntaxError("'<' (input redirection) is not supported");
        }
    }
    if (quoted) {
        throw SyntaxError("a double quote is not closed");
    }
    return std::string_view::npos;
}

struct Redirected {
    std::string command;
    std::optional<std::string> output;
};

bool endsWithHandleNumber(const std::string& text) {
    const std::size_t n = text.size();
    // True for "prog 2" or "2" and false for "prog2", so only a lone digit word just before '>'
    // counts as a handle.
    return n >= 1 && std::isdigit(static_cast<unsigned char>(text[n - 1])) &&
           (n == 1 || isBlank(text[n - 2]));
}

// Takes the "> target" out of one command's text.
Redirected takeRedirection(std::string_view segment) {
    Redirected result;
    bool quoted = false;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '>') {
            if (result.output) {
                throw SyntaxError("only one '>' redirection per command is supported");
            }
            if (i + 1 < segment.size() && segment[i + 1] == '>') {
                throw SyntaxError("'>>' (appending) is not supported");
            }
            if (endsWithHandleNumber(result.command)) {
                throw SyntaxError("redirecting a numbered handle (such as '2>') is not supported");
            }
            // The target is read as one word that also stops at a second '>'. The next pass of the
            // loop then finds that '>' and refuses it.
            Cursor cursor(segment, i + 1);
            std::string target = cursor.word(">");
            if (target.empty()) {
                throw SyntaxError("'>' must be followed by a file name");
            }
            result.output = std::move(target);
            // A blank stands in for "> target" so the words on either side stay apart: `prog a>out
            // b` becomes the command "prog a  b" with the output "out".
            result.command += ' ';
            // Set one short of the target's end because the loop's ++i steps past it.
            i = cursor.position() - 1;
            continue;
        }
        result.command += c;
    }
    return result;
}

bool isSwitch(const std::string& word) {
    // "/y" and "/-y" are switches. "/1", "/ab" and any word of four or more characters, such as
    // "/tmp", are not, so they stay names; a two-character path such as "/a" is taken as a switch.
    if (word.size() < 2 || word.size() > 3 || word[0] != '/') {
        return false;
    }
    const std::string_view letter = std::string_view(word).substr(word.size() == 3 ? 2 : 1);
    return (word.size() == 2 || word[1] == '-') &&
           std::isalpha(static_cast<unsigned char>(letter[0]));
}

std::string syntaxHelp(std::string_view command, std::string_view form) {
    return "'" + std::string(command) + "' is understood only as: " + std::string(form);
}

// The file names after a built-in command. A switch is refused, but /y when `sawOverwrite` is
// given (copy), which is then set.
std::vector<std::string> names(const std::vector<std::string>& commandWords, std::string_view form,
                               bool* sawOverwrite = nullptr) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < commandWords.size(); ++i) {
        const std::string& word = commandWords[i];
        if (isSwitch(word)) {
            // For copy, "/y" is accepted in any position and sets overwrite. Every other switch
            // throws with the command's form.
            if (sawOverwrite == nullptr || !equalsNoCase(word, "/y")) {
                throw SyntaxError(syntaxHelp(commandWords[0], form));
            }
            *sawOverwrite = true;
        } else {
            out.push_back(word);
        }
    }
    return out;
}

Action builtin(Action::Kind kind, const std::vector<std::string>& commandWords,
               std::string_view form, std::size_t fewest, std::size_t most) {
    Action action;
    action.kind = kind;
    action.arguments =
        names(commandWords, form, kind == Action::Kind::Copy ? &action.overwrite : nullptr);
    // Examples: dir takes 0 or 1 names, pause none, del at least one.
    if (action.arguments.size() < fewest || action.arguments.size() > most) {
        throw SyntaxError(syntaxHelp(commandWords[0], form));
    }
    return action;
}

Action parseAction(std::string_view segment, const LoopValues& scope) {
    Redirected redirected = takeRedirection(segment);
    const std::vector<std::string> commandWords = words(redirected.command);
    if (commandWords.empty()) {
        throw SyntaxError("a command is missing");
    }
    const std::string name = lowerAscii(commandWords[0]);
    Action action;
    if (name == "copy") {
        action = builtin(Action::Kind::Copy, commandWords, "copy [/y] SOURCE TARGET", 2, 2);
    } else if (name == "ren" || name == "rename") {
        action = builtin(Action::Kind::Rename, commandWords, "ren FILE NEWNAME", 2, 2);
        // A slash or backslash is refused here. renameFile checks again after substitution.
        if (action.arguments[1].find_first_of("/\\") != std::string::npos) {
            throw SyntaxError("the new name of 'ren' must be a bare file name");
        }
    } else if (name == "del" || name == "erase") {
        action = builtin(Action::Kind::Delete, commandWords, "del FILE...", 1, SIZE_MAX);
    } else if (name == "dir") {
        action = builtin(Action::Kind::Dir, commandWords, "dir [NAME]", 0, 1);
    } else if (name == "pause") {
        action = builtin(Action::Kind::Pause, commandWords, "pause", 0, 0);
    } else if (std::find(kUnsupportedInternals.begin(), kUnsupportedInternals.end(), name) !=
               kUnsupportedInternals.end()) {
        throw SyntaxError("the internal command '" + commandWords[0] + "' is not supported");
    } else {
        // A program's arguments are split by splitCommandLine from the text with '>' removed, not
        // by the word rules of the built-ins.
        action.arguments = splitCommandLine(redirected.command);
    }
    action.output = std::move(redirected.output);
    // Each text is checked against the loops in scope, so an unsupported %~ modifier fails at
    // parse time.
    for (const std::string& text : action.arguments) {
        checkVariables(text, scope);
    }
    if (action.output) {
        checkVariables(*action.output, scope);
    }
    return action;
}

char loopVariable(const std::string& word) {
    // Only '%' followed by one letter is accepted, such as "%I"; "%%I" and "%1" throw.
    if (word.size() != 2 || word[0] != '%' || !std::isalpha(static_cast<unsigned char>(word[1]))) {
        throw SyntaxError("'for /r' needs a loop variable such as %I, not '" + word + "'");
    }
    return word[1];
}

std::vector<std::string> loopPatterns(std::string_view line, Cursor& cursor) {
    if (cursor.peek() != '(') {
        throw SyntaxError("'for /r' needs its file patterns in parentheses after 'in'");
    }
    const std::size_t open = cursor.position();
    bool quoted = false;
    std::size_t close = open + 1;
    // A ')' inside double quotes does not close the list.
    for (; close < line.size() && (quoted || line[close] != ')'); ++close) {
        quoted = line[close] == '"' ? !quoted : quoted;
    }
    if (close >= line.size()) {
        throw SyntaxError("the file patterns of 'for /r' lack their closing parenthesis");
    }
    cursor.moveTo(close + 1);
    // Patterns are separated by blanks, commas or semicolons.
    std::vector<std::string> patterns = words(line.substr(open + 1, close - open - 1), ",;");
    if (patterns.empty()) {
        throw SyntaxError("'for /r' needs at least one file pattern");
    }
    return patterns;
}

Script parseScript(std::string_view line, LoopValues& scope);

// The directory and patterns are read in the enclosing loops' scope, the body in this loop's too.
std::shared_ptr<const ForLoop> parseLoop(std::string_view line, LoopValues& scope) {
    auto loop = std::make_shared<ForLoop>();
    Cursor cursor(line);
    cursor.word();  // "for"
    if (!equalsNoCase(cursor.word(), "/r")) {
        throw SyntaxError("only the form 'for /r DIR %I in (PATTERNS) do COMMAND' is supported");
    }
    std::string next = cursor.word();
    // A word that does not start with '%' is the root, with its backslashes turned into slashes.
    // Without one, the root stays empty.
    if (next.empty() || next[0] != '%') {
        loop->root = replaceAll(next, "\\", "/");
        next = cursor.word();
    }
    loop->variable = loopVariable(next);
    if (!equalsNoCase(cursor.word("("), "in")) {
        throw SyntaxError("'for /r' expects 'in' after its loop variable");
    }
    loop->patterns = loopPatterns(line, cursor);
    // The root and patterns are checked before this loop's letter is bound, so they see only the
    // enclosing loops.
    checkVariables(loop->root, scope);
    for (const std::string& pattern : loop->patterns) {
        checkVariables(pattern, scope);
    }
    if (!equalsNoCase(cursor.word(), "do")) {
        throw SyntaxError("'for /r' expects 'do' after its file patterns");
    }
    if (cursor.atEnd()) {
        throw SyntaxError("'do' must be followed by a command");
    }
    // The letter is bound for the body only and the outer binding is restored afterwards, matching
    // how runLoop binds it at run time.
    const std::string*& bound = scope[static_cast<unsigned char>(loop->variable)];
    const std::string* const hidden = bound;
    bound = &kAnyFile;
    // The body is everything after "do", so an '&' there separates commands of the body, run once
    // per file.
    loop->body = parseScript(line.substr(cursor.position()), scope);
    bound = hidden;
    return loop;
}

// Reads no further than the command's end, so that a line of many commands is read once.
bool startsLoop(std::string_view line, std::size_t from) {
    Cursor cursor(line, from);
    // Matched without regard to case, so "FOR" also starts a loop.
    return equalsNoCase(cursor.word("&"), "for");
}

Script parseScript(std::string_view line, LoopValues& scope) {
    Script script;
    std::size_t from = 0;
    for (;;) {
        Cursor cursor(line, from);
        if (cursor.atEnd()) {
            // An empty line, or text that ends in '&', throws here.
            throw SyntaxError(script.empty() ? "a command is missing"
                                             : "'&' must be followed by a command");
        }
        // A loop takes the rest of the line, so nothing after it becomes a further step of this
        // script.
        if (startsLoop(line, from)) {
            script.emplace_back(parseLoop(line.substr(cursor.position()), scope));
            return script;
        }
        const std::size_t end = commandEnd(line, from);
        // When end is npos, substr takes the rest of the line.
        script.emplace_back(parseAction(line.substr(from, end - from), scope));
        if (end == std::string_view::npos) {
            return script;
        }
        from = end + 1;
    }
}

bool isModifier(char c) {
    // The letters allowed between "%~" and the variable letter; afterwards only "f" is accepted.
    return std::string_view("fdpnxsatz").find(c) != std::string_view::npos;
}

}  // namespace

Script parseCommandLine(std::string_view line) {
    // At the top level, every letter is unbound.
    LoopValues scope{};
    return parseScript(line, scope);
}

std::string substituteVariables(std::string_view text, const LoopValues& values) {
    const auto bound = [&](std::size_t at) -> const std::string* {
        const auto letter = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
        // Letters beyond the size of `values`, and the end of the text, count as unbound.
        return letter < values.size() ? values[letter] : nullptr;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
        } else if (const std::string* value = bound(i + 1)) {
            out += *value;
            ++i;
        } else if (text[i + 1] == '~') {
            std::size_t j = i + 2;
            // Modifier letters are read until a bound letter: "%~fI" gives modifiers "f" and the
            // value of I, and "%~dpI" throws. A bound letter that is also a modifier, such as a
            // loop variable f, ends the run at once, so "%~fI" with f bound gives f's value
            // followed by "I".
            while (j < text.size() && bound(j) == nullptr && isModifier(text[j])) {
                ++j;
            }
            const std::string* found = bound(j);
            // With no bound letter after the modifiers, the '%' is copied and the rest is read as
            // plain text.
            if (found == nullptr) {
                out += text[i];
                continue;
            }
            const std::string_view modifiers = text.substr(i + 2, j - i - 2);
            if (!modifiers.empty() && modifiers != "f") {
                const std::string variable(1, text[j]);
                throw SyntaxError("only %~f" + variable + " is supported, not %~" +
                                  std::string(modifiers) + variable);
            }
            out += *found;
            i = j;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace zv::posix
