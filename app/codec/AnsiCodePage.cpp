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

}  // namespace

void decodeAnsi(std::string_view bytes, const TextSink& sink) {
    UConverter* converter = codePage949();
    std::u16string piece(kTextPieceUnits, u'\0');
    const char* source = bytes.data();
    const char* const sourceLimit = source + bytes.size();
    UErrorCode status = U_ZERO_ERROR;
    do {
        char16_t* target = piece.data();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, piece.data() + piece.size(), &source, sourceLimit,
                       nullptr, true, &status);
        sink({piece.data(), static_cast<std::size_t>(target - piece.data())});
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    check(status, "Reading");
}

std::string encodeAnsi(std::u16string_view text) {
    UConverter* converter = codePage949();
    // Two bytes for each unit suffice: the code page's characters take one or two, and a
    // surrogate pair becomes a single '?'.
    std::string bytes(text.size() * 2, '\0');
    const char16_t* source = text.data();
    char* target = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, source + text.size(),
                     nullptr, true, &status);
    check(status, "Writing");
    bytes.resize(target - bytes.data());
    return bytes;
}

}  // namespace zv
