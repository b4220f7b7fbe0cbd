// The conversions go through ICU's "windows-949" table. The names "CP949" and "EUC-KR" would
// select IBM tables that map the extension differently.
//
// A converter carries the state of one conversion and must not be shared between threads or
// between conversions. One is opened and set up once, and every conversion works on its own
// clone of it, which costs far less than opening one.
#include "app/codec/AnsiCodePage.h"

#include <unicode/ucnv.h>

#include <algorithm>

#include "outside/Failure.h"

namespace zv {

namespace {

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw Failure(std::string(what) + " in code page 949 failed: " + u_errorName(status));
    }
}

// The converter that is cloned, never used itself; it lives as long as the program.
const UConverter* codePage949() {
    static const UConverter* const prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open("windows-949", &status);
        check(status, "Opening the converter");
        ucnv_setSubstString(converter, u"?", 1, &status);
        check(status, "Setting the substitute");
        return converter;
    }();
    return prototype;
}

ConverterPtr newConverter() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_clone(codePage949(), &status));
    check(status, "Cloning the converter");
    return converter;
}

}  // namespace

void ConverterCloser::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

void decodeAnsi(std::string_view bytes, const TextSink& sink) {
    const ConverterPtr converter = newConverter();
    std::u16string piece(kTextPieceUnits, u'\0');
    const char* source = bytes.data();
    const char* const sourceLimit = source + bytes.size();
    UErrorCode status = U_ZERO_ERROR;
    do {
        char16_t* target = piece.data();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, piece.data() + piece.size(), &source, sourceLimit,
                       nullptr, true, &status);
        sink({piece.data(), static_cast<std::size_t>(target - piece.data())});
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    check(status, "Reading");
}

AnsiWriter::AnsiWriter(std::size_t expectedBytes) : converter_(newConverter()) {
    bytes_.resize(expectedBytes);
}

void AnsiWriter::write(std::u16string_view text) {
    convert(text, false);
}

std::string AnsiWriter::finish() {
    convert({}, true);
    bytes_.resize(used_);
    return std::move(bytes_);
}

void AnsiWriter::convert(std::u16string_view text, bool flush) {
    const char16_t* source = text.data();
    const char16_t* const sourceLimit = source + text.size();
    UErrorCode status = U_ZERO_ERROR;
    do {
        // Two bytes for each unit suffice in this code page, so one round is the rule.
        makeRoom(2 * static_cast<std::size_t>(sourceLimit - source) + 16);
        char* target = bytes_.data() + used_;
        status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter_.get(), &target, bytes_.data() + bytes_.size(), &source,
                         sourceLimit, nullptr, flush, &status);
        used_ = target - bytes_.data();
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    check(status, "Writing");
}

void AnsiWriter::makeRoom(std::size_t room) {
    if (bytes_.size() - used_ < room) {
        bytes_.resize(std::max(2 * bytes_.size(), used_ + room));
    }
}

}  // namespace zv
