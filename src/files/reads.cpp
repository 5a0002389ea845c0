/*
 * Keeps track of the files that a piece of work has read, so that a loss under the reader becomes
 * an error and a store can refuse to build on it. Each thread has one open Reads, that of its
 * innermost scope or else its own, and a query starts there and walks outward through `outer_`.
 * add(), told() and end() take reads_lock() themselves, whereas the queries, stored_whole() and
 * replaced() expect the caller to hold it. The mutex is not recursive, so the first three must not
 * be called under it.
 */
#include "files/reads.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace vemo {
namespace {

/// The reads of this thread outside any scope.
std::shared_ptr<Reads>& own_reads() {
  thread_local std::shared_ptr<Reads> reads = std::make_shared<Reads>(nullptr, false);
  return reads;
}

/// The reads of the scope open on this thread; its own where none is.
thread_local std::shared_ptr<Reads> open_reads;

std::shared_ptr<Reads> reads_of_thread() { return open_reads ? open_reads : own_reads(); }

}  // namespace

std::mutex& reads_lock() {
  static std::mutex lock;
  return lock;
}

Error failure_of(const Path& name, ReadLoss loss) {
  const std::string file = text_of(name);
  switch (loss) {
    case ReadLoss::kCutShort:
      return Error(Fault::kFileAccess,
                   fmt::format("无法读取{}：读取时文件变短了，可能另一程序正在改写或替换它", file));
    case ReadLoss::kRewritten:
      return Error(
          Fault::kFileAccess,
          fmt::format("无法读取{}：读取时文件被改写了，可能另一程序正在改写或替换它", file));
    case ReadLoss::kReplaced:
      return Error(Fault::kFileAccess,
                   fmt::format("无法读取{}：读取时文件被另一程序换成了别的文件", file));
    case ReadLoss::kUnreadable:
    case ReadLoss::kWhole:
      break;
  }
  const std::error_code medium = std::make_error_code(std::errc::io_error);
  return Error(Fault::kFileAccess, fmt::format("无法读取{}：{}", file, reason_for(medium)))
      .from_system(medium.value());
}

Error replaced_after_read(const Path& target) {
  return Error(Fault::kFileAccess,
               fmt::format("无法写入{}：读取它以后另一程序已把它换成了别的文件，为免丢失那个文件，"
                           "没有写入",
                           text_of(target)));
}

std::shared_ptr<Reading> Reads::add(const Path& path, const FileStamp& stamp) {
  auto reading = std::make_shared<Reading>();
  // Normalised as text only, so that `a/./b` and `a/b` compare equal later; links are not
  // resolved.
  reading->path = path.lexically_normal();
  reading->stamp = stamp;
  reading->named = stamp;
  const std::lock_guard lock(reads_lock());
  // A scope keeps what was let go whole, for a store of the same file; a thread's own reads, which
  // no scope ends, keep only what may still be told.
  if (!scope_) {
    // Without this, the list of a long-lived thread would grow with each file that it reads.
    std::erase_if(readings_, [](const std::shared_ptr<Reading>& each) {
      return !each->held && each->found == ReadLoss::kWhole;
    });
  }
  readings_.push_back(reading);
  return reading;
}

// A recorded fault outranks all else, even after the contents are let go. look_at() is asked only
// while they are held; from then on `found` decides.
ReadLoss Reads::loss_of(Reading& reading) {
  const auto fault = static_cast<ReadLoss>(reading.fault.load(std::memory_order_acquire));
  if (fault != ReadLoss::kWhole) return fault;
  return reading.held ? look_at(reading) : reading.found;
}

std::optional<Error> Reads::first_loss(bool all) {
  for (Reads* reads = this; reads != nullptr; reads = reads->outer_.get()) {
    for (const std::shared_ptr<Reading>& each : reads->readings_) {
      Reading& reading = *each;
      const ReadLoss loss = loss_of(reading);
      if (loss == ReadLoss::kWhole) continue;
      // A file that changed after what was made of it was stored spoils nothing, unless zeros
      // were read since.
      const bool spoils = !reading.told &&
                          (!reading.stored_whole || reading.fault.load(std::memory_order_acquire) !=
                                                        static_cast<int>(ReadLoss::kWhole));
      if (!all && !spoils) continue;
      // Built before the list is pruned: the erase below destroys this very reading, so neither
      // `reading` nor the loop may be used after it.
      Error failure = failure_of(reading.path, loss);
      // Outside any scope, a loss is told while the contents live, and once more after: those of
      // all the contents let go meanwhile are told as one.
      if (!reads->scope_ && !reading.held) {
        std::erase_if(reads->readings_,
                      [](const std::shared_ptr<Reading>& other) { return !other->held; });
      }
      return failure;
    }
  }
  return std::nullopt;
}

// Marks the whole chain without looking at any file, so the caller must have run
// check_reads_whole() first.
void Reads::stored_whole() {
  for (Reads* reads = this; reads != nullptr; reads = reads->outer_.get()) {
    for (const std::shared_ptr<Reading>& reading : reads->readings_) reading->stored_whole = true;
  }
}

bool Reads::have_read(const Path& path) {
  const Path wanted = path.lexically_normal();
  for (Reads* reads = this; reads != nullptr; reads = reads->outer_.get()) {
    for (const std::shared_ptr<Reading>& reading : reads->readings_) {
      if (reading->path == wanted) return true;
    }
  }
  return false;
}

// Compares with `named`, not `stamp`. If file 7 was read and the program then put its file 9
// there, finding 9 is fine and finding 12 is not. After the program's own removal `named` is
// unknown, and whatever turns up there passes.
bool Reads::read_as_other_file(const Path& path, const FileStamp& now) {
  const Path wanted = path.lexically_normal();
  for (Reads* reads = this; reads != nullptr; reads = reads->outer_.get()) {
    for (const std::shared_ptr<Reading>& reading : reads->readings_) {
      if (reading->path == wanted && reading->named.known() && !reading->named.same_file(now)) {
        return true;
      }
    }
  }
  return false;
}

// `path` must come normalised, as the stored paths are. The known() test matters: an unknown
// `before` is all zeros and would match every reading whose own file is unknown.
void Reads::replaced(const Path& path, const FileStamp& before, const FileStamp& now) {
  for (Reads* reads = this; reads != nullptr; reads = reads->outer_.get()) {
    for (const std::shared_ptr<Reading>& reading : reads->readings_) {
      // Whichever of its names the file was read by.
      if (reading->path == path || (before.known() && reading->named.same_file(before))) {
        reading->named = now;
      }
    }
  }
}

void Reads::told() {
  const std::lock_guard lock(reads_lock());
  std::erase_if(readings_, [](const std::shared_ptr<Reading>& reading) {
    if (reading->held) {
      // Once set, the flag stays, and the file is not looked at again.
      reading->told = reading->told || loss_of(*reading) != ReadLoss::kWhole;
      return false;
    }
    return reading->found != ReadLoss::kWhole;
  });
}

void Reads::end() {
  // The outermost scope has no outer reads to hand anything to.
  if (!outer_) return;
  const std::lock_guard lock(reads_lock());
  for (std::shared_ptr<Reading>& reading : readings_) {
    if (reading->held || (reading->found != ReadLoss::kWhole && !reading->told)) {
      // The move leaves an empty pointer in the list, so the list has to be cleared before the
      // lock is released.
      outer_->readings_.push_back(std::move(reading));
    }
  }
  readings_.clear();
}

// When no scope is open, `open_reads` is empty, so the outermost scope does not reach the thread's
// own reads. `reads_` must be declared before `previous_` in the class, since the exchange copies
// it.
ReadScope::ReadScope()
    : reads_(std::make_shared<Reads>(open_reads, true)),
      previous_(std::exchange(open_reads, reads_)),
      joined_(false) {}

// Makes reads that exist already the current ones of this thread. The destructor then only
// restores the previous ones and leaves ending them to the scope that made them.
ReadScope::ReadScope(std::shared_ptr<Reads> reads)
    : reads_(std::move(reads)), previous_(std::exchange(open_reads, reads_)), joined_(true) {}

// Scopes must close in reverse order and on the thread that opened them, because `open_reads`
// belongs to the thread.
ReadScope::~ReadScope() {
  open_reads = previous_;
  if (!joined_) reads_->end();
}

void ReadScope::told() { reads_->told(); }

std::shared_ptr<Reads> ReadScope::current() { return reads_of_thread(); }

// Asking does not mark a loss as told; that takes told().
std::optional<Error> lost_read() {
  const std::shared_ptr<Reads> reads = reads_of_thread();
  const std::lock_guard lock(reads_lock());
  return reads->first_loss(false);
}

void check_reads_whole() {
  const std::shared_ptr<Reads> reads = reads_of_thread();
  std::optional<Error> loss;
  {
    const std::lock_guard lock(reads_lock());
    // With `true`, a loss that was already told still stops a store.
    loss = reads->first_loss(true);
  }
  if (loss) throw *loss;
}

}  // namespace vemo
