/*
 * Finds files in a folder without regard to case, and makes, recognises and removes the
 * temporaries that writers put beside their targets. Folder's lookups all rest on find(), which
 * matches a path one step at a time against the listings. The name that temporary_beside() builds
 * is taken apart again by is_temporary() and is_temporary_of(), so the three have to agree on its
 * form.
 */
#include "files/folder.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "files/error.h"
#include "files/utf8.h"

namespace vemo {

std::vector<std::string> names_in(const Path& folder, std::error_code& error) {
  std::vector<std::string> names;
  // Steps with increment(error) because ++ would throw. A folder that cannot be opened gives an
  // empty list, and a failure midway keeps the names read so far.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(text_of(entry->path().filename()));
  }
  return names;
}

namespace {

// Temporaries already on disk carry these marks: after a change they would no longer be recognised
// and removed.
constexpr std::string_view kTemporaryMark = ".~";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kEarlierEnd = ".dbf.tmp";

/// Tells this process's temporaries from those of other processes, on this machine or another
/// that writes into the same folder.
std::uint64_t process_tag() {
  // Drawn once per process, even if threads race for it. One 32-bit draw fills the upper half, the
  // other the lower.
  static const std::uint64_t tag = [] {
    std::random_device source;
    return (std::uint64_t{source()} << 32) ^ source();
  }();
  return tag;
}

}  // namespace

Path temporary_beside(const Path& target) {
  static std::atomic<std::uint64_t> serial = 0;
  // With the tag 0x1f, the third call for "ld/vemo.dbf" gives
  // "ld/vemo.dbf.~000000000000001f-3.tmp". The serial is atomic, so two threads never share a
  // number.
  return path_of(fmt::format("{}{}{:016x}-{:x}{}", text_of(target), kTemporaryMark, process_tag(),
                             ++serial, kTemporaryEnd));
}

bool is_temporary(std::string_view name) {
  if (!name.ends_with(kTemporaryEnd)) return false;
  name.remove_suffix(kTemporaryEnd.size());
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view tag = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = tag.find('-');
  const auto hexadecimal = [](std::string_view digits) {
    return !digits.empty() && digits.find_first_not_of("0123456789abcdef") == digits.npos;
  };
  // The tag is padded to 16 digits, so the dash stands at index 16; the serial after it may have
  // any length but zero.
  return dash == 16 && hexadecimal(tag.substr(0, dash)) && hexadecimal(tag.substr(dash + 1));
}

bool is_earlier_temporary(std::string_view name) {
  return name.size() > kEarlierEnd.size() && lower_case(name).ends_with(kEarlierEnd);
}

bool is_temporary_of(std::string_view name, const Path& target) {
  // Most names in a folder are no temporaries, and are told so without a copy.
  const auto lower_ascii = [](char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  };
  // The size is tested first, as the iterator arithmetic would otherwise start before the name.
  if (name.size() < kTemporaryEnd.size() ||
      !std::equal(kTemporaryEnd.begin(), kTemporaryEnd.end(), name.end() - kTemporaryEnd.size(),
                  [&](char wanted, char letter) { return wanted == lower_ascii(letter); })) {
    return false;
  }
  const std::string lower = lower_case(name);
  const std::string table = lower_case(text_of(target.filename()));
  if (table.empty() || !lower.starts_with(table)) return false;
  const std::string_view rest = std::string_view(lower).substr(table.size());
  // For the target "vemo.dbf", "VEMO.DBF.TMP" leaves ".tmp" and is accepted; for a target that
  // does not end in ".dbf" the same ending is refused.
  if (rest == kTemporaryEnd) return is_earlier_temporary(name);
  // The last mark must follow the target's name directly: "a.dbf.~b.~" with a tag, serial and
  // ending belongs to "a.dbf.~b", not to "a.dbf".
  return rest.starts_with(kTemporaryMark) && is_temporary(name) &&
         lower.rfind(kTemporaryMark) == table.size();
}

void remove_abandoned_temporaries_of(FileSystem& files, const Path& target) noexcept {
  try {
    const Path folder = target.parent_path();
    for (const FolderEntry& entry : files.entries(folder)) {
      if (entry.kind != EntryKind::kFile || !is_temporary_of(entry.name, target)) continue;
      try {
        files.remove_abandoned(folder / path_of(entry.name));
      } catch (const Error&) {
        // It takes only space, and the next writer tries again.
      }
    }
  } catch (const std::exception&) {
    // An unreadable folder: the writer's own failure, if it has one, says why.
  }
}

// A step that is not found keeps the spelling given, and the walk goes on, so a path for a new
// file comes out whole. `exists` speaks for the last step; an empty `file` yields the folder
// itself, as existing.
Folder::Found Folder::find(std::string_view file) const {
  Found found{path_, true};
  for (const Path& step : path_of(file)) {
    const std::string wanted = lower_case(text_of(step));
    std::optional<std::string> spelling;
    for (const std::string& name : files_->list(found.path)) {
      const bool matches = name.size() == wanted.size() && lower_case(name) == wanted;
      // The greatest spelling in byte order wins, so the order of the listing does not matter:
      // "vemo.dbf" is chosen over "VEMO.DBF", as small letters sort after capitals.
      if (matches && (!spelling || name > *spelling)) spelling = name;
    }
    found = {found.path / path_of(spelling.value_or(text_of(step))), spelling.has_value()};
  }
  return found;
}

Path Folder::locate(std::string_view file) const { return find(file).path; }

std::string Folder::spelled(std::string_view file) const {
  std::string spelling = text_of(locate(file).lexically_relative(path_));
  std::replace(spelling.begin(), spelling.end(), '\\', '/');
  return spelling;
}

bool Folder::has(std::string_view file) const { return find(file).exists; }

std::shared_ptr<const FileContents> Folder::read(std::string_view file) const {
  const Found found = find(file);
  if (!found.exists) throw Error(Fault::kFileMissing, fmt::format("找不到文件{}", file));
  return files_->read(found.path);
}

}  // namespace vemo
