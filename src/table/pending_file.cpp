#include "table/pending_file.h"

#include "table/error.h"

namespace vemo {
namespace {

// Small enough to stay in the processor's cache.
constexpr std::size_t kBufferSize = std::size_t{256} * 1024;
// The medium writes one batch while the next is being worked out.
constexpr std::size_t kBatchSize = 16 * kBufferSize;

}  // namespace

PendingFile::PendingFile(const Folder& folder, std::string_view file, Durability durability)
    : files_(folder.files()),
      target_(folder.locate(file)),
      // Always the same name, so that what a killed run left is replaced by the next.
      temporary_(path_of(text_of(target_) + ".tmp")),
      durability_(durability),
      output_(files_.create(temporary_)) {}

PendingFile::~PendingFile() {
  if (committed_) return;
  output_.reset();
  try {
    files_.remove(temporary_);
  } catch (const Error&) {
    // The failure that led here is the one to report, and the next run replaces the leftover.
  }
}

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
  if (!output_) return;
  drain();
  if (durability_ == Durability::kFlushed) output_->flush();
  output_.reset();
}

void PendingFile::commit() {
  finish();
  files_.rename(temporary_, target_);
  committed_ = true;
  if (durability_ == Durability::kFlushed) files_.flush_folder(target_.parent_path());
}

void write_file(const Folder& folder, std::string_view file, std::string_view bytes,
                Durability durability) {
  PendingFile pending(folder, file, durability);
  pending.append(bytes);
  pending.commit();
}

}  // namespace vemo
