#include "files/pending_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/error.h"
#include "files/utf8.h"

namespace vemo {
namespace {

// Small enough to stay in the processor's cache.
constexpr std::size_t kBufferSize = std::size_t{256} * 1024;
// The medium writes one batch while the next is being worked out.
constexpr std::size_t kBatchSize = 16 * kBufferSize;

/// Whether `entry` of a folder that holds `entries` is what a writer killed before it was done
/// left there. Earlier versions of the program wrote a table through "NAME.dbf.tmp" beside it, and
/// such a file is as large as the table.
bool is_leftover(const FolderEntry& entry, const std::vector<FolderEntry>& entries) {
  if (entry.kind != EntryKind::kFile) return false;
  if (is_temporary(entry.name)) return true;
  if (!is_earlier_temporary(entry.name)) return false;
  const std::string table = lower_case(entry.name.substr(0, entry.name.size() - 4));
  return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& other) {
    return other.kind == EntryKind::kFile && lower_case(other.name) == table;
  });
}

/// Removes the leftovers among the entries of `folder` that no live writer holds, each by itself.
void remove_leftovers(FileSystem& files, const Path& folder,
                      const std::vector<FolderEntry>& entries) {
  for (const FolderEntry& entry : entries) {
    if (!is_leftover(entry, entries)) continue;
    try {
      files.remove_abandoned(folder / path_of(entry.name));
    } catch (const Error&) {
      // A leftover takes only space, and the next start tries again.
    }
  }
}

}  // namespace

PendingFile::PendingFile(const Folder& folder, std::string_view file, Durability durability)
    : files_(folder.files()),
      target_(folder.locate(file)),
      durability_(durability),
      output_(files_.create_beside(target_)) {}

void PendingFile::append(std::string_view bytes) {
  if (bytes.size() >= kBufferSize) return append_pieces(std::span(&bytes, 1));
  buffer_ += bytes;
  if (buffer_.size() >= kBufferSize) drain();
}

void PendingFile::append_pieces(std::span<const std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size < kBufferSize) {
    for (const std::string_view piece : pieces) buffer_ += piece;
    if (buffer_.size() >= kBufferSize) drain();
    return;
  }
  drain();
  // In writes that end where the batches end, so that the medium begins on each as before.
  std::vector<std::string_view> batch;
  std::uint64_t in_batch = 0;
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      const std::uint64_t room = kBatchSize - (written_ + in_batch) % kBatchSize;
      const std::size_t taken = std::min<std::uint64_t>(piece.size(), room);
      batch.push_back(piece.substr(0, taken));
      in_batch += taken;
      piece.remove_prefix(taken);
      if (taken == room) {
        put(batch, in_batch);
        batch.clear();
        in_batch = 0;
      }
    }
  }
  if (!batch.empty()) put(batch, in_batch);
}

void PendingFile::overwrite(std::uint64_t offset, std::string_view bytes) {
  drain();
  output_->write(offset, bytes);
}

void PendingFile::drain() {
  if (buffer_.empty()) return;
  const std::string_view bytes = buffer_;
  put(std::span(&bytes, 1), bytes.size());
  buffer_.clear();
}

void PendingFile::put(std::span<const std::string_view> pieces, std::uint64_t size) {
  output_->write_pieces(written_, pieces);
  const bool new_batch = written_ / kBatchSize != (written_ + size) / kBatchSize;
  if (new_batch && durability_ == Durability::kFlushed) output_->begin_flush();
  written_ += size;
}

void PendingFile::finish() {
  if (finished_) return;
  drain();
  if (durability_ == Durability::kFlushed) output_->flush();
  finished_ = true;
}

void PendingFile::commit() {
  finish();
  const std::unique_ptr<OutputFile> output = std::move(output_);
  output->replace(target_);
  if (durability_ == Durability::kFlushed) files_.flush_folder(target_.parent_path());
}

void remove_abandoned_temporaries(const Folder& folder) {
  FileSystem& files = folder.files();
  std::vector<FolderEntry> entries;
  try {
    entries = files.entries(folder.path());
  } catch (const Error&) {
    return;
  }
  remove_leftovers(files, folder.path(), entries);
  // Only folders of its own: a link, or a volume mounted in the start folder, may hold another
  // office's files.
  for (const FolderEntry& entry : entries) {
    if (entry.kind != EntryKind::kFolder) continue;
    const Path subfolder = folder.path() / path_of(entry.name);
    try {
      if (!files.on_volume_of(subfolder, folder.path())) continue;
      remove_leftovers(files, subfolder, files.entries(subfolder));
    } catch (const Error&) {
      // An unreadable folder keeps its leftovers; the others go.
    }
  }
}

void write_file(const Folder& folder, std::string_view file, std::string_view bytes,
                Durability durability) {
  PendingFile pending(folder, file, durability);
  pending.append(bytes);
  pending.commit();
}

}  // namespace vemo
