/*
 * Compiles a search pattern with PCRE2 in UTF mode, either as a literal or as a regular expression
 * that uses Unicode properties, and finds non-empty matches in a byte range of a UTF-8 text. The
 * constructor compiles the pattern and tries JIT compilation; when JIT succeeds, it attaches a
 * match context with its own growable JIT stack. Compiled owns these PCRE2 objects and frees them
 * together. find loops over pcre2_match and restarts one character further on after a match that
 * is empty, reversed by \K, or not a whole word. The helpers step through UTF-8 using lead and
 * continuation bytes.
 */
#include "app/search/PatternMatcher.h"

// This must be defined before pcre2.h so that the unsuffixed PCRE2 names map to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string>

namespace zv {
namespace {

// PCRE2's JIT stack starts small and may grow this far before a match gives up.
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackLimit = 4 * 1024 * 1024;

std::string pcre2Message(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    // A negative length means the code is unknown or the message did not fit, so the numeric code
    // is reported instead.
    if (length < 0) {
        return "PCRE2 error " + std::to_string(code);
    }
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

UChar32 codePointAt(std::string_view text, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
    // Only up to four bytes are read, and fewer at the text's end, so a cut-off sequence decodes
    // to U+FFFD without reading past the text.
    const int32_t length = static_cast<int32_t>(std::min<std::size_t>(4, text.size() - offset));
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    return c;
}

std::size_t characterLength(std::string_view text, std::size_t offset) {
    std::size_t next = offset + 1;
    // The loop steps over at most three continuation bytes (10xxxxxx) after the lead byte. A lead
    // byte with two continuation bytes gives 3, and a stray continuation byte counts as 1.
    while (next < text.size() && next < offset + 4 &&
           (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
        ++next;
    }
    return next - offset;
}

// PCRE2 gives a place in a pattern in bytes; the user who typed the pattern counts characters.
std::size_t charactersBefore(std::string_view text, std::size_t offset) {
    // Only bytes that start a character are counted. For 'a', a two-byte character and 'b', offset
    // 4 gives 3.
    const std::string_view before = text.substr(0, offset);
    return static_cast<std::size_t>(std::ranges::count_if(
        before, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::size_t previousCharacter(std::string_view text, std::size_t offset) {
    // offset must be above 0. The loop walks back over continuation bytes at most three bytes,
    // which is one character's worth.
    std::size_t start = offset - 1;
    while (start > 0 && offset - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return start;
}

}  // namespace

bool isWordCharacterAt(std::string_view text, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    // ASCII is decided without ICU: letters, digits and underscore count as word characters.
    if (byte < 0x80) {
        return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
               (byte >= '0' && byte <= '9') || byte == '_';
    }
    const UChar32 c = codePointAt(text, offset);
    // Only letters, decimal digits and marks count. An invalid sequence decodes to U+FFFD, which
    // is none of these.
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_ND_MASK | U_GC_M_MASK)) != 0;
}

bool isWholeWord(std::string_view text, std::size_t begin, std::size_t end) {
    // The text's start and end count as boundaries. Otherwise, the character before begin and the
    // one at end must not be word characters.
    const bool startsWord = begin == 0 || !isWordCharacterAt(text, previousCharacter(text, begin));
    const bool endsWord = end >= text.size() || !isWordCharacterAt(text, end);
    return startsWord && endsWord;
}

struct PatternMatcher::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;

    ~Compiled() {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

PatternMatcher::PatternMatcher(std::string_view pattern, SearchEngine engine, bool matchCase,
                               bool wholeWord)
    : engine_(engine), wholeWord_(wholeWord), compiled_(std::make_unique<Compiled>()) {
    // Invalid UTF-8 in the text never matches and never needs a check of the subject, which
    // would cost the subject's length at every call.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    // UCP makes \w, \d, \b and the POSIX classes use Unicode properties.
    if (engine == SearchEngine::Regex) {
        // \C, which matches one byte of a character, is refused: every match begins and ends
        // between characters.
        options |= PCRE2_UCP | PCRE2_CASELESS | PCRE2_NEVER_BACKSLASH_C;
    } else {
        options |= PCRE2_LITERAL;
        if (!matchCase) {
            options |= PCRE2_CASELESS;
        }
        // When this is set, find() answers nothing without calling PCRE2.
        matchesNothing_ = pattern.find('\n') != std::string_view::npos;
    }
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    options, &error, &errorOffset, nullptr);
    if (compiled_->code == nullptr) {
        // PCRE2 reports the error offset in bytes, so it is turned into a count of characters.
        throw SearchError(pcre2Message(error) + " at offset " +
                          std::to_string(charactersBefore(pattern, errorOffset)));
    }
    // A JIT failure is not an error. The context then stays null and pcre2_match interprets the
    // pattern with default settings.
    if (pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE) == 0) {
        compiled_->context = pcre2_match_context_create(nullptr);
        compiled_->jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackLimit, nullptr);
        pcre2_jit_stack_assign(compiled_->context, nullptr, compiled_->jitStack);
    }
    // The block is sized from the pattern's capture count and is reused by every call to find.
    compiled_->matchData = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
}

PatternMatcher::~PatternMatcher() = default;

std::optional<MatchSpan> PatternMatcher::find(std::string_view text, std::size_t subjectBegin,
                                              std::size_t subjectEnd, std::size_t from) const {
    if (matchesNothing_) {
        return std::nullopt;
    }
    // The subject is a slice of the text, so the offsets PCRE2 reports are relative to
    // subjectBegin and are shifted back below.
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data() + subjectBegin);
    const std::size_t length = subjectEnd - subjectBegin;
    std::size_t start = from - subjectBegin;
    while (start <= length) {
        // PCRE2_NOTEMPTY rejects an empty match at any position, so a* finds only runs of at least
        // one character.
        const int rc = pcre2_match(compiled_->code, subject, length, start, PCRE2_NOTEMPTY,
                                   compiled_->matchData, compiled_->context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            return std::nullopt;
        }
        if (rc < 0) {
            throw SearchError(pcre2Message(rc));
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(compiled_->matchData);
        // \K can put the reported start after the end; such a match selects nothing sensible.
        const std::size_t begin = std::min(ovector[0], ovector[1]) + subjectBegin;
        const std::size_t end = ovector[1] + subjectBegin;
        if (begin < end && (!wholeWord_ || isWholeWord(text, begin, end))) {
            return MatchSpan{begin, end};
        }
        // Not a whole word (or nothing to select): try again one character further on.
        const std::size_t at = std::max(begin, subjectBegin + start);
        // At the subject's end there is no character left to step over.
        if (at >= subjectEnd) {
            return std::nullopt;
        }
        start = at + characterLength(text, at) - subjectBegin;
    }
    return std::nullopt;
}

}  // namespace zv
