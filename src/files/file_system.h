#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/error.h"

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
  /// The failure of these bytes, if the file lost some of them under its reader, or was rewritten
  /// or replaced since it was opened: for what shows them after the command that read them.
  virtual std::optional<Error> lost() const { return std::nullopt; }
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::uint64_t offset, std::string_view bytes) = 0;
  /// Writes `pieces` one after another from `offset`, from wherever each lies. A system that
  /// writes only from one place writes them joined.
  virtual void write_pieces(std::uint64_t offset, std::span<const std::string_view> pieces) {
    if (pieces.size() == 1) return write(offset, pieces.front());
    std::string joined;
    for (const std::string_view piece : pieces) joined += piece;
    write(offset, joined);
  }
  /// A hint that what was written may start on its way to the medium, so that flush() has less to
  /// wait for.
  virtual void begin_flush() noexcept = 0;
  /// Returns once all that was written is on the medium.
  virtual void flush() = 0;
  /// Puts this very file in place of `target`, in one step, and closes it. Throws if, when it is
  /// done, `target` names another file: one that another program put there meanwhile.
  virtual void replace(const Path& target) = 0;
};

/// What a name in a folder stands for, as the folder itself says: a symbolic link or a junction is
/// a link, wherever it leads.
enum class EntryKind { kFile, kFolder, kLink, kOther };

struct FolderEntry {
  std::string name;
  EntryKind kind;
  bool operator==(const FolderEntry&) const = default;
};

/// The file in a folder that FileSystem::try_lock() locks: locks of files are what file systems
/// shared over a network carry to every machine. It stays in the folder, empty, as every program
/// that opens it would otherwise lock a file of its own.
constexpr std::string_view kLockFile = "vemo.lck";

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
  /// A new, empty file beside `target`, under a name that no other writer uses, for replace() to
  /// put in place of `target`. Its failures name `target`. Unless it is put in place, it is removed
  /// when it is destroyed. While it lives, it holds the file so that remove_abandoned() in this or
  /// another program leaves it alone. It first removes the temporaries of `target` that no live
  /// writer holds, so that writers killed again and again leave no more than one behind.
  virtual std::unique_ptr<OutputFile> create_beside(const Path& target) = 0;
  virtual std::unique_ptr<OutputFile> open_for_update(const Path& file) = 0;
  /// A missing file is no failure.
  virtual void remove(const Path& file) = 0;

  /// The names in `folder`; none if there is no such folder.
  virtual std::vector<std::string> list(const Path& folder) = 0;
  /// The names in `folder` and what each stands for, with no link followed; none if there is no
  /// such folder.
  virtual std::vector<FolderEntry> entries(const Path& folder) = 0;
  /// Removes `file`, a temporary of a writer, unless a live writer holds it or it is no plain file;
  /// a link is never followed. Returns whether it was removed; a missing file was not.
  virtual bool remove_abandoned(const Path& file) = 0;
  /// Whether `folder`, not followed if it is a link, lies on the volume that holds `start`: a
  /// volume mounted inside a folder is one of its own.
  virtual bool on_volume_of(const Path& folder, const Path& start) = 0;
  /// An existing folder is no failure.
  virtual void create_folder(const Path& folder) = 0;
  /// Returns once the renamings in `folder` are on the medium.
  virtual void flush_folder(const Path& folder) = 0;
  virtual std::uint64_t free_bytes(const Path& folder) = 0;
  /// Locks kLockFile in `folder`, which it makes where it is missing, for one holder at a time,
  /// in this or another process, on this or another machine. Null if another holder has the lock;
  /// throws where the lock cannot be taken.
  virtual std::unique_ptr<FolderLock> try_lock(const Path& folder) = 0;
};

/// The names in `folder`, as the standard library lists them. `error` says why the list ends early,
/// if it does.
std::vector<std::string> names_in(const Path& folder, std::error_code& error);

/// A name beside `target` for a writer's temporary: each call gives one that no writer in this or
/// another process has been given, unless by a chance that exclusive creation then catches.
Path temporary_beside(const Path& target);
/// Whether `name` is one that temporary_beside() gives.
bool is_temporary(std::string_view name);
/// Whether `name` is one that earlier versions of the program wrote a table through:
/// "NAME.dbf.tmp". Those writers held it in no way that another program can test.
bool is_earlier_temporary(std::string_view name);
/// Whether `name`, beside `target`, is a temporary of `target`: one that temporary_beside() gives
/// for it, or the earlier one. Case does not matter.
bool is_temporary_of(std::string_view name, const Path& target);
/// Removes the temporaries of `target` beside it that no live writer holds, as far as it can; what
/// it cannot remove stays for the next writer.
void remove_abandoned_temporaries_of(FileSystem& files, const Path& target) noexcept;

/// Whether `file` is a longer name than the system takes, as a whole or in one of its names: a
/// caller that makes several files asks it of each before it writes the first.
bool is_too_long(const Path& file);

/// Whether the system takes `name`, one name in a path, for a device rather than a file or a
/// folder, whatever extension, blanks or dots follow it.
bool names_a_device(std::string_view name);

/// The characters beside the separators that the system allows in no name of a file or a folder,
/// as it says only that it finds no such file where a name has one.
std::string_view characters_not_in_names();

/// Why a call of the standard library failed, in words for the clerk. Its codes are C library error
/// numbers or the system's own, as `error` says.
std::string reason_for(const std::error_code& error);

class Reads;

/// The files that one piece of work reads: a command, or one try of a form. What the system's own
/// files read on a thread belongs to the scope that is open there, and a loss of one of them is
/// told to that work alone, however many threads ask meanwhile. The outermost scope of a thread
/// stands alone; one opened inside it is part of it: its stores answer for what the outer one read
/// too, and what it does not tell goes to the outer one when it ends. Without any scope, a thread's
/// reads are its own, and a loss of one is told while its contents live and once more after.
class ReadScope {
 public:
  ReadScope();
  /// Makes `reads`, which another thread began, the reads of this thread while this lives: for
  /// work that it hands over.
  explicit ReadScope(std::shared_ptr<Reads> reads);
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
  ~ReadScope();

  /// The losses met so far have been told: lost_read() tells none of them again.
  void told();

  /// The reads of the scope that is open on this thread.
  static std::shared_ptr<Reads> current();

 private:
  std::shared_ptr<Reads> reads_;
  std::shared_ptr<Reads> previous_;
  bool joined_;
};

/// The failure of a file that the work of this thread's scope read, where the file lost bytes under
/// its reader (cut short, or a page that the medium could not give: what was lost reads as zeros),
/// or was rewritten or replaced by another program since it was opened. Nothing made of that file
/// may be used or stored once this tells of it. A file that changed only after the work stored
/// what it made of it whole spoils nothing, so it is not told; neither is a loss told already.
/// Where files are read into memory whole, none is cut short.
std::optional<Error> lost_read();
/// Throws for any loss of a file that the work of this thread's scope read, told or not, stored or
/// not: the system's own files call it before they store anything.
void check_reads_whole();

/// The operating system's own file system.
FileSystem& system_files();

/// The folder that stands for the first drive: the user's home where drives have no letters.
Path default_drive();

/// The folder that holds the running program.
Path program_folder();

}  // namespace vemo
