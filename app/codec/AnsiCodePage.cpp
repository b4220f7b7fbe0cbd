// The conversions go through ICU's "windows-949" table. The names "CP949" and "EUC-KR" would
// select IBM tables that map the extension differently.
//
// A converter carries state and must not be shared between threads, but opening one for every
// call costs more than converting a small file; so each thread keeps its own, reset before use.
#include "app/codec/AnsiCodePage.h"

#include <unicode/ucnv.h>

#include <memory>

#include "outside/Failure.h"

namespace zv {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw Failure(std::string(what) + " in code page 949 failed: " + u_errorName(status));
    }
}

ConverterPtr openCodePage949() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open("windows-949", &status));
    check(status, "Opening the converter");
    ucnv_setSubstString(converter.get(), u"?", 1, &status);
    check(status, "Setting the substitute");
    return converter;
}

UConverter* codePage949() {
    thread_local const ConverterPtr converter = openCodePage949();
    ucnv_reset(converter.get());
    return converter.get();
}

// Runs one ICU conversion call over all of `input`, growing `output` whenever it is full.
template <class In, class Out, class Convert>
void convertAll(std::basic_string_view<In> input, std::basic_string<Out>& output,
                Convert convert, const char* what) {
    const In* source = input.data();
    const In* const sourceLimit = source + input.size();
    std::size_t written = 0;
    while (true) {
        Out* target = output.data() + written;
        UErrorCode status = U_ZERO_ERROR;
        convert(&target, output.data() + output.size(), &source, sourceLimit, &status);
        written = target - output.data();
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            check(status, what);
            output.resize(written);
            return;
        }
        output.resize(output.size() * 2 + 16);
    }
}

}  // namespace

std::u16string decodeAnsi(std::string_view bytes) {
    UConverter* converter = codePage949();
    // A byte never yields more than one unit: the code page has no characters beyond 16 bits.
    std::u16string text(bytes.size(), u'\0');
    convertAll(bytes, text,
               [converter](char16_t** target, const char16_t* targetLimit, const char** source,
                           const char* sourceLimit, UErrorCode* status) {
                   ucnv_toUnicode(converter, target, targetLimit, source, sourceLimit, nullptr,
                                  true, status);
               },
               "Reading");
    return text;
}

std::string encodeAnsi(std::u16string_view text) {
    UConverter* converter = codePage949();
    std::string bytes(text.size() * 2, '\0');
    convertAll(text, bytes,
               [converter](char** target, const char* targetLimit, const char16_t** source,
                           const char16_t* sourceLimit, UErrorCode* status) {
                   ucnv_fromUnicode(converter, target, targetLimit, source, sourceLimit, nullptr,
                                    true, status);
               },
               "Writing");
    return bytes;
}

}  // namespace zv
