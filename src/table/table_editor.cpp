#include "table/table_editor.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>

namespace vemo {

TableEditor::~TableEditor() noexcept(false) {
  if (std::uncaught_exceptions() > failures_at_start_) return;
  wait_until_stored();
}

void TableEditor::wait_until_stored() {
  try {
    storing_.wait();
  } catch (const Error& failure) {
    throw unstored(failure, "修改", storing_position_, record(storing_position_));
  }
}

Error TableEditor::unstored(const Error& failure, const char* done, std::size_t position,
                            const Record& record) const {
  const std::string name =
      record_name_ ? record_name_(record) : fmt::format("第{}条记录", position);
  return failure.at(fmt::format("{}的{}未能存盘", name, done));
}

std::unique_ptr<OutputFile> TableEditor::open_file() const {
  const Folder& folder = table_.folder();
  return folder.files().open_for_update(folder.locate(table_.schema().file()));
}

void TableEditor::change(std::size_t position, const RecordEdit& edit) {
  RecordBuffer edited(record(position));
  edit(edited);

  const std::string_view before = record(position).bytes();
  const std::string_view after = edited.view().bytes();
  std::size_t first = 0;
  std::size_t end = after.size();
  while (first < end && before[first] == after[first]) ++first;
  while (first < end && before[end - 1] == after[end - 1]) --end;
  if (first == end) return;

  wait_until_stored();
  std::unique_ptr<OutputFile> file;
  try {
    file = open_file();
    file->write(table_.offset_of(position - 1) + first, after.substr(first, end - first));
  } catch (const Error& failure) {
    throw unstored(failure, "修改", position, edited.view());
  }
  storing_.start([file = std::move(file)] { file->flush(); });
  storing_position_ = position;
}

void TableEditor::set(std::size_t position, const Field& field, GbkView text) {
  change(position, [&](RecordBuffer& record) { record.set(field, text); });
}

std::size_t TableEditor::append(Record record) {
  const std::size_t start = table_.offset_of(table_.size());
  std::string bytes(record.bytes());
  bytes.resize(table_.offset_of(table_.size() + 1) - start, ' ');
  bytes += kDbfEndMark;

  const std::size_t count = table_.size() + 1;
  wait_until_stored();
  std::unique_ptr<OutputFile> file;
  try {
    file = open_file();
    // The old end mark goes last: readers that trust the mark and not the count never see half a
    // record either.
    file->write(start + 1, std::string_view(bytes).substr(1));
    file->write(start, " ");
  } catch (const Error& failure) {
    throw unstored(failure, "修改", count, record);
  }
  // Read before the count is written beside this thread, so that no byte is read while it changes:
  // where the file is held as a copy in memory, the copy changes with it.
  Table appended(table_.folder(), table_.name(), count);
  // The header counts the record only once the record is on the medium, so that a crash leaves it
  // whole or absent.
  storing_.start([file = std::move(file), count] {
    file->flush();
    file->write(kDbfCountOffset, dbf_count_bytes(count));
    file->flush();
  });

  storing_position_ = count;
  table_ = std::move(appended);
  return table_.size();
}

void TableEditor::remove(std::size_t position) {
  wait_until_stored();
  try {
    TableWriter writer(table_);
    for (const Record record : table_.records()) {
      if (record.position() != position && !record.deleted()) writer.add(record);
    }
    table_ = writer.commit();
  } catch (const Error& failure) {
    throw unstored(failure, "删除", position, record(position));
  }
}

}  // namespace vemo
