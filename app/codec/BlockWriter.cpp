#include "app/codec/BlockWriter.h"

namespace zv {

// A run that does not fit into the buffer's room: what the buffer holds goes first, and a run
// of a block or more goes straight to the result.
void BlockWriter::putLong(std::string_view run) {
    flush();
    if (run.size() >= kBlockBytes) {
        result_.append(run);
    } else {
        std::memcpy(next_, run.data(), run.size());
        next_ += run.size();
    }
}

void BlockWriter::flush() {
    result_.append(buffer_.data(), next_);
    next_ = buffer_.data();
}

}  // namespace zv
