#include "app/codec/BlockWriter.h"

namespace zv {

void BlockWriter::put(std::string_view run) {
    const auto room = static_cast<std::size_t>(buffer_.data() + kBlockBytes - next_);
    if (run.size() >= room) {
        flush();
        if (run.size() >= kBlockBytes) {
            result_.append(run);
            return;
        }
    }
    std::memcpy(next_, run.data(), run.size());
    next_ += run.size();
}

void BlockWriter::flush() {
    result_.append(buffer_.data(), next_);
    next_ = buffer_.data();
}

}  // namespace zv
