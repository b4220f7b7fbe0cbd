// Code page 949 (Korean Windows: EUC-KR with its extension) to and from 16-bit text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/codec/TextSink.h"

struct UConverter;

namespace zv {

struct ConverterCloser {
    void operator()(UConverter* converter) const;
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Hands `bytes` decoded to `sink`. Bytes that do not form a character of the code page become
// U+FFFD (U+001A for a single unassigned byte), as the converter substitutes them.
void decodeAnsi(std::string_view bytes, const TextSink& sink);

// Encodes text handed over piece by piece. Every character the code page lacks, a whole
// surrogate pair or a lone surrogate included, becomes one '?'.
class AnsiWriter {
  public:
    // `expectedBytes` reserves room for the result, a hint only.
    explicit AnsiWriter(std::size_t expectedBytes);

    void write(std::u16string_view text);
    // The bytes of all text written; a pair left open by the last piece becomes a '?'.
    std::string finish();

  private:
    void convert(std::u16string_view text, bool flush);
    void makeRoom(std::size_t room);

    ConverterPtr converter_;
    std::string bytes_;
    std::size_t used_ = 0;
};

}  // namespace zv
