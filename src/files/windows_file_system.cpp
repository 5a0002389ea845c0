// The only file that calls Windows about files.
//
// Windows refuses to replace or delete a file while any program has it mapped, and a table is
// replaced while the old one is still read. So a file is read into memory whole, and no handle
// stays open once a call returns. What this process writes into a file in place is copied into
// the copies of that file read before, as a shared mapping would show it. A file is known by what
// the system says it is, whatever name it was reached by: its volume and the number that the
// volume gives it, with the path that the system resolves each of its names to. A number is reused
// once a file is gone, by ext4 under Wine and by FAT on USB sticks and diskettes, and the time a
// file was made is no help (Wine gives the time of the last write, FAT hands a new file under an
// old name the old one's): so a file that has one name and is reached under a path that its
// version was not seen under is a new version, and the program ends the version of each file that
// it replaces or removes itself.
//
// Every path is given to Windows in its long form, absolute and marked with \\?\, so that no
// limit of 260 characters applies.

#include <fmt/core.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/error.h"
#include "files/file_system.h"
#include "files/reads.h"
#include "files/utf8.h"

namespace vemo {
namespace {

/// The longest path that Windows takes in its long form, and the longest name in a folder.
constexpr std::size_t kLongestPath = 32767;
constexpr std::size_t kLongestName = 255;

/// `path` as Windows itself resolves it, absolute, with "." and "..", separators and the blanks and
/// dots at the end of a name dealt with as every program on Windows sees them, and marked so that
/// no limit of 260 characters applies. A path marked already is taken as it stands. Where Windows
/// cannot resolve it, it is given as it is, and the call that it is for fails with the reason.
std::wstring long_form(const Path& path) {
  const std::wstring& given = path.native();
  if (given.starts_with(LR"(\\?\)") || given.starts_with(LR"(\\.\)")) return given;
  std::wstring full(std::max<std::size_t>(given.size() + MAX_PATH, MAX_PATH), L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) return given;
    if (size < full.size()) {
      full.resize(size);
      break;
    }
    full.resize(size);
  }
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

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

/// Our words for the failures that a file, a folder or a lock can meet; none for the rest.
std::optional<std::string_view> words_for(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
      return "文件或目录不存在";
    case ERROR_INVALID_NAME:
      return "文件名或目录名的写法不对";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "磁盘空间不够";
    case ERROR_WRITE_PROTECT:
      return "磁盘写保护";
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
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
    case ERROR_FILENAME_EXCED_RANGE:
      return "文件名或路径太长";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_IO_DEVICE:
      return "磁盘读写错误";
    case ERROR_LOCK_FAILED:
      return "该磁盘不能锁定文件";
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER:
      return "该磁盘或系统不支持这项操作";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "本程序打开的文件太多";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
      return "内存或系统资源不够";
    case ERROR_CANT_RESOLVE_FILENAME:
      return "路径中的链接太多或指向自身";
    case ERROR_NOT_SAME_DEVICE:
      return "不能在两个磁盘之间改名";
    case ERROR_DEV_NOT_EXIST:
      return "设备不存在或没有准备好";
    case ERROR_NO_MEDIA_IN_DRIVE:
      return "驱动器中没有磁盘";
    case ERROR_SEM_TIMEOUT:
      return "网络连接超时";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_CONNECTION_ABORTED:
      return "网络连接中断";
    case ERROR_DIR_NOT_EMPTY:
      return "目录不是空的";
    case ERROR_OPERATION_ABORTED:
      return "操作被中断";
    default:
      return std::nullopt;
  }
}

/// Where we have no words of our own, the system's, with its number.
std::string reason_for_code(DWORD code) {
  if (const std::optional<std::string_view> ours = words_for(code)) return std::string(*ours);
  return fmt::format("操作系统报告了错误（{}，系统错误号{}）", system_message(code), code);
}

bool is_missing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
         code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH;
}

/// The first character in a name of `path`, below its drive or share, that Windows allows in no
/// name; none if there is none.
std::optional<wchar_t> forbidden_character_in(const Path& path) {
  const Path names = path.relative_path();
  for (const wchar_t character : names.native()) {
    const bool listed =
        character < 0x80 &&
        characters_not_in_names().find(static_cast<char>(character)) != std::string_view::npos;
    if (character < L' ' || listed) return character;
  }
  return std::nullopt;
}

/// Why a call on `path` failed with `code`. Windows tells a name that it allows in no folder as
/// it tells one that it did not find.
std::string reason_for_code(DWORD code, const Path& path) {
  const std::optional<wchar_t> character =
      code == ERROR_INVALID_NAME ? forbidden_character_in(path) : std::nullopt;
  if (!character) return reason_for_code(code);
  if (*character < L' ') return "名称中有控制字符，文件名和目录名中不能有控制字符";
  return fmt::format("名称中有“{}”，文件名和目录名中不能有{}",
                     text_of(Path(std::wstring(1, *character))), characters_not_in_names());
}

/// A place in the code, by default that of the call that gives it: of the caller, where it is a
/// default argument.
struct Place {
  Place(const char* in_file = __builtin_FILE(), int at_line = __builtin_LINE())
      : file(in_file), line(at_line) {}
  const char* file;
  int line;
};

/// A failure of the system's, told where the call that failed was made: `where` is the place of
/// that call, not of this function.
[[noreturn]] void fail(std::string_view action, const Path& path, DWORD code = GetLastError(),
                       Place where = {}) {
  throw Error(is_missing(code) ? Fault::kFileMissing : Fault::kFileAccess,
              fmt::format("无法{}{}：{}", action, text_of(path), reason_for_code(code, path)),
              where.file, where.line)
      .from_system(code);
}

/// As fail(), for changes that did not reach the medium: with the system's own words for it too,
/// since they may say more than ours.
[[noreturn]] void fail_to_store(const Path& path, DWORD code = GetLastError(), Place where = {}) {
  const std::optional<std::string_view> ours = words_for(code);
  const std::string reason =
      ours ? fmt::format("{}（{}）", *ours, system_message(code)) : reason_for_code(code);
  throw Error(Fault::kFileAccess, fmt::format("无法写入{}：{}", text_of(path), reason), where.file,
              where.line)
      .from_system(code);
}

/// The standard library reports C library error numbers as such, and Windows codes as the
/// system's; the same number means other things in the two.
bool is_missing(const std::error_code& error) {
  if (error.category() == std::generic_category()) {
    return error.value() == ENOENT || error.value() == ENOTDIR;
  }
  return is_missing(static_cast<DWORD>(error.value()));
}

[[noreturn]] void fail(std::string_view action, const Path& path, const std::error_code& error,
                       Place where = {}) {
  const std::string reason = error.category() == std::generic_category()
                                 ? reason_for(error)
                                 : reason_for_code(static_cast<DWORD>(error.value()), path);
  const Error failure(is_missing(error) ? Fault::kFileMissing : Fault::kFileAccess,
                      fmt::format("无法{}{}：{}", action, text_of(path), reason), where.file,
                      where.line);
  // A C library number that the program worked out itself is no code of the system's.
  if (error.category() == std::generic_category()) throw failure;
  throw failure.from_system(error.value());
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// How long a replacement waits for another program, such as a virus scanner, to let go of the
/// file that it replaces, or of one of that name that it holds for deletion.
constexpr int kTries = 20;
constexpr DWORD kPause = 50;

/// Whether another program holds `path` open. Windows will not replace or remove such a file even
/// where that program shares it for deletion.
bool held_by_another(const Path& path) {
  const HANDLE probe =
      CreateFileW(long_form(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool is_folder(const Path& path) {
  const DWORD kind = GetFileAttributesW(long_form(path).c_str());
  return kind != INVALID_FILE_ATTRIBUTES && (kind & FILE_ATTRIBUTE_DIRECTORY);
}

/// Calls `attempt` until it succeeds or fails for another reason than a file that another program
/// holds, for a while. Returns the last code, and gives a file still held its own reason.
template <typename Attempt>
DWORD retried_while_held(const Path& path, const Attempt& attempt) {
  for (int tries = 1;; ++tries) {
    if (attempt()) return ERROR_SUCCESS;
    const DWORD code = GetLastError();
    const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
    if (!held || (code == ERROR_ACCESS_DENIED && is_folder(path))) return code;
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
  if (is_folder(path)) return system_error_code(ERROR_DIRECTORY);
  if (code == ERROR_PATH_NOT_FOUND) {
    for (Path folder = path.parent_path(); folder.has_relative_path();
         folder = folder.parent_path()) {
      const DWORD above = GetFileAttributesW(long_form(folder).c_str());
      if (above == INVALID_FILE_ATTRIBUTES) continue;
      if (!(above & FILE_ATTRIBUTE_DIRECTORY)) return {ENOTDIR, std::generic_category()};
      break;
    }
  }
  return system_error_code(code);
}

class Handle {
 public:
  /// Its failure is told at `where`, the place that opens it.
  Handle(const Path& path, DWORD access, DWORD disposition, std::string_view action,
         DWORD attributes = FILE_ATTRIBUTE_NORMAL, Place where = {})
      : value_(CreateFileW(long_form(path).c_str(), access, kShareAll, nullptr, disposition,
                           attributes, nullptr)) {
    if (value_ == INVALID_HANDLE_VALUE) fail(action, path, reason_of_failed_open(path), where);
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

/// What the system says a file is, whichever of its names it was opened by.
struct Identity {
  DWORD volume = 0;
  std::uint64_t number = 0;

  auto operator<=>(const Identity&) const = default;
};

/// An open file as the system sees it.
struct Seen {
  Identity identity;
  /// The number of its names, as hard links give a file more than one.
  DWORD names = 1;
  /// The path that the system resolves the name it was opened by to, without regard to case.
  std::wstring final_path;
  /// Its size and time of last write, as it was seen.
  std::uint64_t size = 0;
  std::int64_t modified = 0;
};

/// The path that the system resolves the name by which `file` was opened to, on its volume's own
/// name; none if it does not say.
std::optional<std::wstring> final_path_of(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    if (size == 0) return std::nullopt;
    const bool whole = size < path.size();
    path.resize(size);
    if (whole) return path;
  }
}

/// None if the system does not say, or where the volume gives files no numbers.
std::optional<Seen> seen(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
  Seen seen{.identity = {.volume = information.dwVolumeSerialNumber,
                         .number = (std::uint64_t{information.nFileIndexHigh} << 32) |
                                   information.nFileIndexLow},
            .names = information.nNumberOfLinks,
            .size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow,
            .modified = static_cast<std::int64_t>(
                (std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                information.ftLastWriteTime.dwLowDateTime)};
  if (seen.identity.number == 0) return std::nullopt;
  std::optional<std::wstring> path = final_path_of(file);
  if (!path) return std::nullopt;
  CharLowerBuffW(path->data(), static_cast<DWORD>(path->size()));
  seen.final_path = std::move(*path);
  return seen;
}

class CopyInMemory;

/// The copies in memory of one version of a file.
struct Version {
  explicit Version(std::optional<Identity> file) : identity(file) {}
  Version(const Version&) = delete;
  Version& operator=(const Version&) = delete;
  ~Version();

  std::optional<Identity> identity;
  /// The final paths that it was seen under.
  std::set<std::wstring> paths;
  std::vector<CopyInMemory*> copies;
};

/// The version of each file that this program holds copies of or writes in place, and the copies
/// in memory of each version that are alive.
class Versions {
 public:
  /// The version of the file `seen` now; one of its own where the system does not say what the
  /// file is.
  std::shared_ptr<Version> of(const std::optional<Seen>& seen) {
    if (!seen) return std::make_shared<Version>(std::nullopt);
    const std::lock_guard lock(mutex_);
    std::weak_ptr<Version>& known = current_[seen->identity];
    std::shared_ptr<Version> version = known.lock();
    if (version && !version->paths.contains(seen->final_path) && seen->names <= 1) {
      // The number is another file's now: the one that had it had another path, and this file
      // has no other name.
      version.reset();
    }
    if (!version) {
      version = std::make_shared<Version>(seen->identity);
      known = version;
    }
    version->paths.insert(seen->final_path);
    return version;
  }
  /// The file is gone: one that is later given the same identity is another, and the copies of
  /// this one keep what they hold.
  void end(const Identity& identity) {
    const std::lock_guard lock(mutex_);
    current_.erase(identity);
  }
  bool any() {
    const std::lock_guard lock(mutex_);
    return !current_.empty();
  }
  /// The last holder of `version` lets go of it.
  void let_go(const Version& version) {
    const std::lock_guard lock(mutex_);
    const auto known = current_.find(*version.identity);
    if (known != current_.end() && known->second.expired()) current_.erase(known);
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
  std::map<Identity, std::weak_ptr<Version>> current_;
};

Versions& versions() {
  static Versions all;
  return all;
}

Version::~Version() {
  if (identity) versions().let_go(*this);
}

/// The identity of the file that `path` names, where that is its only name, so that the file is
/// gone once it is replaced or removed. None where no version is held at all.
std::optional<Identity> sole_name(const Path& path) {
  if (!versions().any()) return std::nullopt;
  const HANDLE file = CreateFileW(long_form(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle opened(file);
  const std::optional<Seen> file_seen = seen(file);
  if (!file_seen || file_seen->names > 1) return std::nullopt;
  return file_seen->identity;
}

/// What `file` is now; none if the system does not say.
std::optional<FileStamp> stamp_of(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
  return FileStamp{
      .volume = information.dwVolumeSerialNumber,
      .number = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow,
      .size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow,
      .modified = static_cast<std::int64_t>(
          (std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
          information.ftLastWriteTime.dwLowDateTime)};
}

/// What the file that `path` names is now; none if there is none, or the system does not say.
std::optional<FileStamp> stamp_of(const Path& path) {
  const HANDLE file = CreateFileW(long_form(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const Handle held(file);
  return stamp_of(held.get());
}

class CopyInMemory final : public FileContents {
 public:
  explicit CopyInMemory(const Path& path) {
    const Handle file(path, GENERIC_READ, OPEN_EXISTING, "读取");
    const std::optional<Seen> file_seen = seen(file.get());
    version_ = versions().of(file_seen);
    // Asked once more only where the system said too little the first time.
    const std::optional<FileStamp> opened = file_seen
                                                ? FileStamp{.volume = file_seen->identity.volume,
                                                            .number = file_seen->identity.number,
                                                            .size = file_seen->size,
                                                            .modified = file_seen->modified}
                                                : stamp_of(file.get());
    reading_ = ReadScope::current()->add(path, opened.value_or(FileStamp{}));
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
    // A copy is sound unless the file changed while it was made.
    const std::optional<FileStamp> read = stamp_of(file.get());
    if (opened && read && (read->size != opened->size || read->modified != opened->modified)) {
      const std::lock_guard lock(reads_lock());
      reading_->held = false;
      throw failure_of(path, ReadLoss::kRewritten);
    }
    versions().add(*version_, this);
  }
  CopyInMemory(const CopyInMemory&) = delete;
  CopyInMemory& operator=(const CopyInMemory&) = delete;
  ~CopyInMemory() override {
    versions().remove(*version_, this);
    const std::lock_guard lock(reads_lock());
    reading_->held = false;
  }

  std::string_view bytes() const override { return bytes_; }

  void written(std::uint64_t offset, std::string_view bytes) {
    if (offset >= bytes_.size()) return;
    const std::size_t size = std::min<std::size_t>(bytes.size(), bytes_.size() - offset);
    std::copy_n(bytes.data(), size, bytes_.data() + offset);
  }

 private:
  std::shared_ptr<Version> version_;
  /// For a writer that replaces the file later, which must find the file that was read there.
  std::shared_ptr<Reading> reading_;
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
         GetDiskFreeSpaceExW(long_form(target.parent_path()).c_str(), &free, nullptr, nullptr) &&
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
      file = CreateFileW(long_form(made).c_str(), GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      return file != INVALID_HANDLE_VALUE;
    });
    if (code == ERROR_SUCCESS) return file;
    const bool pending_deletion =
        code == ERROR_ACCESS_DENIED &&
        GetFileAttributesW(long_form(made).c_str()) != INVALID_FILE_ATTRIBUTES;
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
  const std::optional<std::wstring> name = final_path_of(file);
  if (!name) return false;
  const std::wstring opened = Path(*name).filename().wstring();
  const std::wstring wanted = path.filename().wstring();
  return CompareStringOrdinal(opened.data(), static_cast<int>(opened.size()), wanted.data(),
                              static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

/// Renames `file`, which is open, to `target` through its own handle, replacing what is there: not
/// shared for deletion, it cannot be renamed by its path. Within one folder a renaming is never a
/// copy, so it is written through as it is made.
bool rename_open_file(HANDLE file, const std::wstring& name) {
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
  /// An existing file, to be written in place: what is written shows in the copies of it that were
  /// read through any of its names.
  explicit WindowsOutputFile(const Path& file)
      : path_(file),
        shown_(file),
        file_(std::make_unique<Handle>(file, GENERIC_WRITE, OPEN_EXISTING, "写入",
                                       FILE_ATTRIBUTE_NORMAL, Place())) {
    version_ = versions().of(seen(file_->get()));
  }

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
      DeleteFileW(long_form(path_).c_str());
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
    if (!FlushFileBuffers(file_->get())) fail_to_store(shown_);
  }

  void replace(const Path& target) override {
    check_reads_whole();
    const std::shared_ptr<Reads> reads = ReadScope::current();
    // Only a file that this work read is looked at: a look holds it open for a moment, which
    // another program's replacement of it must then wait for.
    bool read = false;
    {
      const std::lock_guard lock(reads_lock());
      read = reads->have_read(target);
    }
    const std::optional<FileStamp> there = read ? stamp_of(target) : std::nullopt;
    if (there) {
      const std::lock_guard lock(reads_lock());
      if (reads->read_as_other_file(target, *there)) throw replaced_after_read(target);
    }
    const std::optional<Identity> replaced = sole_name(target);
    const std::wstring to = long_form(target);
    const DWORD code =
        retried_while_held(target, [&] { return rename_open_file(file_->get(), to); });
    if (code != ERROR_SUCCESS) fail("写入", target, reason_of_failure(target, code));
    if (replaced) versions().end(*replaced);
    const std::unique_ptr<Handle> written = std::move(file_);
    const std::uint64_t mine = number_of(written->get());
    // While this file is open, no other file can have its number.
    const HANDLE placed = CreateFileW(to.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (placed == INVALID_HANDLE_VALUE) fail("写入", target, Handle::reason_of_failed_open(target));
    const Handle in_place(placed);
    // Both lie in one folder, so on one volume.
    if (mine != 0 && number_of(in_place.get()) != mine) {
      throw Error(
          Fault::kFileAccess,
          fmt::format("无法写入{}：另一程序同时写入了该文件，已由它的文件取代", text_of(target)));
    }
    // The name is the program's own file now.
    if (const std::optional<FileStamp> now = stamp_of(in_place.get())) {
      const std::lock_guard lock(reads_lock());
      const FileStamp before =
          there      ? *there
          : replaced ? FileStamp{.volume = replaced->volume, .number = replaced->number}
                     : FileStamp{};
      reads->replaced(target.lexically_normal(), before, *now);
      reads->stored_whole();
    }
  }

 private:
  Path path_;
  Path shown_;
  std::shared_ptr<Version> version_;
  std::unique_ptr<Handle> file_;
};

bool on_read_only_volume(const std::wstring& name) {
  std::wstring volume(name.size() + 1, L'\0');
  DWORD flags = 0;
  return GetVolumePathNameW(name.c_str(), volume.data(), static_cast<DWORD>(volume.size())) &&
         GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_READ_ONLY_VOLUME);
}

/// Deletes `file`, which is `name` in long form, and sees that it is gone: Wine says that it has
/// deleted a file on a read-only medium or in a read-only folder that stays, and a file that
/// another program holds open stays until that program lets go. Sets the reason where it stays.
bool deleted(const Path& file, const std::wstring& name) {
  if (!DeleteFileW(name.c_str())) return false;
  if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES && is_missing(GetLastError())) {
    return true;
  }
  SetLastError(held_by_another(file)       ? ERROR_SHARING_VIOLATION
               : on_read_only_volume(name) ? ERROR_WRITE_PROTECT
                                           : ERROR_ACCESS_DENIED);
  return false;
}

/// Makes the folder `name`, in long form, and those above it that are missing.
std::error_code made_folders(std::wstring name) {
  while (name.ends_with(L'\\') && !name.ends_with(L":\\")) name.pop_back();
  const auto made = [&] {
    if (CreateDirectoryW(name.c_str(), nullptr)) return std::error_code();
    const DWORD code = GetLastError();
    const DWORD kind = GetFileAttributesW(name.c_str());
    if (kind != INVALID_FILE_ATTRIBUTES) {
      return (kind & FILE_ATTRIBUTE_DIRECTORY) ? std::error_code()
                                               : std::error_code(ENOTDIR, std::generic_category());
    }
    return system_error_code(code);
  };
  std::error_code error = made();
  const std::size_t above = name.find_last_of(L'\\');
  if (error != system_error_code(ERROR_PATH_NOT_FOUND) || above == std::wstring::npos ||
      above <= std::wstring_view(LR"(\\?\)").size()) {
    return error;
  }
  error = made_folders(name.substr(0, above));
  return error ? error : made();
}

/// The entries of `folder`, links told as links; none if there is no such folder.
std::vector<FolderEntry> entries_of(const Path& folder) {
  std::wstring pattern = long_form(folder);
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  std::vector<FolderEntry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (is_missing(code) || code == ERROR_DIRECTORY) return entries;
    fail("读取", folder, reason_of_failure(folder, code));
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") {
      entries.push_back({text_of(Path(name)), kind_of(found.dwFileAttributes)});
    }
  } while (FindNextFileW(search, &found));
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) fail("读取", folder, code);
  return entries;
}

/// The serial number of the volume that holds `path`, opened with `flags` beside those that a
/// folder needs.
DWORD volume_of(const Path& path, DWORD flags) {
  const HANDLE opened =
      CreateFileW(long_form(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (opened == INVALID_HANDLE_VALUE) fail("读取", path, Handle::reason_of_failed_open(path));
  const Handle held(opened);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(held.get(), &information)) fail("读取", path);
  return information.dwVolumeSerialNumber;
}

/// A lock on the first byte of the lock file, hidden in the folder, which Windows takes to the
/// server of a shared folder.
class WindowsLock final : public FolderLock {
 public:
  explicit WindowsLock(const Path& file)
      : file_(file, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, "锁定", FILE_ATTRIBUTE_HIDDEN) {}

  /// False if another holder has it.
  bool take(const Path& file) {
    OVERLAPPED start{};
    if (LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &start)) {
      return true;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION) fail("锁定", file);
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
    const std::optional<Identity> removed = sole_name(file);
    bool read = false;
    {
      const std::lock_guard lock(reads_lock());
      read = ReadScope::current()->have_read(file);
    }
    const std::optional<FileStamp> stamp = read ? stamp_of(file) : std::nullopt;
    const std::wstring name = long_form(file);
    const DWORD code = retried_while_held(file, [&] { return deleted(file, name); });
    if (code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND) {
      if (removed) versions().end(*removed);
      // A file that the program puts there later is its own.
      if (stamp) {
        const std::lock_guard lock(reads_lock());
        ReadScope::current()->replaced(file.lexically_normal(), *stamp, FileStamp{});
      }
      return;
    }
    const std::error_code reason = reason_of_failure(file, code);
    // A file in the way of a folder above it is no missing file, as on other systems.
    const bool not_a_folder = reason.category() == std::generic_category();
    if (!is_missing(code) || not_a_folder) fail("删除", file, reason);
  }

  std::vector<std::string> list(const Path& folder) override {
    std::vector<std::string> names;
    for (FolderEntry& entry : entries_of(folder)) names.push_back(std::move(entry.name));
    return names;
  }

  std::vector<FolderEntry> entries(const Path& folder) override { return entries_of(folder); }

  bool remove_abandoned(const Path& file) override {
    // Shared with none, it opens only while no program has the file open, and keeps every other
    // from opening it until it is gone. A link is opened as itself, not what it leads to.
    const HANDLE opened = CreateFileW(
        long_form(file).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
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
    if (const std::optional<Seen> removed = seen(held.get()); removed && removed->names <= 1) {
      versions().end(removed->identity);
    }
    return true;
  }

  bool on_volume_of(const Path& folder, const Path& start) override {
    return volume_of(folder, FILE_FLAG_OPEN_REPARSE_POINT) == volume_of(start, 0);
  }

  void create_folder(const Path& folder) override {
    const std::error_code error = made_folders(long_form(folder));
    if (error) fail("建立", folder, error);
  }

  // A replacement is written through to the medium as it is made.
  void flush_folder(const Path&) override {}

  std::uint64_t free_bytes(const Path& folder) override {
    ULARGE_INTEGER free{};
    std::wstring name = long_form(folder);
    if (!name.ends_with(L'\\')) name += L'\\';
    if (!GetDiskFreeSpaceExW(folder.empty() ? nullptr : name.c_str(), &free, nullptr, nullptr)) {
      fail("写入", folder);
    }
    return free.QuadPart;
  }

  std::unique_ptr<FolderLock> try_lock(const Path& folder) override {
    const Path file = folder / path_of(kLockFile);
    auto lock = std::make_unique<WindowsLock>(file);
    if (lock->take(file)) return lock;
    return nullptr;
  }
};

}  // namespace

std::string reason_for(const std::error_code& error) {
  if (error.category() != std::generic_category()) {
    return reason_for_code(static_cast<DWORD>(error.value()));
  }
  if (error.value() == ENOTDIR) return "路径中有一项是文件，不是目录";
  // The C library's numbers, by the Windows codes that mean the same.
  static constexpr std::pair<int, DWORD> kSame[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {EEXIST, ERROR_FILE_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {EBUSY, ERROR_SHARING_VIOLATION},
      {EROFS, ERROR_WRITE_PROTECT},
      {EISDIR, ERROR_DIRECTORY},
      {EFBIG, ERROR_FILE_TOO_LARGE},
      {EIO, ERROR_CRC},
      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EINVAL, ERROR_INVALID_PARAMETER},
      {ENOSYS, ERROR_NOT_SUPPORTED},
      {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
      {ENOLCK, ERROR_LOCK_FAILED},
      {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
      {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {EAGAIN, ERROR_NO_SYSTEM_RESOURCES},
      {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
      {EXDEV, ERROR_NOT_SAME_DEVICE},
      {ENXIO, ERROR_DEV_NOT_EXIST},
      {ETIMEDOUT, ERROR_SEM_TIMEOUT},
      {ECONNRESET, ERROR_NETNAME_DELETED},
      {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
      {EINTR, ERROR_OPERATION_ABORTED},
  };
  for (const auto& [number, code] : kSame) {
    if (number == error.value()) return reason_for_code(code);
  }
  return fmt::format("操作系统报告了错误（{}，系统错误号{}）",
                     std::generic_category().message(error.value()), error.value());
}

bool names_a_device(std::string_view name) {
  // Windows reads a name up to its first dot, without the blanks at its end.
  std::string stem = lower_case(name.substr(0, name.find('.')));
  while (stem.ends_with(' ')) stem.pop_back();
  static constexpr std::string_view kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  if (std::find(std::begin(kDevices), std::end(kDevices), stem) != std::end(kDevices)) return true;
  if (!stem.starts_with("com") && !stem.starts_with("lpt")) return false;
  const std::string_view number = std::string_view(stem).substr(3);
  // The ports 1 to 9, and those that the system numbers with superscripts.
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\u00b9" ||
         number == "\u00b2" || number == "\u00b3";
}

std::string_view characters_not_in_names() { return R"(<>:"|?*)"; }

bool is_too_long(const Path& file) {
  const std::wstring name = long_form(file);
  if (name.size() >= kLongestPath) return true;
  for (std::size_t start = 0; start < name.size();) {
    const std::size_t end = std::min(name.find(L'\\', start), name.size());
    if (end - start > kLongestName) return true;
    start = end + 1;
  }
  return false;
}

FileSystem& system_files() {
  static WindowsFileSystem files;
  return files;
}

// A copy in memory stays as it was read.
ReadLoss look_at(Reading& /*reading*/) { return ReadLoss::kWhole; }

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
