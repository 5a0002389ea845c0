#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vemo {

using Path = std::filesystem::path;

/// The path that UTF-8 `text` names, on every system alike.
inline Path path_of(std::string_view text) { return Path(std::u8string(text.begin(), text.end())); }

/// The path as UTF-8 text, on every system alike.
inline std::string text_of(const Path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

/// The bytes of a file, valid while this object lives, even if the file is replaced meanwhile.
class FileContents {
 public:
  virtual ~FileContents() = default;
  virtual std::string_view bytes() const = 0;
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::uint64_t offset, std::string_view bytes) = 0;
  /// A hint that what was written may start on its way to the medium, so that flush() has less to
  /// wait for.
  virtual void begin_flush() noexcept = 0;
  /// Returns once all that was written is on the medium.
  virtual void flush() = 0;
};

/// Held until it is destroyed or the process ends, however it ends.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
};

/// All that the program asks of the operating system about files. Every failure is an Error that
/// names the file and gives the reason.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual std::unique_ptr<FileContents> read(const Path& file) = 0;
  /// A new, empty file in place of any file of that name.
  virtual std::unique_ptr<OutputFile> create(const Path& file) = 0;
  virtual std::unique_ptr<OutputFile> open_for_update(const Path& file) = 0;
  /// Replaces `to` in one step.
  virtual void rename(const Path& from, const Path& to) = 0;
  /// A missing file is no failure.
  virtual void remove(const Path& file) = 0;

  /// The names in `folder`; none if there is no such folder.
  virtual std::vector<std::string> list(const Path& folder) = 0;
  /// An existing folder is no failure.
  virtual void create_folder(const Path& folder) = 0;
  /// Returns once the renamings in `folder` are on the medium.
  virtual void flush_folder(const Path& folder) = 0;
  virtual std::uint64_t free_bytes(const Path& folder) = 0;
  /// Null if another holder has the lock.
  virtual std::unique_ptr<FolderLock> try_lock(const Path& folder) = 0;
};

/// The names in `folder`, as the standard library lists them. `error` says why the list ends early,
/// if it does.
std::vector<std::string> names_in(const Path& folder, std::error_code& error);

/// The operating system's own file system.
FileSystem& system_files();

/// The folder that stands for the first drive: the user's home where drives have no letters.
Path default_drive();

/// The folder that holds the running program.
Path program_folder();

}  // namespace vemo
