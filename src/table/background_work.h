#pragma once

#include <future>
#include <utility>

namespace vemo {

/// Work that waits on the medium, done beside the thread that hands it over, so that the windows
/// go on taking keys meanwhile. One piece runs at a time, and nothing is lost: the next piece, and
/// wait(), first wait for the one before and throw its failure.
class BackgroundWork {
 public:
  BackgroundWork() = default;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
  /// Waits for the piece that runs. Its failure is dropped: call wait() to hear of it.
  ~BackgroundWork() {
    if (running_.valid()) running_.wait();
  }

  /// `work` may own what it works on; it must not touch the windows.
  template <class Work>
  void start(Work work) {
    wait();
    running_ = std::async(std::launch::async, std::move(work));
  }

  /// Returns once the piece handed over last has ended; throws what it threw.
  void wait() {
    if (running_.valid()) running_.get();
  }

 private:
  std::future<void> running_;
};

}  // namespace vemo
