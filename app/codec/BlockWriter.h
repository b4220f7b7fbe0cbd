// Building a large string out of many small pieces.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace zv {

// Gathers the pieces in a buffer that stays in the cache and appends it to the result a block
// at a time, so that the result, reserved once by the caller, is never zero-filled, and a piece
// costs a few plain stores. The caller flushes at the end.
class BlockWriter {
  public:
    static constexpr std::size_t kBlockBytes = 16 * 1024;

    explicit BlockWriter(std::string& result) : result_(result) {}
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Writes the first `length` of the four bytes at `bytes` (all four are read).
    void put(const void* bytes, std::size_t length) {
        std::memcpy(next_, bytes, 4);
        next_ += length;
        flushWhenFull();
    }

    void put(char byte) {
        *next_++ = byte;
        flushWhenFull();
    }

    void put(std::string_view run) {
        if (run.size() < room()) {
            std::memcpy(next_, run.data(), run.size());
            next_ += run.size();
        } else {
            putLong(run);
        }
    }

    // Appends what the buffer holds to the result.
    void flush();

  private:
    std::size_t room() const {
        return static_cast<std::size_t>(buffer_.data() + kBlockBytes - next_);
    }
    void putLong(std::string_view run);

    void flushWhenFull() {
        if (next_ >= buffer_.data() + kBlockBytes) {
            flush();
        }
    }

    std::string& result_;
    std::array<char, kBlockBytes + 4> buffer_;  // four to spare for a put() near the end
    char* next_ = buffer_.data();
};

}  // namespace zv
