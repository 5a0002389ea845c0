/*
 * Passes file operations on to another file system, calling the watcher just before each one. When
 * the watcher throws, the operation is not made. Files opened for output come back wrapped, so
 * that their later writes, flushes and replacements are reported through the same watcher.
 */
#include "files/watched_file_system.h"

namespace vemo {
namespace {

// Holds the watcher by reference, so it must not outlive the WatchedFileSystem that made it.
class WatchedFile final : public OutputFile {
 public:
  WatchedFile(std::unique_ptr<OutputFile> file, Path path,
              const WatchedFileSystem::Watcher& watcher)
      : file_(std::move(file)), path_(std::move(path)), watcher_(watcher) {}

  void write(std::uint64_t offset, std::string_view bytes) override {
    watcher_(FileOperation::kWrite, path_);
    file_->write(offset, bytes);
  }

  // One report for the whole batch, however many pieces it has.
  void write_pieces(std::uint64_t offset, std::span<const std::string_view> pieces) override {
    watcher_(FileOperation::kWrite, path_);
    file_->write_pieces(offset, pieces);
  }

  // Not reported: an exception from the watcher would end the program here, as this is noexcept.
  // flush() is where a watcher can step in.
  void begin_flush() noexcept override { file_->begin_flush(); }

  void flush() override {
    watcher_(FileOperation::kFlush, path_);
    file_->flush();
  }

  void replace(const Path& target) override {
    // Reports the name that is about to be replaced, not `path_`.
    watcher_(FileOperation::kRename, target);
    file_->replace(target);
  }

 private:
  std::unique_ptr<OutputFile> file_;
  // For a file made by create_beside() this is the target, not the name of the file being written.
  Path path_;
  const WatchedFileSystem::Watcher& watcher_;
};

}  // namespace

// Returning the file system lets each caller chain its operation, which puts the watcher first by
// construction.
FileSystem& WatchedFileSystem::after_watching(FileOperation operation, const Path& path) {
  watcher_(operation, path);
  return files_;
}

std::unique_ptr<FileContents> WatchedFileSystem::read(const Path& file) {
  return after_watching(FileOperation::kRead, file).read(file);
}

std::unique_ptr<OutputFile> WatchedFileSystem::create_beside(const Path& target) {
  return std::make_unique<WatchedFile>(
      after_watching(FileOperation::kCreate, target).create_beside(target), target, watcher_);
}

std::unique_ptr<OutputFile> WatchedFileSystem::open_for_update(const Path& file) {
  return std::make_unique<WatchedFile>(
      after_watching(FileOperation::kOpenForUpdate, file).open_for_update(file), file, watcher_);
}

void WatchedFileSystem::remove(const Path& file) {
  after_watching(FileOperation::kRemove, file).remove(file);
}

std::vector<std::string> WatchedFileSystem::list(const Path& folder) {
  return after_watching(FileOperation::kList, folder).list(folder);
}

std::vector<FolderEntry> WatchedFileSystem::entries(const Path& folder) {
  return after_watching(FileOperation::kList, folder).entries(folder);
}

// Reported as a removal even if the file turns out to stay and the result is false.
bool WatchedFileSystem::remove_abandoned(const Path& file) {
  return after_watching(FileOperation::kRemove, file).remove_abandoned(file);
}

// Reported as a listing of `folder`; `start` is not passed to the watcher.
bool WatchedFileSystem::on_volume_of(const Path& folder, const Path& start) {
  return after_watching(FileOperation::kList, folder).on_volume_of(folder, start);
}

void WatchedFileSystem::create_folder(const Path& folder) {
  after_watching(FileOperation::kCreateFolder, folder).create_folder(folder);
}

void WatchedFileSystem::flush_folder(const Path& folder) {
  after_watching(FileOperation::kFlushFolder, folder).flush_folder(folder);
}

std::uint64_t WatchedFileSystem::free_bytes(const Path& folder) {
  return after_watching(FileOperation::kFreeBytes, folder).free_bytes(folder);
}

// The watcher hears of the attempt, before it is known whether the lock can be had.
std::unique_ptr<FolderLock> WatchedFileSystem::try_lock(const Path& folder) {
  return after_watching(FileOperation::kLock, folder).try_lock(folder);
}

}  // namespace vemo
