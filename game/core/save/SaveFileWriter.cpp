#include "game/core/save/SaveFileWriter.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"

SaveFileWriter::SaveFileWriter() {
    buffer_.reserve(512 * 1024);
    thread_ = std::thread([this] { Run(); });
}

SaveFileWriter::~SaveFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // the thread finishes what is queued first: quitting loses no save
}

void SaveFileWriter::Submit(Job job) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.size() < kMaxWaiting; });
    queue_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
}

void SaveFileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

std::vector<SaveFileWriter::Result> SaveFileWriter::TakeResults() {
    std::lock_guard lock(mutex_);
    std::vector<Result> out;
    out.swap(results_);
    return out;
}

std::size_t SaveFileWriter::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void SaveFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        Result result;
        Write(job, result);
        job.snapshot.tables.clear();
        lock.lock();
        results_.push_back(std::move(result));
        busy_ = false;
        done_.notify_all();
    }
}

void SaveFileWriter::Write(Job& job, Result& result) {
    result.slot = job.slot;
    result.counter = job.counter;
    job.snapshot.WriteText(buffer_);
    // The slot first: a crash or a full disk before the preference moves leaves the preference on
    // a slot that still holds its complete save.
    result.written = engine::Storage::WriteFileAtomicQuiet(job.path, buffer_, &result.why);
    if (!result.written) return;
    // The preference only breaks ties between slots that have no counter, so it goes to the file
    // with the next preference write or when the game stops or loses focus, not with every save.
    engine::PlayerPrefs::SetIntDeferred(job.preferenceKey, job.slot);
}
