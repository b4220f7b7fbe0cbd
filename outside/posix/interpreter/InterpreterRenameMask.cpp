/*
 * renamedByMask reads the mask left to right, and each mask element both adds to the result and
 * moves a NameCursor through the old name, so the name is consumed in step with the mask. The
 * cursor stops at a '.' for single-character steps, so '?' and plain characters cannot run from
 * the name's stem into its extension. Only an explicit '.' in the mask moves past a dot, and a '*'
 * can reach past one by its search.
 */
#include "outside/posix/interpreter/InterpreterRenameMask.h"

namespace zv::posix {

namespace {

// The bytes of the UTF-8 character at `at`: its lead byte and the continuation bytes after it,
// so that no character of a Korean name is cut.
std::size_t characterLength(std::string_view text, std::size_t at) {
    // A lead byte and at most three continuation bytes: "가" is a lead byte followed by two bytes
    // of the form 10xxxxxx, giving 3. The count also stops at the text's end.
    std::size_t length = 1;
    while (length < 4 && at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

// Walks the name while the mask is read.
class NameCursor {
  public:
    explicit NameCursor(std::string_view name) : name_(name) {}

    // Being false at a '.' makes nextCharacter return an empty view without moving, so a '?' or
    // plain mask character meets the dot and does not use it up.
    bool atCharacter() const { return at_ < name_.size() && name_[at_] != '.'; }
    std::string_view nextCharacter() {
        const std::size_t length = atCharacter() ? characterLength(name_, at_) : 0;
        at_ += length;
        return name_.substr(at_ - length, length);
    }
    std::string_view rest() { return through(name_.size()); }
    // Up to and including the last `text` left; empty when there is none.
    std::string_view throughLast(std::string_view text) {
        // Only the unread part is searched. For name "a.b.c" and mask "*.", the last '.' is found
        // at 3, so "a.b." is taken.
        const std::size_t last = name_.substr(at_).rfind(text);
        return last == std::string_view::npos ? std::string_view{}
                                              : through(at_ + last + text.size());
    }
    void skipThroughDot() {
        const std::size_t dot = name_.find('.', at_);
        at_ = dot == std::string_view::npos ? name_.size() : dot + 1;
    }

  private:
    std::string_view through(std::size_t end) {
        const std::string_view taken = name_.substr(at_, end - at_);
        at_ = end;
        return taken;
    }

    std::string_view name_;
    std::size_t at_ = 0;
};

}  // namespace

bool hasWildcards(std::string_view mask) {
    return mask.find_first_of("*?") != std::string_view::npos;
}

std::string renamedByMask(std::string_view name, std::string_view mask) {
    NameCursor cursor(name);
    std::string out;
    for (std::size_t i = 0; i < mask.size();) {
        const char c = mask[i];
        if (c == '*') {
            const std::size_t next = i + 1;
            // A '*' followed by another wildcard, or by nothing, has no character to search for,
            // so it takes everything left.
            if (next >= mask.size() || mask[next] == '*' || mask[next] == '?') {
                out += cursor.rest();
                ++i;
                continue;
            }
            const std::string_view until = mask.substr(next, characterLength(mask, next));
            const std::string_view taken = cursor.throughLast(until);
            // When the character is absent, the whole rest and then the mask's character are put
            // in: name "abc", mask "*x" gives "abcx".
            out += taken.empty() ? std::string(cursor.rest()) + std::string(until)
                                 : std::string(taken);
            // The character after '*' is used here, so a '.' right after '*' never reaches the '.'
            // branch.
            i = next + until.size();
        } else if (c == '?') {
            out += cursor.nextCharacter();
            ++i;
        } else if (c == '.') {
            cursor.skipThroughDot();
            out += '.';
            ++i;
        } else {
            const std::size_t length = characterLength(mask, i);
            out += mask.substr(i, length);
            cursor.nextCharacter();
            i += length;
        }
    }
    // If the result is all dots and blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and
    // the result becomes empty. For "a.b." this removes the final dot, giving "a.b".
    out.erase(out.find_last_not_of(". ") + 1);
    return out;
}

}  // namespace zv::posix
