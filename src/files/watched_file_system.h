#pragma once

#include <functional>
#include <utility>

#include "files/file_system.h"

namespace vemo {

enum class FileOperation {
  kRead,
  kCreate,
  kOpenForUpdate,
  kWrite,
  kFlush,
  /// An output file put in place of its target.
  kRename,
  kRemove,
  kList,
  kCreateFolder,
  kFlushFolder,
  kFreeBytes,
  kLock,
};

/// Calls a watcher before every operation of another file system. The program repaints its windows
/// from there during long copies; tests throw from there to make the operation fail.
class WatchedFileSystem : public FileSystem {
 public:
  using Watcher = std::function<void(FileOperation, const Path&)>;

  WatchedFileSystem(FileSystem& files, Watcher watcher)
      : files_(files), watcher_(std::move(watcher)) {}

  std::unique_ptr<FileContents> read(const Path& file) override;
  std::unique_ptr<OutputFile> create_beside(const Path& target) override;
  std::unique_ptr<OutputFile> open_for_update(const Path& file) override;
  void remove(const Path& file) override;
  std::vector<std::string> list(const Path& folder) override;
  std::vector<FolderEntry> entries(const Path& folder) override;
  bool remove_abandoned(const Path& file) override;
  bool on_volume_of(const Path& folder, const Path& start) override;
  void create_folder(const Path& folder) override;
  void flush_folder(const Path& folder) override;
  std::uint64_t free_bytes(const Path& folder) override;
  std::unique_ptr<FolderLock> try_lock(const Path& folder) override;

 private:
  FileSystem& after_watching(FileOperation operation, const Path& path);

  FileSystem& files_;
  Watcher watcher_;
};

}  // namespace vemo
