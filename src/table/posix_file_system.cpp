// The only file that calls the operating system.

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "table/error.h"
#include "table/file_system.h"

namespace vemo {
namespace {

std::string reason_for(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return "文件或目录不存在";
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不够";
    case EROFS:
      return "磁盘写保护";
    case EACCES:
    case EPERM:
      return "没有权限";
    case EISDIR:
      return "这是目录，不是文件";
    case EFBIG:
      return "文件太大";
    case EIO:
      return "磁盘读写错误";
    default:
      return std::generic_category().message(code);
  }
}

// The default for `code` is taken at the moment of the call, before the formatting here can
// disturb errno. A caller whose code comes from elsewhere, as from an error_code, must pass it.
[[noreturn]] void fail(std::string_view action, const Path& path, int code = errno) {
  throw Error(code == ENOENT ? Fault::kFileMissing : Fault::kFileAccess,
              fmt::format("无法{}{}：{}", action, text_of(path), reason_for(code)));
}

// Owns one open descriptor. Copying is ruled out because two owners would close the same number
// twice, the second time perhaps hitting a file opened in between.
class Descriptor {
 public:
  Descriptor(const Path& path, int flags, std::string_view action)
      : value_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {
    // A constructor that throws leaves no object to destroy, so close() never gets the negative
    // value.
    if (value_ < 0) fail(action, path);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { ::close(value_); }

  int get() const { return value_; }

 private:
  int value_;
};

// A file's contents as mapped memory, valid only while this object lives. The mapping holds on to
// the file and not to its name, so it stays readable after rename() has put another file there.
class MappedFile final : public FileContents {
 public:
  explicit MappedFile(const Path& path) {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a named pipe. The
    // descriptor closes when the constructor ends, which the mapping survives.
    const Descriptor file(path, O_RDONLY | O_NONBLOCK, "读取");
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) fail("读取", path);
    if (S_ISDIR(status.st_mode)) fail("读取", path, EISDIR);
    size_ = static_cast<std::size_t>(status.st_size);
    // mmap() refuses a length of 0, so an empty file stays unmapped: bytes() is an empty view and
    // the destructor skips munmap().
    if (size_ == 0) return;
    start_ = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file.get(), 0);
    if (start_ == MAP_FAILED) fail("读取", path);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() override {
    if (size_ > 0) ::munmap(start_, size_);
  }

  std::string_view bytes() const override { return {static_cast<const char*>(start_), size_}; }

 private:
  void* start_ = nullptr;
  std::size_t size_ = 0;
};

class PosixOutputFile final : public OutputFile {
 public:
  // path_ is declared before file_ and therefore filled first. The name `path_` matters here, as
  // the parameter has been moved from by the time the file is opened.
  PosixOutputFile(Path path, int flags) : path_(std::move(path)), file_(path_, flags, "写入") {}

  void write(std::uint64_t offset, std::string_view bytes) override {
    // pwrite() may take less than it was given, so the loop goes on behind that: if 4 of 10 bytes
    // for offset 100 are written, 6 remain for offset 104.
    while (!bytes.empty()) {
      const ssize_t written =
          ::pwrite(file_.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) fail("写入", path_);
      bytes.remove_prefix(static_cast<std::size_t>(written));
      offset += static_cast<std::uint64_t>(written);
    }
  }

  // A length of 0 means up to the end of the file. This only starts the writing and drops the
  // result; flush() is what waits and reports failure.
  void begin_flush() noexcept override {
    ::sync_file_range(file_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  void flush() override {
    if (::fdatasync(file_.get()) != 0) fail("写入", path_);
  }

 private:
  Path path_;
  Descriptor file_;
};

class PosixLock final : public FolderLock {
 public:
  explicit PosixLock(const Path& folder) : folder_(folder, O_RDONLY | O_DIRECTORY, "打开") {}
  int descriptor() const { return folder_.get(); }

 private:
  Descriptor folder_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileContents> read(const Path& file) override {
    return std::make_unique<MappedFile>(file);
  }

  std::unique_ptr<OutputFile> create(const Path& file) override {
    ::unlink(file.c_str());  // So that a link of that name is not written through.
    // O_EXCL makes the open fail if the name has come back since the unlink, rather than write
    // into someone else's file.
    return std::make_unique<PosixOutputFile>(file, O_WRONLY | O_CREAT | O_EXCL);
  }

  std::unique_ptr<OutputFile> open_for_update(const Path& file) override {
    // Without O_TRUNC or O_CREAT the old bytes stay until overwritten, and a missing file is an
    // error.
    return std::make_unique<PosixOutputFile>(file, O_WRONLY);
  }

  void rename(const Path& from, const Path& to) override {
    // Renaming over a file makes ext4 write the new one out at once, which a work table does not
    // need and all else has had already. Exchanging the two is just as much one step.
    struct stat old {};
    // lstat() sees a link itself, so a link is never exchanged but replaced by the plain rename
    // below, which also serves a target that does not exist yet and file systems that cannot
    // exchange. After an exchange `from` names the old file, hence the unlink.
    if (::lstat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      ::unlink(from.c_str());
      return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) fail("写入", to);
  }

  void remove(const Path& file) override {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) fail("删除", file);
  }

  std::vector<std::string> list(const Path& folder) override {
    std::error_code error;
    std::vector<std::string> names = names_in(folder, error);
    if (error && error.value() != ENOENT && error.value() != ENOTDIR) {
      fail("读取", folder, error.value());
    }
    return names;
  }

  void create_folder(const Path& folder) override {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail("建立", folder, error.value());
  }

  void flush_folder(const Path& folder) override {
    const Descriptor opened(folder, O_RDONLY | O_DIRECTORY, "写入");
    // Some file systems cannot flush a folder and say so with EINVAL.
    if (::fsync(opened.get()) != 0 && errno != EINVAL) fail("写入", folder);
  }

  std::uint64_t free_bytes(const Path& folder) override {
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0) fail("写入", folder);
    // f_bavail counts what unprivileged users may still take, in units of f_frsize: 1000 blocks of
    // 4096 are 4096000 bytes.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
  }

  // Null means that another holder has the lock. It belongs to the open descriptor, so destroying
  // the returned object releases it.
  std::unique_ptr<FolderLock> try_lock(const Path& folder) override {
    auto lock = std::make_unique<PosixLock>(folder);
    if (::flock(lock->descriptor(), LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK) fail("锁定", folder);
    return nullptr;
  }
};

}  // namespace

FileSystem& system_files() {
  static PosixFileSystem files;
  return files;
}

Path default_drive() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : "/";
}

Path program_folder() {
  std::error_code unknown;
  // If the link cannot be read, the result is an empty path and not an exception.
  return std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path();
}

}  // namespace vemo
