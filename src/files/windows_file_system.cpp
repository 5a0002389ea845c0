// The only file that calls Windows about files.
//
// Windows refuses to replace or delete a file while any program has it mapped, and a table is
// replaced while the old one is still read. So a file is read into memory whole, and no handle
// stays open once a call returns. What this process writes into a file in place is copied into
// the copies of that file read before, as a shared mapping would show it. Which version of a file
// a path names is the program's own record, which it ends when it replaces or removes the file:
// the numbers that volumes give files are reused once a file is gone, by ext4 under Wine and by
// FAT on USB sticks and diskettes, so they cannot tell an old version from a new file.

#include <fmt/core.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/error.h"
#include "files/file_system.h"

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

std::string reason_for_code(DWORD code) {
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
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "已有同名的文件";
    case ERROR_CANNOT_MAKE:
      return "磁盘或目录的文件数已满，不能再建立文件";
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
              fmt::format("无法{}{}：{}", action, text_of(path), reason_for_code(code)));
}

/// The standard library reports C library error numbers as such, and Windows codes as the
/// system's; the same number means other things in the two.
bool is_missing(const std::error_code& error) {
  if (error.category() == std::generic_category()) {
    return error.value() == ENOENT || error.value() == ENOTDIR;
  }
  return is_missing(static_cast<DWORD>(error.value()));
}

[[noreturn]] void fail(std::string_view action, const Path& path, const std::error_code& error) {
  throw Error(is_missing(error) ? Fault::kFileMissing : Fault::kFileAccess,
              fmt::format("无法{}{}：{}", action, text_of(path), reason_for(error)));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// How long a replacement waits for another program, such as a virus scanner, to let go of the
/// file that it replaces, or of one of that name that it holds for deletion.
constexpr int kTries = 20;
constexpr DWORD kPause = 50;

/// Whether another program holds `path` open. Windows will not replace or remove such a file even
/// where that program shares it for deletion.
bool held_by_another(const Path& path) {
  const HANDLE probe = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

/// Calls `attempt` until it succeeds or fails for another reason than a file that another program
/// holds, for a while. Returns the last code, and gives a file still held its own reason.
template <typename Attempt>
DWORD retried_while_held(const Path& path, const Attempt& attempt) {
  for (int tries = 1;; ++tries) {
    if (attempt()) return ERROR_SUCCESS;
    const DWORD code = GetLastError();
    const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
    if (!held) return code;
    if (tries == kTries) return held_by_another(path) ? ERROR_SHARING_VIOLATION : code;
    Sleep(kPause);
  }
}

std::error_code system_error_code(DWORD code) {
  return {static_cast<int>(code), std::system_category()};
}

/// Why a call on `path` failed with `code`, told more closely where Windows says it only vaguely:
/// a folder where a file was wanted, or a file where a folder belongs.
std::error_code reason_of_failure(const Path& path, DWORD code) {
  const DWORD kind = GetFileAttributesW(path.c_str());
  if (kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_DIRECTORY)) {
    return system_error_code(ERROR_DIRECTORY);
  }
  if (code == ERROR_PATH_NOT_FOUND) {
    for (Path folder = path.parent_path(); folder.has_relative_path();
         folder = folder.parent_path()) {
      const DWORD above = GetFileAttributesW(folder.c_str());
      if (above == INVALID_FILE_ATTRIBUTES) continue;
      if (!(above & FILE_ATTRIBUTE_DIRECTORY)) return {ENOTDIR, std::generic_category()};
      break;
    }
  }
  return system_error_code(code);
}

class Handle {
 public:
  Handle(const Path& path, DWORD access, DWORD disposition, std::string_view action,
         DWORD attributes = FILE_ATTRIBUTE_NORMAL)
      : value_(CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, attributes,
                           nullptr)) {
    if (value_ == INVALID_HANDLE_VALUE) fail(action, path, reason_of_failed_open(path));
  }
  /// Takes a handle that is open.
  explicit Handle(HANDLE value) : value_(value) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { CloseHandle(value_); }

  HANDLE get() const { return value_; }

  /// Why CreateFileW just failed on `path`.
  static std::error_code reason_of_failed_open(const Path& path) {
    return reason_of_failure(path, GetLastError());
  }

 private:
  HANDLE value_;
};

/// A file as its volume numbers it: no two files that exist at once on one volume share the
/// number. Zero where the volume gives files no numbers.
std::uint64_t number_of(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return 0;
  return (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
}

/// How the program's record names a path: in full, without regard to case.
std::wstring key_of(const Path& path) {
  std::wstring name = std::filesystem::absolute(path).lexically_normal().wstring();
  CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  return name;
}

class CopyInMemory;

/// The copies in memory of one version of a file.
struct Version {
  std::vector<CopyInMemory*> copies;
};

/// Which version of a file each path names, as far as this program has read or written it, and
/// the copies in memory of each version that are alive.
class Versions {
 public:
  /// The version that `path` names now.
  std::shared_ptr<Version> current(const Path& path) {
    const std::lock_guard lock(mutex_);
    std::shared_ptr<Version>& version = current_[key_of(path)];
    if (!version) version = std::make_shared<Version>();
    return version;
  }
  /// `path` names a new file, or none: the copies of the old version keep what they hold.
  void forget(const Path& path) {
    const std::lock_guard lock(mutex_);
    current_.erase(key_of(path));
  }

  void add(Version& version, CopyInMemory* copy) {
    const std::lock_guard lock(mutex_);
    version.copies.push_back(copy);
  }
  void remove(Version& version, CopyInMemory* copy) {
    const std::lock_guard lock(mutex_);
    std::erase(version.copies, copy);
  }
  /// Shows `bytes`, written at `offset` of a file, in the copies of its version.
  void written(Version& version, std::uint64_t offset, std::string_view bytes);

 private:
  std::mutex mutex_;
  std::map<std::wstring, std::shared_ptr<Version>> current_;
};

Versions& versions() {
  static Versions all;
  return all;
}

class CopyInMemory final : public FileContents {
 public:
  explicit CopyInMemory(const Path& path) : version_(versions().current(path)) {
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
    versions().add(*version_, this);
  }
  CopyInMemory(const CopyInMemory&) = delete;
  CopyInMemory& operator=(const CopyInMemory&) = delete;
  ~CopyInMemory() override { versions().remove(*version_, this); }

  std::string_view bytes() const override { return bytes_; }

  void written(std::uint64_t offset, std::string_view bytes) {
    if (offset >= bytes_.size()) return;
    const std::size_t size = std::min<std::size_t>(bytes.size(), bytes_.size() - offset);
    std::copy_n(bytes.data(), size, bytes_.data() + offset);
  }

 private:
  std::shared_ptr<Version> version_;
  std::string bytes_;
};

void Versions::written(Version& version, std::uint64_t offset, std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  for (CopyInMemory* copy : version.copies) copy->written(offset, bytes);
}

/// Whether a new, empty file beside `target` failed for lack of space although the drive has space:
/// an empty file needs only an entry, and a volume that has no more entries says it is full.
bool out_of_entries(const Path& target, DWORD code) {
  constexpr std::uint64_t kRoomForEntries = std::uint64_t{1} << 20;
  ULARGE_INTEGER free{};
  return (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) &&
         GetDiskFreeSpaceExW(target.parent_path().c_str(), &free, nullptr, nullptr) &&
         free.QuadPart >= kRoomForEntries;
}

/// A writer's own temporary beside `target`, made new. An existing name is passed over for the
/// next; so is a name that another program holds for deletion, after a wait as a replacement has.
/// It is not shared for deletion: while it is open, no program can remove or rename it, and the
/// clean-ups leave it alone.
HANDLE new_temporary(const Path& target, Path& made) {
  for (;;) {
    made = temporary_beside(target);
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD code = retried_while_held(made, [&] {
      file = CreateFileW(made.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      return file != INVALID_HANDLE_VALUE;
    });
    if (code == ERROR_SUCCESS) return file;
    const bool pending_deletion =
        code == ERROR_ACCESS_DENIED && GetFileAttributesW(made.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS && !pending_deletion) {
      fail("写入", target,
           reason_of_failure(made, out_of_entries(target, code) ? ERROR_CANNOT_MAKE : code));
    }
  }
}

EntryKind kind_of(DWORD attributes) {
  // A symbolic link and a junction are both reparse points, to a file or to a folder.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kFolder;
  return EntryKind::kFile;
}

/// Whether `file`, which is open, is the one that `path` names itself, and not one that a link
/// there leads to. Wine opens what a link of its own system leads to, and shows it as a file.
bool named_as_opened(HANDLE file, const Path& path) {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), 0);
    if (size == 0) return false;
    if (size < name.size()) {
      name.resize(size);
      break;
    }
    name.resize(size);
  }
  const std::wstring opened = Path(name).filename().wstring();
  const std::wstring wanted = path.filename().wstring();
  return CompareStringOrdinal(opened.data(), static_cast<int>(opened.size()), wanted.data(),
                              static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

/// Renames `file`, which is open, to `target` through its own handle, replacing what is there: not
/// shared for deletion, it cannot be renamed by its path. Within one folder a renaming is never a
/// copy, so it is written through as it is made.
bool rename_open_file(HANDLE file, const Path& target) {
  const std::wstring name = std::filesystem::absolute(target).wstring();
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), rename->FileName);
  return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size())) != 0;
}

struct Beside {};

class WindowsOutputFile final : public OutputFile {
 public:
  /// An existing file, to be written in place: what is written shows in the copies of the version
  /// that its path names.
  explicit WindowsOutputFile(const Path& file)
      : path_(file),
        shown_(file),
        version_(versions().current(file)),
        file_(std::make_unique<Handle>(file, GENERIC_WRITE, OPEN_EXISTING, "写入")) {}

  /// A temporary of its own beside `target`, which names it in messages. Nothing reads it, so it
  /// has no copies.
  WindowsOutputFile(const Path& target, Beside)
      : shown_(target), file_(std::make_unique<Handle>(new_temporary(target, path_))) {}

  WindowsOutputFile(const WindowsOutputFile&) = delete;
  WindowsOutputFile& operator=(const WindowsOutputFile&) = delete;

  /// A temporary that was never put in place is removed; it is this writer's own.
  ~WindowsOutputFile() override {
    if (!version_ && file_) {
      file_.reset();
      DeleteFileW(path_.c_str());
    }
  }

  void write(std::uint64_t offset, std::string_view bytes) override {
    const std::string_view all = bytes;
    const std::uint64_t start = offset;
    while (!bytes.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD written = 0;
      if (!WriteFile(file_->get(), bytes.data(), wanted, &written, &at)) fail("写入", shown_);
      bytes.remove_prefix(written);
      offset += written;
    }
    if (version_) versions().written(*version_, start, all);
  }

  void begin_flush() noexcept override {}

  void flush() override {
    if (!FlushFileBuffers(file_->get())) fail("写入", shown_);
  }

  void replace(const Path& target) override {
    const DWORD code =
        retried_while_held(target, [&] { return rename_open_file(file_->get(), target); });
    if (code != ERROR_SUCCESS) fail("写入", target, code);
    versions().forget(target);
    const std::unique_ptr<Handle> written = std::move(file_);
    const std::uint64_t mine = number_of(written->get());
    // While this file is open, no other file can have its number.
    const HANDLE placed = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (placed == INVALID_HANDLE_VALUE) fail("写入", target, Handle::reason_of_failed_open(target));
    const Handle in_place(placed);
    // Both lie in one folder, so on one volume.
    if (mine != 0 && number_of(in_place.get()) != mine) {
      throw Error(
          Fault::kFileAccess,
          fmt::format("无法写入{}：另一程序同时写入了该文件，已由它的文件取代", text_of(target)));
    }
  }

 private:
  Path path_;
  Path shown_;
  std::shared_ptr<Version> version_;
  std::unique_ptr<Handle> file_;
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

class WindowsFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileContents> read(const Path& file) override {
    return std::make_unique<CopyInMemory>(file);
  }

  std::unique_ptr<OutputFile> create_beside(const Path& target) override {
    remove_abandoned_temporaries_of(*this, target);
    return std::make_unique<WindowsOutputFile>(target, Beside{});
  }

  std::unique_ptr<OutputFile> open_for_update(const Path& file) override {
    return std::make_unique<WindowsOutputFile>(file);
  }

  void remove(const Path& file) override {
    const DWORD code = retried_while_held(file, [&] { return DeleteFileW(file.c_str()); });
    if (code == ERROR_SUCCESS) versions().forget(file);
    if (code != ERROR_SUCCESS && !is_missing(code)) fail("删除", file, code);
  }

  std::vector<std::string> list(const Path& folder) override {
    std::error_code error;
    std::vector<std::string> names = names_in(folder, error);
    const bool not_a_folder =
        error.category() == std::system_category() && error.value() == ERROR_DIRECTORY;
    if (error && !is_missing(error) && !not_a_folder) fail("读取", folder, error);
    return names;
  }

  std::vector<FolderEntry> entries(const Path& folder) override {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (is_missing(code) || code == ERROR_DIRECTORY) return {};
      fail("读取", folder, reason_of_failure(folder, code));
    }
    std::vector<FolderEntry> entries;
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      entries.push_back({text_of(Path(name)), kind_of(found.dwFileAttributes)});
    } while (FindNextFileW(search, &found));
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) fail("读取", folder, code);
    return entries;
  }

  bool remove_abandoned(const Path& file) override {
    // Shared with none, it opens only while no program has the file open, and keeps every other
    // from opening it until it is gone. A link is opened as itself, not what it leads to.
    const HANDLE opened =
        CreateFileW(file.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (is_missing(code) || code == ERROR_SHARING_VIOLATION) return false;
      fail("删除", file, code);
    }
    const Handle held(opened);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(held.get(), &information)) fail("删除", file);
    if ((information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !named_as_opened(held.get(), file)) {
      return false;
    }
    FILE_DISPOSITION_INFO removal{};
    removal.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(held.get(), FileDispositionInfo, &removal, sizeof(removal))) {
      fail("删除", file);
    }
    versions().forget(file);
    return true;
  }

  void create_folder(const Path& folder) override {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail("建立", folder, error);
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

std::string reason_for(const std::error_code& error) {
  if (error.category() != std::generic_category()) {
    return reason_for_code(static_cast<DWORD>(error.value()));
  }
  if (error.value() == ENOTDIR) return "路径中有一项是文件，不是目录";
  // The C library's numbers, by the Windows codes that mean the same.
  static constexpr std::pair<int, DWORD> kSame[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND}, {EEXIST, ERROR_FILE_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},   {EBUSY, ERROR_SHARING_VIOLATION},
      {EROFS, ERROR_WRITE_PROTECT},   {EISDIR, ERROR_DIRECTORY},
      {EFBIG, ERROR_FILE_TOO_LARGE},  {EIO, ERROR_CRC},
  };
  for (const auto& [number, code] : kSame) {
    if (number == error.value()) return reason_for_code(code);
  }
  return std::generic_category().message(error.value());
}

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
