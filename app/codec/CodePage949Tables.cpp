// The tables come from ICU's "windows-949" converter; "CP949" and "EUC-KR" would select IBM
// tables that map the extension differently.
//
// The code page has no shift states, so what ICU's converter makes of a byte depends only on
// that byte and the next: either the two form one character, or the first stands alone and the
// converter starts afresh at the second. Decoding every two-byte sequence on its own therefore
// gives the converter's result for any file, but for one mend: an ASCII byte that the converter
// takes into the U+FFFD of a byte it does not pair with is kept.
//
// For the other direction the converter is told to stop at a character it lacks rather than
// substitute it: its substitution silently drops the default-ignorable ones (U+200B, U+FEFF and
// others) instead of writing the substitute. Those it passes over come back with no bytes.
#include "app/codec/CodePage949Tables.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/codec/Utf8Char.h"
#include "outside/Failure.h"

namespace zv {

namespace {

using ConverterPtr = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw Failure(std::string(what) + " for code page 949 failed: " + u_errorName(status));
    }
}

ConverterPtr openCodePage949() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open("windows-949", &status), &ucnv_close);
    check(status, "Opening the converter");
    return converter;
}

// `bytes` decoded from the converter's initial state, to their end.
std::u16string decode(UConverter* converter, std::string_view bytes) {
    char16_t units[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, std::size(units), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    check(status, "Decoding");
    return {units, static_cast<std::size_t>(length)};
}

// The first character of `units`, taking `bytes` file bytes.
CodePageChar firstChar(std::u16string_view units, std::uint8_t bytes) {
    CodePageChar entry{};
    std::size_t i = 0;
    UChar32 code = 0;
    U16_NEXT(units.data(), i, units.size(), code);
    entry.length = static_cast<std::uint8_t>(writeUtf8(static_cast<char32_t>(code), entry.utf8));
    entry.bytes = bytes;
    return entry;
}

// Whether the two bytes decoded to `units` are one character. ICU turns a byte that pairs with
// no ASCII byte, and the ASCII byte after it, into one U+FFFD; that byte stands alone, and the
// ASCII byte is a character of its own, as other decoders of the code page have it.
bool formsOneChar(std::u16string_view units, unsigned next) {
    if (u_countChar32(units.data(), static_cast<int32_t>(units.size())) != 1) {
        return false;
    }
    return next >= 0x80 || units != u"\uFFFD";
}

std::unique_ptr<const CodePage949Decoding> buildDecoding() {
    const ConverterPtr converter = openCodePage949();
    auto table = std::make_unique<CodePage949Decoding>();
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned next = 0; next <= 0xFF; ++next) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(next)};
            const std::u16string units = decode(converter.get(), {pair, 2});
            table->pairs[lead - 0x80][next] = firstChar(units, formsOneChar(units, next) ? 2 : 1);
        }
        const char alone = static_cast<char>(lead);
        table->last[lead - 0x80] = firstChar(decode(converter.get(), {&alone, 1}), 1);
    }
    return table;
}

// How `code` is written, '?' when the converter has nothing for it.
std::uint16_t encode(UConverter* converter, char16_t code) {
    char bytes[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, bytes, std::size(bytes), &code, 1, &status);
    const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (U_FAILURE(status) || length == 0 || length > 2) {
        return '?';
    }
    return length == 1 ? byte(0) : static_cast<std::uint16_t>(byte(0) << 8 | byte(1));
}

std::unique_ptr<const CodePage949Encoding> buildEncoding() {
    const ConverterPtr converter = openCodePage949();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    check(status, "Setting up the converter");
    auto table = std::make_unique<CodePage949Encoding>();
    for (std::size_t code = 0; code < table->size(); ++code) {
        const bool surrogate = U_IS_SURROGATE(code);
        (*table)[code] = surrogate ? '?' : encode(converter.get(), static_cast<char16_t>(code));
    }
    return table;
}

}  // namespace

const CodePage949Decoding& codePage949Decoding() {
    static const std::unique_ptr<const CodePage949Decoding> table = buildDecoding();
    return *table;
}

const CodePage949Encoding& codePage949Encoding() {
    static const std::unique_ptr<const CodePage949Encoding> table = buildEncoding();
    return *table;
}

}  // namespace zv
