#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "table/folder.h"

namespace vemo {

enum class Durability {
  /// On the medium before it replaces the old file: for data, installed tables and users' files.
  kFlushed,
  /// For a work table, which the next run makes anew without reading it.
  kWorkFile,
};

/// A file that is written beside its target and takes the target's place in one step. Until
/// commit() the target is untouched, and if commit() is never reached nothing is left behind.
class PendingFile {
 public:
  PendingFile(const Folder& folder, std::string_view file, Durability durability);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile();

  void append(std::string_view bytes);
  /// Changes bytes that were appended before.
  void overwrite(std::uint64_t offset, std::string_view bytes);

  /// Does all that can fail for lack of space. A caller that replaces several files finishes every
  /// one before it commits the first.
  void finish();
  /// Finishes if need be. If it throws, the target is the old file or the whole new one.
  void commit();

 private:
  void drain();

  FileSystem& files_;
  Path target_;
  Path temporary_;
  Durability durability_;
  std::unique_ptr<OutputFile> output_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  bool committed_ = false;
};

/// Replaces `file` by `bytes` in one step.
void write_file(const Folder& folder, std::string_view file, std::string_view bytes,
                Durability durability = Durability::kFlushed);

}  // namespace vemo
