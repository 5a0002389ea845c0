#pragma once

#include <future>
#include <utility>

#include "files/file_system.h"

namespace vemo {

/// Work that waits on the medium, done beside the thread that hands it over, so that the windows
/// go on taking keys meanwhile. One piece runs at a time, and nothing is lost: the next piece, and
/// wait(), first wait for the one before and throw its failure. A piece works for the work that
/// handed it over: what it stores answers for what that work read.
class BackgroundWork {
 public:
  BackgroundWork() = default;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
  /// Waits for the piece that runs. Its failure is dropped: call wait() to hear of it.
  ~BackgroundWork() {
    if (running_.valid()) running_.wait();
  }

  /// `work` may own what it works on, and lets go of it when it ends, so that a file it holds open
  /// can be replaced meanwhile (Windows refuses that while a handle is open). It must not touch the
  /// windows.
  template <class Work>
  void start(Work work) {
    wait();
    // A future keeps the callable it was given until the result is fetched: this one is emptied
    // as the piece ends, however it ends.
    running_ = std::async(std::launch::async,
                          [work = std::move(work), reads = ReadScope::current()]() mutable {
                            const ReadScope handed_over(std::move(reads));
                            Work running = std::move(work);
                            running();
                          });
  }

  /// Returns once the piece handed over last has ended; throws what it threw.
  void wait() {
    if (running_.valid()) running_.get();
  }

 private:
  std::future<void> running_;
};

}  // namespace vemo
