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

/// Earlier versions of the program wrote a table through "NAME.dbf.tmp" beside it, and a writer
/// killed at the wrong moment left that file behind, as large as the table.
bool is_earlier_temporary(const std::string& name, const std::vector<std::string>& names) {
  const std::string lower = lower_case(name);
  if (!lower.ends_with(".dbf.tmp")) return false;
  const std::string table = lower.substr(0, lower.size() - 4);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& other) { return lower_case(other) == table; });
}

}  // namespace

PendingFile::PendingFile(const Folder& folder, std::string_view file, Durability durability)
    : files_(folder.files()),
      target_(folder.locate(file)),
      durability_(durability),
      output_(files_.create_beside(target_)) {}

void PendingFile::append(std::string_view bytes) {
  buffer_ += bytes;
  if (buffer_.size() >= kBufferSize) drain();
}

void PendingFile::overwrite(std::uint64_t offset, std::string_view bytes) {
  drain();
  output_->write(offset, bytes);
}

void PendingFile::drain() {
  if (buffer_.empty()) return;
  output_->write(written_, buffer_);
  const bool new_batch = written_ / kBatchSize != (written_ + buffer_.size()) / kBatchSize;
  if (new_batch && durability_ == Durability::kFlushed) output_->begin_flush();
  written_ += buffer_.size();
  buffer_.clear();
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
  const auto clear = [&](const Path& path) {
    std::vector<std::string> names = files.list(path);
    for (const std::string& name : names) {
      if (is_temporary(name) || is_earlier_temporary(name, names)) {
        files.remove(path / path_of(name));
      }
    }
    return names;
  };
  try {
    for (const std::string& name : clear(folder.path())) clear(folder.path() / path_of(name));
  } catch (const Error&) {
    // A leftover takes only space, and the next start tries again.
  }
}

void write_file(const Folder& folder, std::string_view file, std::string_view bytes,
                Durability durability) {
  PendingFile pending(folder, file, durability);
  pending.append(bytes);
  pending.commit();
}

}  // namespace vemo
