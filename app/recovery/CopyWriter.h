// Writes and removes this editor's recovery copy on a thread of its own, so that the window never
// waits for the disk. Jobs run one at a time, in the order they were given.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/recovery/RecoveryStore.h"

namespace zv {

class CopyWriter {
  public:
    // Called on the writer's thread after every write with the text's buffer, handed back for
    // the next copy, and what went wrong (empty when the copy was written); also after a buffer
    // was prepared.
    using Written = std::function<void(std::string text, std::string failure)>;

    CopyWriter(RecoveryStore& store, Written written);
    // Finishes every job given, then ends the thread.
    ~CopyWriter();
    CopyWriter(const CopyWriter&) = delete;
    CopyWriter& operator=(const CopyWriter&) = delete;

    // Writes the copy; once it is written, the claimed copies it replaces are removed (when it
    // cannot be written, they stay for later).
    void write(CopyHeader header, std::string text, std::vector<CopyClaim> replaced = {});
    // Removes this editor's copy and the claimed copies.
    void remove(std::vector<CopyClaim> discarded = {});
    // Makes a buffer for copies of `size` bytes, its memory touched once here rather than by the
    // window's thread at its first copy.
    void prepare(std::size_t size);

  private:
    enum class Task { Write, Remove, Prepare };
    struct Job {
        Task task = Task::Write;
        CopyHeader header;
        std::string text;
        std::vector<CopyClaim> claims;
        std::size_t bufferSize = 0;  // of the buffer to prepare
    };

    void give(Job job);
    void run();
    void perform(Job& job);

    RecoveryStore& store_;
    Written written_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace zv
