#pragma once

// What the file layers keep of the files that the program reads, for lost_read() and the checks
// before a store. Only the file layers include this.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "files/error.h"
#include "files/file_system.h"

namespace vemo {

/// What a file was as it was opened.
struct FileStamp {
  /// Its volume and the number that the volume gives it.
  std::uint64_t volume = 0;
  std::uint64_t number = 0;
  std::uint64_t size = 0;
  /// Its time of last modification, in the system's own units.
  std::int64_t modified = 0;

  bool same_file(const FileStamp& other) const {
    return volume == other.volume && number == other.number;
  }
  /// Whether it says which file it is: not where the system does not say, nor for a name whose
  /// file the program removed itself.
  bool known() const { return volume != 0 || number != 0; }
};

enum class ReadLoss : int {
  kWhole = 0,
  /// Cut short under its reader.
  kCutShort,
  /// A page that the medium could not give.
  kUnreadable,
  /// Written to by another program, in place.
  kRewritten,
  /// Its name now names another file.
  kReplaced,
};

/// The failure that `loss` of the file `name` is.
Error failure_of(const Path& name, ReadLoss loss);

/// The failure of a store that would put a file in place of `target`, which another program put
/// there after the work read what was there.
Error replaced_after_read(const Path& target);

/// One file that a piece of work read. The file layer that made it keeps the means to look at the
/// file while it is held; all else is under reads_lock().
struct Reading {
  Path path;
  /// The file that was opened, as it was then, or as the program's own writes since left it.
  FileStamp stamp;
  /// The file that `path` is to name: the one opened, or the one that the program put in its place.
  FileStamp named;
  /// Set by the handler of a lost page: zeros were read in its place.
  std::atomic<int> fault{static_cast<int>(ReadLoss::kWhole)};
  /// While the contents are held; afterwards, `found` says what was lost while they were.
  bool held = true;
  ReadLoss found = ReadLoss::kWhole;
  /// A store of the work found it whole, so what was made of it then is sound.
  bool stored_whole = false;
  bool told = false;
  /// For the file layer's look at the file while it is held.
  int descriptor = -1;
  std::size_t mapped = 0;
};

/// The one lock of every Reading and Reads.
std::mutex& reads_lock();

/// What the file layer finds of `reading` now, under reads_lock(): what it lost, or how it
/// changed. Each file layer has its own.
ReadLoss look_at(Reading& reading);

class Reads {
 public:
  /// `scope` says whether a ReadScope ends these reads.
  Reads(std::shared_ptr<Reads> outer, bool scope) : outer_(std::move(outer)), scope_(scope) {}

  /// A file opened by this work, as `stamp` says it was.
  std::shared_ptr<Reading> add(const Path& path, const FileStamp& stamp);

  /// The first loss of these reads and of the outer ones, under reads_lock(); `all` takes those
  /// told and those that a store found whole, too.
  std::optional<Error> first_loss(bool all);
  /// Every reading that a store found whole, under reads_lock().
  void stored_whole();
  /// Whether these reads or the outer ones read `path`, under reads_lock().
  bool have_read(const Path& path);
  /// Whether a reading of these reads or the outer ones had `path` as another file than `now`,
  /// under reads_lock().
  bool read_as_other_file(const Path& path, const FileStamp& now);
  /// The program put its own file `now` in place at `path`, where `before` was, if anything was:
  /// every name that named `before` names `now`. A `now` that is not known() is the program's own
  /// removal of `before`. Under reads_lock().
  void replaced(const Path& path, const FileStamp& before, const FileStamp& now);

  void told();
  /// What is held or not told goes to the outer reads.
  void end();

  const std::shared_ptr<Reads>& outer() const { return outer_; }

 private:
  static ReadLoss loss_of(Reading& reading);

  std::shared_ptr<Reads> outer_;
  bool scope_;
  std::vector<std::shared_ptr<Reading>> readings_;
};

}  // namespace vemo
