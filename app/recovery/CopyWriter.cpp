/*
 * Runs one worker thread over a mutex-guarded queue of jobs. give() appends a job and wakes the
 * thread; run() takes jobs from the front and performs each with the lock released, so new jobs
 * can be given while one is on disk. Writes and prepares call the Written callback on the worker
 * thread; removes do not.
 */
#include "app/recovery/CopyWriter.h"

#include <exception>
#include <utility>

namespace zv {

CopyWriter::CopyWriter(RecoveryStore& store, Written written)
    : store_(store), written_(std::move(written)), thread_([this] { run(); }) {}

CopyWriter::~CopyWriter() {
    {
        const std::scoped_lock lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CopyWriter::write(CopyHeader header, std::string text, std::vector<CopyClaim> replaced) {
    give({Task::Write, std::move(header), std::move(text), std::move(replaced)});
}

void CopyWriter::remove(std::vector<CopyClaim> discarded) {
    give({Task::Remove, {}, {}, std::move(discarded)});
}

void CopyWriter::prepare(std::size_t size) {
    give({Task::Prepare, {}, {}, {}, size});
}

void CopyWriter::give(Job job) {
    {
        const std::scoped_lock lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CopyWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        // The thread returns only once the queue is empty, so jobs given before destruction still
        // run.
        if (jobs_.empty()) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        perform(job);
        lock.lock();
    }
}

void CopyWriter::perform(Job& job) {
    if (job.task == Task::Remove) {
        store_.removeOwn();
        for (CopyClaim& claim : job.claims) {
            claim.discard();
        }
        return;
    }
    if (job.task == Task::Prepare) {
        job.text.resize(job.bufferSize);
        written_(std::move(job.text), {});
        return;
    }
    std::string failure;
    try {
        // Claims are discarded only after a successful write; on failure they are destroyed with
        // the job, which only releases their locks.
        store_.write(job.header, job.text);
        for (CopyClaim& claim : job.claims) {
            claim.discard();
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    written_(std::move(job.text), std::move(failure));
}

}  // namespace zv
