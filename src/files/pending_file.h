#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "files/folder.h"

namespace vemo {

enum class Durability {
  /// On the medium before it replaces the old file: for data, installed tables and users' files.
  kFlushed,
  /// For a work table, which the next run makes anew without reading it.
  kWorkFile,
};

/// A file that is written beside its target, under a name of its own, and takes the target's place
/// in one step. Until commit() the target is untouched, and if commit() is never reached nothing is
/// left behind, unless the program is killed.
class PendingFile {
 public:
  PendingFile(const Folder& folder, std::string_view file, Durability durability);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() = default;

  /// Much at once is written from where it lies, without a copy.
  void append(std::string_view bytes);
  /// Appends `pieces` one after another; much at once is written from where the pieces lie.
  void append_pieces(std::span<const std::string_view> pieces);
  /// Changes bytes that were appended before.
  void overwrite(std::uint64_t offset, std::string_view bytes);

  /// Does all that can fail for lack of space. A caller that replaces several files finishes every
  /// one before it commits the first.
  void finish();
  /// Finishes if need be. If it throws, the target is the old file, the whole new one, or one that
  /// another program put there meanwhile; if it returns, the target is this new file.
  void commit();

 private:
  void drain();
  /// Writes `pieces`, `size` bytes in all, after what was written, and has the medium begin on
  /// each whole batch.
  void put(std::span<const std::string_view> pieces, std::uint64_t size);

  FileSystem& files_;
  Path target_;
  Durability durability_;
  std::unique_ptr<OutputFile> output_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  bool finished_ = false;
};

/// Removes the temporaries that writers killed before they were done left in `folder` and its
/// subfolders, and leaves those that live writers hold, in this program or another that writes into
/// the folder. It follows no link, so it removes nothing outside `folder`. What it cannot remove or
/// read is left for the next time, and the rest goes all the same.
void remove_abandoned_temporaries(const Folder& folder);

/// Replaces `file` by `bytes` in one step.
void write_file(const Folder& folder, std::string_view file, std::string_view bytes,
                Durability durability = Durability::kFlushed);

}  // namespace vemo
