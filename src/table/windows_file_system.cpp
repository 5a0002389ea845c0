// The only file that calls Windows about files.
//
// Windows refuses to replace or delete a file while any program has it mapped, and a table is
// replaced while the old one is still read. So a file is read into memory whole, and no handle
// stays open once a call returns. What this process writes into a file is copied into the copies
// of that file read before, as a shared mapping would show it; the file is told by its identity,
// not its name, so that a copy of a file that has been replaced is left as it was.

#include <fmt/core.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "table/error.h"
#include "table/file_system.h"

namespace vemo {
namespace {

/// What Windows gives as the reason of a failure.
std::string system_message(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = size > 0 ? std::wstring(text, size) : L"";
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? fmt::format("系统错误{}", code) : text_of(Path(message));
}

std::string reason_for(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return "文件或目录不存在";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "磁盘空间不够";
    case ERROR_WRITE_PROTECT:
      return "磁盘写保护";
    case ERROR_ACCESS_DENIED:
      return "没有权限";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "文件正被其他程序使用";
    case ERROR_DIRECTORY:
      return "这是目录，不是文件";
    case ERROR_NOT_READY:
      return "驱动器没有准备好";
    case ERROR_FILE_TOO_LARGE:
      return "文件太大";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
      return "磁盘读写错误";
    default:
      return system_message(code);
  }
}

bool is_missing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
         code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH;
}

[[noreturn]] void fail(std::string_view action, const Path& path, DWORD code = GetLastError()) {
  throw Error(is_missing(code) ? Fault::kFileMissing : Fault::kFileAccess,
              fmt::format("无法{}{}：{}", action, text_of(path), reason_for(code)));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  Handle(const Path& path, DWORD access, DWORD disposition, std::string_view action,
         DWORD attributes = FILE_ATTRIBUTE_NORMAL)
      : value_(CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, attributes,
                           nullptr)) {
    if (value_ == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      const DWORD kind = GetFileAttributesW(path.c_str());
      const bool folder = kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_DIRECTORY);
      fail(action, path, folder ? ERROR_DIRECTORY : code);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { CloseHandle(value_); }

  HANDLE get() const { return value_; }

 private:
  HANDLE value_;
};

/// A file as the volume knows it, whatever it is named; by its full name where the volume gives
/// files no numbers.
struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  std::wstring name;
  auto operator<=>(const FileIdentity&) const = default;
};

FileIdentity identity_of(const Handle& file, const Path& path) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(file.get(), &information) &&
      (information.nFileIndexHigh | information.nFileIndexLow) != 0) {
    return {information.dwVolumeSerialNumber, information.nFileIndexHigh,
            information.nFileIndexLow};
  }
  std::wstring name = std::filesystem::absolute(path).lexically_normal().wstring();
  CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  return {.name = std::move(name)};
}

class CopyInMemory;

/// The copies in memory that are alive, by the file they were read from.
class LiveCopies {
 public:
  void add(FileIdentity file, CopyInMemory* copy) {
    const std::lock_guard lock(mutex_);
    copies_.emplace(file, copy);
  }
  void remove(FileIdentity file, CopyInMemory* copy) {
    const std::lock_guard lock(mutex_);
    const auto [first, end] = copies_.equal_range(file);
    for (auto each = first; each != end; ++each) {
      if (each->second == copy) {
        copies_.erase(each);
        return;
      }
    }
  }
  /// Shows `bytes`, written at `offset` of `file`, in the copies of that file.
  void written(FileIdentity file, std::uint64_t offset, std::string_view bytes);

 private:
  std::mutex mutex_;
  std::multimap<FileIdentity, CopyInMemory*> copies_;
};

LiveCopies& live_copies() {
  static LiveCopies copies;
  return copies;
}

class CopyInMemory final : public FileContents {
 public:
  explicit CopyInMemory(const Path& path) {
    const Handle file(path, GENERIC_READ, OPEN_EXISTING, "读取");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) fail("读取", path);
    bytes_.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes_.size()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes_.size() - done, 1 << 30));
      DWORD read = 0;
      if (!ReadFile(file.get(), bytes_.data() + done, wanted, &read, nullptr)) fail("读取", path);
      if (read == 0) break;  // The file was cut short meanwhile.
      done += read;
    }
    bytes_.resize(done);
    identity_ = identity_of(file, path);
    live_copies().add(identity_, this);
  }
  CopyInMemory(const CopyInMemory&) = delete;
  CopyInMemory& operator=(const CopyInMemory&) = delete;
  ~CopyInMemory() override { live_copies().remove(identity_, this); }

  std::string_view bytes() const override { return bytes_; }

  void written(std::uint64_t offset, std::string_view bytes) {
    if (offset >= bytes_.size()) return;
    const std::size_t size = std::min<std::size_t>(bytes.size(), bytes_.size() - offset);
    std::copy_n(bytes.data(), size, bytes_.data() + offset);
  }

 private:
  std::string bytes_;
  FileIdentity identity_;
};

void LiveCopies::written(FileIdentity file, std::uint64_t offset, std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  const auto [first, end] = copies_.equal_range(file);
  for (auto each = first; each != end; ++each) each->second->written(offset, bytes);
}

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(Path path, DWORD disposition)
      : path_(std::move(path)),
        file_(path_, GENERIC_WRITE, disposition, "写入"),
        identity_(identity_of(file_, path_)) {}

  void write(std::uint64_t offset, std::string_view bytes) override {
    const std::string_view all = bytes;
    const std::uint64_t start = offset;
    while (!bytes.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes.data(), wanted, &written, &at)) fail("写入", path_);
      bytes.remove_prefix(written);
      offset += written;
    }
    live_copies().written(identity_, start, all);
  }

  void begin_flush() noexcept override {}

  void flush() override {
    if (!FlushFileBuffers(file_.get())) fail("写入", path_);
  }

 private:
  Path path_;
  Handle file_;
  FileIdentity identity_;
};

class WindowsLock final : public FolderLock {
 public:
  explicit WindowsLock(const Path& file)
      : file_(file, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, "锁定", FILE_ATTRIBUTE_HIDDEN) {}

  /// False if another holder has it.
  bool take(const Path& folder) {
    OVERLAPPED start{};
    if (LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &start)) {
      return true;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION) fail("锁定", folder);
    return false;
  }

 private:
  Handle file_;
};

/// How long a replacement waits for another program, such as a virus scanner, to let go of the
/// file that it replaces.
constexpr int kReplaceTries = 20;
constexpr DWORD kReplacePause = 50;

class WindowsFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileContents> read(const Path& file) override {
    return std::make_unique<CopyInMemory>(file);
  }

  std::unique_ptr<OutputFile> create(const Path& file) override {
    DeleteFileW(file.c_str());  // A new file, not the old one emptied.
    return std::make_unique<WindowsOutputFile>(file, CREATE_ALWAYS);
  }

  std::unique_ptr<OutputFile> open_for_update(const Path& file) override {
    return std::make_unique<WindowsOutputFile>(file, OPEN_EXISTING);
  }

  void rename(const Path& from, const Path& to) override {
    for (int attempt = 1;; ++attempt) {
      if (MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return;
      }
      const DWORD code = GetLastError();
      const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
      if (!held || attempt == kReplaceTries) fail("写入", to, code);
      Sleep(kReplacePause);
    }
  }

  void remove(const Path& file) override {
    if (DeleteFileW(file.c_str())) return;
    const DWORD code = GetLastError();
    if (!is_missing(code)) fail("删除", file, code);
  }

  std::vector<std::string> list(const Path& folder) override {
    std::error_code error;
    std::vector<std::string> names = names_in(folder, error);
    if (error && !is_missing(static_cast<DWORD>(error.value())) &&
        error.value() != ERROR_DIRECTORY) {
      fail("读取", folder, static_cast<DWORD>(error.value()));
    }
    return names;
  }

  void create_folder(const Path& folder) override {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail("建立", folder, static_cast<DWORD>(error.value()));
  }

  // A replacement is written through to the medium as it is made.
  void flush_folder(const Path&) override {}

  std::uint64_t free_bytes(const Path& folder) override {
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &free, nullptr, nullptr)) {
      fail("写入", folder);
    }
    return free.QuadPart;
  }

  std::unique_ptr<FolderLock> try_lock(const Path& folder) override {
    auto lock = std::make_unique<WindowsLock>(folder / kLockFile);
    if (lock->take(folder)) return lock;
    return nullptr;
  }

 private:
  /// Locks can only be taken on files. It stays in the folder, hidden.
  static constexpr const wchar_t* kLockFile = L"vemo.lck";
};

}  // namespace

FileSystem& system_files() {
  static WindowsFileSystem files;
  return files;
}

Path default_drive() { return L"c:\\"; }

Path program_folder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size < name.size()) {
      name.resize(size);
      return Path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace vemo
