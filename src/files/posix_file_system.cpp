// The only file that calls the operating system.

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "files/error.h"
#include "files/file_system.h"
#include "files/reads.h"

namespace vemo {
namespace {

/// Our words for the failures that a file, a folder or a lock can meet; none for the rest.
/// `out_of_entries` is set only for ENOSPC: whether the drive has run out of file entries rather
/// than of space.
std::optional<std::string_view> words_for(int code, bool out_of_entries = false) {
  switch (code) {
    case ENOENT:
      return "文件或目录不存在";
    case ENOTDIR:
      return "路径中有一项是文件，不是目录";
    case EEXIST:
      return "已有同名的文件";
    case ENOSPC:
      return out_of_entries ? "磁盘的文件数已满，不能再建立文件" : "磁盘空间不够";
    case EDQUOT:
      return "磁盘空间不够";
    case EROFS:
      return "磁盘写保护";
    case EACCES:
    case EPERM:
      return "没有权限";
    case EBUSY:
    case ETXTBSY:
      return "文件正被其他程序使用";
    case EISDIR:
      return "这是目录，不是文件";
    case EFBIG:
    case EOVERFLOW:
      return "文件太大";
    case EIO:
      return "磁盘读写错误";
    case ENAMETOOLONG:
      return "文件名或路径太长";
    case ENOLCK:
      return "该磁盘不能锁定文件";
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
      return "该磁盘或系统不支持这项操作";
    case EAGAIN:
      return "系统资源暂时不够，请稍后再试";
    case EMFILE:
      return "本程序打开的文件太多";
    case ENFILE:
      return "系统打开的文件太多";
    case ENOMEM:
      return "内存不够";
    case ELOOP:
      return "路径中的链接太多或指向自身";
    case EXDEV:
      return "不能在两个磁盘之间改名";
    case ENXIO:
    case ENODEV:
      return "设备不存在或没有准备好";
    case ENOMEDIUM:
      return "驱动器中没有磁盘";
    case ESTALE:
      return "网络上的文件已失效，请重新打开";
    case ETIMEDOUT:
      return "网络连接超时";
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
      return "网络连接中断";
    case ENOTEMPTY:
      return "目录不是空的";
    case EMLINK:
      return "文件的链接数已满";
    case EINTR:
      return "操作被中断";
    default:
      return std::nullopt;
  }
}

/// Where we have no words of our own, the system's, with its number.
std::string reason_for(int code, bool out_of_entries = false) {
  if (const std::optional<std::string_view> ours = words_for(code, out_of_entries)) {
    return std::string(*ours);
  }
  return fmt::format("操作系统报告了错误（{}，系统错误号{}）",
                     std::generic_category().message(code), code);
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
[[noreturn]] void fail(std::string_view action, const Path& path, int code = errno,
                       Place where = {}) {
  throw Error(code == ENOENT ? Fault::kFileMissing : Fault::kFileAccess,
              fmt::format("无法{}{}：{}", action, text_of(path), reason_for(code)), where.file,
              where.line)
      .from_system(code);
}

/// As fail(), for changes that did not reach the medium: with the system's own words for it too,
/// since they may say more than ours.
[[noreturn]] void fail_to_store(const Path& path, int code = errno, Place where = {}) {
  const std::optional<std::string_view> ours = words_for(code);
  const std::string reason =
      ours ? fmt::format("{}（{}）", *ours, std::generic_category().message(code))
           : reason_for(code);
  throw Error(Fault::kFileAccess, fmt::format("无法写入{}：{}", text_of(path), reason), where.file,
              where.line)
      .from_system(code);
}

/// As fail(), for a file that could not be made in `folder`.
[[noreturn]] void fail_to_make(const Path& shown, const Path& folder, int code = errno,
                               Place where = {}) {
  struct statvfs status {};
  const bool out_of_entries = code == ENOSPC && ::statvfs(folder.c_str(), &status) == 0 &&
                              status.f_files > 0 && status.f_favail == 0;
  throw Error(code == ENOENT ? Fault::kFileMissing : Fault::kFileAccess,
              fmt::format("无法写入{}：{}", text_of(shown), reason_for(code, out_of_entries)),
              where.file, where.line)
      .from_system(code);
}

class Descriptor {
 public:
  /// Its failure is told at `where`, the place that opens it.
  Descriptor(const Path& path, int flags, std::string_view action, Place where = {})
      : value_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {
    if (value_ < 0) fail(action, path, errno, where);
  }
  /// Leaves it to the caller to see whether it opened.
  Descriptor(const Path& path, int flags) : value_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (value_ >= 0) ::close(value_);
  }

  int get() const { return value_; }
  bool opened() const { return value_ >= 0; }

 private:
  int value_;
};

// A page of a mapped file that the file no longer has (it was cut short under its reader) or that
// the medium cannot give ends the process with SIGBUS when it is touched. The handler below puts
// zeros in its place and notes the loss, and whatever read the file is told before its result is
// used or stored. A signal's handler belongs to the whole process, so the mappings that it guards
// are one table of the process: it stays in this file, the one that calls the operating system, and
// holds no more than a handler may touch.
namespace guarded {

struct Mapping {
  /// Null while the slot guards nothing; set last, once the rest is in place.
  std::atomic<const char*> start{nullptr};
  std::size_t size = 0;
  /// The reading that the loss is noted in, and whose descriptor tells a cut from a lost page;
  /// null while the slot is free.
  std::atomic<Reading*> reading{nullptr};
};

constexpr std::size_t kMappings = 256;
std::array<Mapping, kMappings> mappings;
/// Counted by the handler, so that a writer can see at the cost of a load that nothing was lost.
std::atomic<unsigned> losses{0};
struct sigaction previous {};
std::size_t page_size = 4096;

void on_bus_error(int signal, siginfo_t* info, void* context) {
  const auto* address = static_cast<const char*>(info->si_addr);
  for (Mapping& mapping : mappings) {
    const char* start = mapping.start.load(std::memory_order_acquire);
    if (start == nullptr || address < start || address >= start + mapping.size) continue;
    const std::size_t offset = static_cast<std::size_t>(address - start) / page_size * page_size;
    // Null if the mapping is let go meanwhile: its pages are lost all the same.
    Reading* const reading = mapping.reading.load(std::memory_order_acquire);
    struct stat status {};
    const bool cut = reading != nullptr && ::fstat(reading->descriptor, &status) == 0 &&
                     static_cast<std::size_t>(status.st_size) <= offset;
    // Past the end of a file that was cut short, every page is lost alike.
    const std::size_t length = cut ? mapping.size - offset : page_size;
    if (::mmap(const_cast<char*>(start) + offset, length, PROT_READ,
               MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED) {
      break;
    }
    int whole = static_cast<int>(ReadLoss::kWhole);
    if (reading != nullptr) {
      reading->fault.compare_exchange_strong(
          whole, static_cast<int>(cut ? ReadLoss::kCutShort : ReadLoss::kUnreadable));
    }
    losses.fetch_add(1, std::memory_order_release);
    return;
  }
  // Not a page of a file: what was to happen before this handler came. SIG_DFL and SIG_IGN are no
  // functions, whichever of the two members holds them. A fault comes again once this returns,
  // and the system ends a program that ignores it; a signal that another program sent does not
  // come again.
  const bool sent = info->si_code <= 0;
  if (previous.sa_handler == SIG_IGN) {
    if (!sent) ::signal(signal, SIG_DFL);
    return;
  }
  if (previous.sa_handler == SIG_DFL) {
    ::signal(signal, SIG_DFL);
    if (sent) ::raise(signal);
    return;
  }
  // With the signals blocked that it asked to have blocked while it runs.
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &previous.sa_mask, &before);
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal, info, context);
  } else {
    previous.sa_handler(signal);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool install() {
  page_size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = on_bus_error;
  // On the stack for signals where there is one, as a handler that comes after it may expect.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  return ::sigaction(SIGBUS, &action, &previous) == 0;
}

/// The slot that now guards `size` bytes at `start`, mapped for `reading`; none if all are taken.
/// Under reads_lock().
std::optional<std::size_t> guard(const void* start, std::size_t size, Reading& reading) {
  static const bool installed = install();
  if (!installed) return std::nullopt;
  for (std::size_t slot = 0; slot < kMappings; ++slot) {
    Mapping& mapping = mappings[slot];
    if (mapping.reading.load(std::memory_order_relaxed) != nullptr) continue;
    mapping.reading.store(&reading, std::memory_order_release);
    mapping.size = size;
    mapping.start.store(static_cast<const char*>(start), std::memory_order_release);
    return slot;
  }
  return std::nullopt;
}

/// Ends the guard of `slot`, before its pages are unmapped. Under reads_lock().
void release(std::size_t slot) {
  Mapping& mapping = mappings[slot];
  mapping.start.store(nullptr, std::memory_order_release);
  mapping.reading.store(nullptr, std::memory_order_release);
}

/// The readings held now, under reads_lock().
template <class Each>
void for_each_held(Each each) {
  for (Mapping& mapping : mappings) {
    if (Reading* const reading = mapping.reading.load(std::memory_order_relaxed)) each(*reading);
  }
}

}  // namespace guarded

FileStamp stamp_of(const struct stat& status) {
  return {.volume = static_cast<std::uint64_t>(status.st_dev),
          .number = static_cast<std::uint64_t>(status.st_ino),
          .size = static_cast<std::uint64_t>(status.st_size),
          .modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                      status.st_mtim.tv_nsec};
}

/// The program put its own file `now` in place at `path`, where `before` was, or removed `before`
/// where `now` is not known(): the readings of `reads`, and those held anywhere, learn of it. Under
/// reads_lock().
void renamed_by_program(Reads& reads, const Path& path, const FileStamp& before,
                        const FileStamp& now) {
  const Path name = path.lexically_normal();
  reads.replaced(name, before, now);
  guarded::for_each_held([&](Reading& reading) {
    if (reading.path == name || (before.known() && reading.named.same_file(before))) {
      reading.named = now;
    }
  });
}

}  // namespace

ReadLoss look_at(Reading& reading) {
  // Read into memory: what was read stays as it was.
  if (reading.descriptor < 0) return ReadLoss::kWhole;
  struct stat opened {};
  if (::fstat(reading.descriptor, &opened) != 0) return ReadLoss::kWhole;
  // A file cut within its last page loses no page: its lost bytes read as zeros without a signal.
  if (static_cast<std::size_t>(opened.st_size) < reading.mapped) return ReadLoss::kCutShort;
  const FileStamp now = stamp_of(opened);
  if (now.size != reading.stamp.size || now.modified != reading.stamp.modified) {
    return ReadLoss::kRewritten;
  }
  // A file that is gone has lost nothing that was read of it.
  struct stat named {};
  if (reading.named.known() && ::stat(reading.path.c_str(), &named) == 0 &&
      !stamp_of(named).same_file(reading.named)) {
    return ReadLoss::kReplaced;
  }
  return ReadLoss::kWhole;
}

namespace {

class MappedFile final : public FileContents {
 public:
  explicit MappedFile(const Path& path) : file_(path, O_RDONLY | O_NONBLOCK, "读取") {
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0) fail("读取", path);
    if (S_ISDIR(status.st_mode)) fail("读取", path, EISDIR);
    reading_ = ReadScope::current()->add(path, stamp_of(status));
    size_ = static_cast<std::size_t>(status.st_size);
    if (size_ == 0) {
      // Some files say that they are empty and are not, or cannot be read at all: what reading
      // says holds. A device or a pipe is read as empty, as it may never end.
      if (S_ISREG(status.st_mode)) read_whole(path);
      return;
    }
    start_ = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, file_.get(), 0);
    if (start_ == MAP_FAILED) {
      start_ = nullptr;
      fail("读取", path);
    }
    // Pages are read as they are touched, so that a command holds no more of a file than it
    // reads; a page that is lost meanwhile, or a change of the file, is told by lost_read().
    {
      const std::lock_guard lock(reads_lock());
      reading_->descriptor = file_.get();
      reading_->mapped = size_;
      slot_ = guarded::guard(start_, size_, *reading_);
      if (!slot_) reading_->descriptor = -1;
    }
    if (!slot_) {
      ::munmap(start_, size_);
      start_ = nullptr;
      read_whole(path);
    }
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() override {
    {
      // What was lost while it was held stays to be told.
      const std::lock_guard lock(reads_lock());
      const auto fault = static_cast<ReadLoss>(reading_->fault.load(std::memory_order_acquire));
      reading_->found = fault != ReadLoss::kWhole ? fault : look_at(*reading_);
      reading_->held = false;
      reading_->descriptor = -1;
      if (slot_) guarded::release(*slot_);
    }
    if (start_ != nullptr) ::munmap(start_, size_);
  }

  std::string_view bytes() const override {
    if (start_ == nullptr) return read_;
    return {static_cast<const char*>(start_), size_};
  }

  std::optional<Error> lost() const override {
    const std::lock_guard lock(reads_lock());
    const auto fault = static_cast<ReadLoss>(reading_->fault.load(std::memory_order_acquire));
    const ReadLoss loss = fault != ReadLoss::kWhole ? fault : look_at(*reading_);
    if (loss == ReadLoss::kWhole) return std::nullopt;
    return failure_of(reading_->path, loss);
  }

 private:
  void read_whole(const Path& path) {
    constexpr std::size_t kPiece = std::size_t{64} * 1024;
    for (;;) {
      const std::size_t had = read_.size();
      read_.resize(had + kPiece);
      const ssize_t got = ::read(file_.get(), read_.data() + had, kPiece);
      if (got < 0 && errno == EINTR) {
        read_.resize(had);
        continue;
      }
      if (got < 0) fail("读取", path);
      read_.resize(had + static_cast<std::size_t>(got));
      if (got == 0) break;
    }
    // A copy is sound unless the file changed while it was made.
    struct stat status {};
    if (::fstat(file_.get(), &status) == 0) {
      const FileStamp now = stamp_of(status);
      if (now.size != reading_->stamp.size || now.modified != reading_->stamp.modified) {
        throw failure_of(path, ReadLoss::kRewritten);
      }
    }
  }

  /// Open while the file is mapped, so that a lost page can be told from a file cut short.
  Descriptor file_;
  std::shared_ptr<Reading> reading_;
  void* start_ = nullptr;
  std::size_t size_ = 0;
  std::optional<std::size_t> slot_;
  /// What was read where the file could not be mapped.
  std::string read_;
};

bool same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Whether `path` still names `file`, which is open.
bool still_named(int file, const Path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(file, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         same_file(opened, named);
}

/// Where a file lies: the mount that holds it, where the system numbers mounts, and its device.
struct Mount {
  bool has_id = false;
  std::uint64_t id = 0;
  dev_t device = 0;
};

Mount mount_of(const Path& path, int flags) {
  struct statx status {};
  if (::statx(AT_FDCWD, path.c_str(), flags, STATX_MNT_ID, &status) != 0) fail("读取", path);
  return {.has_id = (status.stx_mask & STATX_MNT_ID) != 0,
          .id = status.stx_mnt_id,
          .device = makedev(status.stx_dev_major, status.stx_dev_minor)};
}

/// Locks `file`, a new temporary of this writer's at `path`, for as long as it is open: an open
/// file's own lock, which neither another descriptor of this process nor one that tests it lets go
/// of, and which other processes can test, on this machine and, over a network, on others. False if
/// the clean-up of another writer removed the file before the lock was taken: it tested the file
/// while holding a lock of its own, which this one waits for.
bool holds(int file, const Path& path) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  while (::fcntl(file, F_OFD_SETLKW, &whole) != 0) {
    // A volume without locks: its temporaries are removed by none but their writers.
    if (errno != EINTR) return true;
  }
  struct stat opened {};
  struct stat named {};
  if (::fstat(file, &opened) != 0) return true;
  if (::lstat(path.c_str(), &named) != 0) return errno != ENOENT;
  return same_file(opened, named);
}

/// Whether no live writer holds `file`, a temporary that is open. A writer of this version holds
/// its temporary locked. Earlier versions did not, so for their temporaries it asks the kernel for
/// a lease, which it grants only while no program has the file open for writing. A lease would be
/// broken by a program that opens the file for writing meanwhile, which the kernel tells its holder
/// by a signal: this one is ignored unless a handler is installed. Where it cannot tell, a writer
/// may hold the file.
bool abandoned(int file, bool earlier) {
  if (!earlier) {
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(file, F_OFD_SETLK, &whole) == 0;
  }
  return ::fcntl(file, F_SETSIG, SIGURG) == 0 && ::fcntl(file, F_SETLEASE, F_RDLCK) == 0;
}

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

struct InPlace {};
struct Beside {};

class PosixOutputFile final : public OutputFile {
 public:
  /// An existing file, to be written in place.
  PosixOutputFile(const Path& file, InPlace)
      : path_(file), shown_(file), file_(std::in_place, file, O_WRONLY, "写入", Place()) {}

  /// A temporary of its own beside `target`, which names it in messages. A writer never opens a
  /// file that it did not make, so an existing name is passed over for the next.
  PosixOutputFile(const Path& target, Beside) : shown_(target) {
    for (;;) {
      path_ = temporary_beside(target);
      file_.emplace(path_, O_WRONLY | O_CREAT | O_EXCL);
      if (file_->opened() && holds(file_->get(), path_)) break;
      if (!file_->opened() && errno != EEXIST) fail_to_make(shown_, target.parent_path());
      file_.reset();
    }
    temporary_ = true;
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  /// A temporary that was never put in place is removed; it is this writer's own.
  ~PosixOutputFile() override {
    if (temporary_) ::unlink(path_.c_str());
  }

  void write(std::uint64_t offset, std::string_view bytes) override {
    if (temporary_) {
      // Nothing made of a file that lost pages is stored; what changed otherwise is found before
      // the temporary is put in place.
      if (guarded::losses.load(std::memory_order_acquire) != 0) check_reads_whole();
      write_all(offset, bytes);
      return;
    }
    // Written in place, it is stored as soon as it is written: nothing made of a file that was
    // lost or changed meanwhile may go in. The readings of this very file learn of the change,
    // which is the program's own.
    const std::shared_ptr<Reads> reads = ReadScope::current();
    const std::lock_guard lock(reads_lock());
    if (std::optional<Error> loss = reads->first_loss(true)) throw *loss;
    write_all(offset, bytes);
    struct stat written {};
    if (::fstat(file_->get(), &written) != 0) return;
    const FileStamp now = stamp_of(written);
    guarded::for_each_held([&](Reading& reading) {
      if (!reading.stamp.same_file(now)) return;
      reading.stamp.size = now.size;
      reading.stamp.modified = now.modified;
    });
    reads->stored_whole();
  }

  void write_pieces(std::uint64_t offset, std::span<const std::string_view> pieces) override {
    // One piece goes as one write; pieces written in place go joined, as each write in place is
    // checked alone.
    if (!temporary_ || pieces.size() == 1) return OutputFile::write_pieces(offset, pieces);
    if (guarded::losses.load(std::memory_order_acquire) != 0) check_reads_whole();
    std::vector<iovec> rest;
    rest.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
      // The system reads the pieces only.
      if (!piece.empty()) rest.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    iovec* first = rest.data();
    iovec* const end = first + rest.size();
    while (first != end) {
      const auto count = static_cast<int>(std::min<std::ptrdiff_t>(end - first, IOV_MAX));
      const ssize_t written = ::pwritev(file_->get(), first, count, static_cast<off_t>(offset));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno == EFAULT) check_reads_whole();
      if (written < 0) fail("写入", shown_);
      offset += static_cast<std::uint64_t>(written);
      auto left = static_cast<std::size_t>(written);
      for (; first != end && left >= first->iov_len; ++first) left -= first->iov_len;
      if (left > 0) {
        first->iov_base = static_cast<char*>(first->iov_base) + left;
        first->iov_len -= left;
      }
    }
  }

  void begin_flush() noexcept override {
    ::sync_file_range(file_->get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  void flush() override {
    // What went in place was checked as it was written.
    if (temporary_) check_reads_whole();
    if (::fdatasync(file_->get()) != 0) fail_to_store(shown_);
  }

  void replace(const Path& target) override {
    check_reads_whole();
    const std::shared_ptr<Reads> reads = ReadScope::current();
    // Renaming over a file makes ext4 write the new one out at once, which a work table does not
    // need and all else has had already. Exchanging the two is just as much one step; the old
    // file is then this writer's own to remove, unless another program put it there after this
    // work read the file that it replaces: that one goes back.
    struct stat old {};
    const bool had_file = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (had_file &&
        ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
      struct stat swapped {};
      if (::lstat(path_.c_str(), &swapped) == 0 && replaced_since_read(*reads, target, swapped)) {
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
          temporary_ = false;  // It holds the other program's file now.
        }
        throw replaced_after_read(target);
      }
      ::unlink(path_.c_str());
    } else {
      if (had_file && replaced_since_read(*reads, target, old)) throw replaced_after_read(target);
      if (::rename(path_.c_str(), target.c_str()) != 0) fail("写入", target);
    }
    temporary_ = false;
    // This file stays open until here, so no other file can have its number.
    struct stat written {};
    struct stat placed {};
    if (::fstat(file_->get(), &written) != 0 || ::stat(target.c_str(), &placed) != 0) {
      fail("写入", target);
    }
    file_.reset();
    if (written.st_dev != placed.st_dev || written.st_ino != placed.st_ino) {
      throw Error(
          Fault::kFileAccess,
          fmt::format("无法写入{}：另一程序同时写入了该文件，已由它的文件取代", text_of(target)));
    }
    // What was read of the old file stays as it was; the name is the program's own file now.
    const std::lock_guard lock(reads_lock());
    renamed_by_program(*reads, target, had_file ? stamp_of(old) : FileStamp{}, stamp_of(placed));
    reads->stored_whole();
  }

 private:
  void write_all(std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written =
          ::pwrite(file_->get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (written < 0 && errno == EINTR) continue;
      // Bytes written from where a file lies mapped fail so when that file lost pages, which is
      // the loss to tell.
      if (written < 0 && errno == EFAULT) check_reads_whole();
      if (written < 0) fail("写入", shown_);
      bytes.remove_prefix(static_cast<std::size_t>(written));
      offset += static_cast<std::uint64_t>(written);
    }
  }

  /// Whether this work read `target` as another file than `now`, which another program has put
  /// in its place since.
  static bool replaced_since_read(Reads& reads, const Path& target, const struct stat& now) {
    const std::lock_guard lock(reads_lock());
    return reads.read_as_other_file(target, stamp_of(now));
  }

  Path path_;
  Path shown_;
  std::optional<Descriptor> file_;
  bool temporary_ = false;
};

/// A lock on the first byte of the lock file, the byte that the program locks on Windows too. It
/// is a lock of the open file, as the kernel takes to file systems that other machines share:
/// NFS, SMB and FUSE carry it to their server, where a lock of a folder can stay with the mount
/// that took it. A link in the lock file's place is not followed.
class PosixLock final : public FolderLock {
 public:
  explicit PosixLock(const Path& file)
      : file_(file, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY, "锁定") {}

  /// False if another holder has it.
  bool take(const Path& file) {
    struct flock first_byte {};
    first_byte.l_type = F_WRLCK;
    first_byte.l_whence = SEEK_SET;
    first_byte.l_start = 0;
    first_byte.l_len = 1;
    if (::fcntl(file_.get(), F_OFD_SETLK, &first_byte) == 0) return true;
    if (errno != EAGAIN && errno != EACCES) fail("锁定", file);
    return false;
  }

 private:
  Descriptor file_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileContents> read(const Path& file) override {
    return std::make_unique<MappedFile>(file);
  }

  std::unique_ptr<OutputFile> create_beside(const Path& target) override {
    remove_abandoned_temporaries_of(*this, target);
    return std::make_unique<PosixOutputFile>(target, Beside{});
  }

  std::unique_ptr<OutputFile> open_for_update(const Path& file) override {
    return std::make_unique<PosixOutputFile>(file, InPlace{});
  }

  void remove(const Path& file) override {
    struct stat removed {};
    const bool existed = ::lstat(file.c_str(), &removed) == 0;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) fail("删除", file);
    // A file that the program puts there later is its own.
    if (!existed) return;
    const std::lock_guard lock(reads_lock());
    renamed_by_program(*ReadScope::current(), file, stamp_of(removed), FileStamp{});
  }

  std::vector<std::string> list(const Path& folder) override {
    std::error_code error;
    std::vector<std::string> names = names_in(folder, error);
    if (error && error.value() != ENOENT && error.value() != ENOTDIR) {
      fail("读取", folder, error.value());
    }
    return names;
  }

  std::vector<FolderEntry> entries(const Path& folder) override {
    const Descriptor opened(folder, O_RDONLY | O_DIRECTORY);
    if (!opened.opened()) {
      if (errno == ENOENT || errno == ENOTDIR) return {};
      fail("读取", folder);
    }
    // The listing keeps a descriptor of its own, which it closes.
    DIR* const listing = ::fdopendir(::dup(opened.get()));
    if (listing == nullptr) fail("读取", folder);
    std::vector<FolderEntry> found;
    for (;;) {
      // The end of the listing leaves it as it was.
      errno = 0;
      const dirent* const entry = ::readdir(listing);
      if (entry == nullptr) break;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat status {};
      const bool told = entry->d_type != DT_UNKNOWN;
      if (!told && ::fstatat(opened.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        continue;  // Gone meanwhile.
      }
      const EntryKind kind = told ? kind_of(DTTOIF(entry->d_type)) : kind_of(status.st_mode);
      found.push_back({std::string(name), kind});
    }
    const int code = errno;
    ::closedir(listing);
    if (code != 0) fail("读取", folder, code);
    return found;
  }

  bool remove_abandoned(const Path& file) override {
    // Not followed if it is a link, and not waited on if it is a pipe.
    const Descriptor opened(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (!opened.opened()) {
      if (errno == ENOENT || errno == ELOOP) return false;
      fail("删除", file);
    }
    struct stat status {};
    if (::fstat(opened.get(), &status) != 0) fail("删除", file);
    if (!S_ISREG(status.st_mode)) return false;
    if (!abandoned(opened.get(), !is_temporary(text_of(file.filename())))) return false;
    // Held by this test, it is still the file that the name gives: its writer, if it is waiting
    // for its lock, finds it gone and makes another. Only a program that takes no lock can have put
    // another file there in between.
    if (!still_named(opened.get(), file)) return false;
    if (::unlink(file.c_str()) == 0) return true;
    if (errno != ENOENT) fail("删除", file);
    return false;
  }

  bool on_volume_of(const Path& folder, const Path& start) override {
    const Mount inside = mount_of(folder, AT_SYMLINK_NOFOLLOW);
    const Mount outside = mount_of(start, 0);
    // A folder bound into another of the same device is a mount of its own all the same.
    if (inside.has_id && outside.has_id) return inside.id == outside.id;
    return inside.device == outside.device;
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
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
  }

  std::unique_ptr<FolderLock> try_lock(const Path& folder) override {
    const Path file = folder / path_of(kLockFile);
    auto lock = std::make_unique<PosixLock>(file);
    if (lock->take(file)) return lock;
    return nullptr;
  }
};

}  // namespace

std::string reason_for(const std::error_code& error) { return reason_for(error.value()); }

// Devices have names of their own, under /dev.
bool names_a_device(std::string_view /*name*/) { return false; }

std::string_view characters_not_in_names() { return ""; }

bool is_too_long(const Path& file) {
  std::error_code unknown;
  const std::string name = text_of(std::filesystem::absolute(file, unknown));
  if (name.size() >= PATH_MAX) return true;
  for (std::size_t start = 0; start < name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (end - start > NAME_MAX) return true;
    start = end + 1;
  }
  return false;
}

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
  return std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path();
}

}  // namespace vemo
