#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/core/save/SaveStore.h"

// The thread that puts saves on disk, so a save costs the frame only a snapshot of the model.
// Saves are written in the order they were asked for, one at a time: the snapshot to text in one
// buffer kept from save to save, the slot file written, flushed and renamed into place, and only
// then the last-slot preference moved to it (in memory; the preferences file follows later). A save waits in line behind the one before it; when
// too many wait (a disk far slower than the game), the next save waits on the frame instead of
// piling up snapshots.
//
// The thread touches nothing of the game: what it reports is picked up on the main thread.
class SaveFileWriter {
public:
    struct Job {
        int slot = 0;
        int counter = 0;
        std::string path;            // the slot file
        std::string preferenceKey;   // moved to `slot` once the file is in place
        SaveStore::Snapshot snapshot;
    };
    struct Result {
        int slot = 0;
        int counter = 0;
        bool written = false;
        std::string why;  // why the slot was not written
    };

    static constexpr std::size_t kMaxWaiting = 8;

    SaveFileWriter();
    ~SaveFileWriter();
    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;

    void Submit(Job job);
    // Returns once every submitted save has been written or has failed.
    void WaitIdle();
    // The outcomes since the last call, oldest first.
    std::vector<Result> TakeResults();
    // Saves submitted and not yet finished.
    std::size_t Pending() const;

private:
    void Run();
    void Write(Job& job, Result& result);

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job arrived, or stop
    std::condition_variable done_;  // a job finished
    std::deque<Job> queue_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stop_ = false;
    std::string buffer_;  // the one text buffer, reused save after save (writer thread only)
    std::thread thread_;
};
