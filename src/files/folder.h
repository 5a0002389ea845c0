#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "files/file_system.h"

namespace vemo {

/// A folder whose files are named relative to it ("ld/vemo.dbf") and found without regard to case.
class Folder {
 public:
  Folder(FileSystem& files, Path path) : files_(&files), path_(std::move(path)) {}

  FileSystem& files() const { return *files_; }
  const Path& path() const { return path_; }

  /// The path of `file` as it is spelled on disk, or as given where nothing is there yet. Where
  /// several spellings exist, every spelling of `file` leads to the same one.
  Path locate(std::string_view file) const;
  /// `file` as this folder spells it ("LD1011.txt" where it holds that), relative to it and with
  /// forward slashes, for messages.
  std::string spelled(std::string_view file) const;
  bool has(std::string_view file) const;
  /// Throws an error that names `file` if it is missing.
  std::shared_ptr<const FileContents> read(std::string_view file) const;

  void remove(std::string_view file) const { files_->remove(locate(file)); }
  void create_folder(std::string_view folder) const { files_->create_folder(locate(folder)); }
  std::uint64_t free_bytes() const { return files_->free_bytes(path_); }

 private:
  struct Found {
    Path path;
    bool exists;
  };
  Found find(std::string_view file) const;

  FileSystem* files_;
  Path path_;
};

}  // namespace vemo
