/*
 * Opens a table from its file's contents and its parsed header, and finds records by their place:
 * header size plus index times record size. contents_ must be initialised before header_, which is
 * parsed from it. Searches go through the records in stored order.
 */
#include "table/table.h"

#include "files/error.h"

namespace vemo {

Table::Table(const Folder& folder, std::string_view name, TableOrigin origin)
    : folder_(folder),
      name_(name),
      contents_(folder.read(table_file(name))),
      // A file from outside is named as its folder spells it, which is what the user sees there.
      header_(parse_dbf_header(
          origin == TableOrigin::kOutside ? folder.spelled(table_file(name)) : table_file(name),
          contents_->bytes(), origin)) {}

Table::Table(const Folder& folder, std::string_view name, std::size_t record_count)
    : Table(folder, name) {
  // The header in the file still has the old count. Indexes count from 0, so offset_of(3) is where
  // the third record ends, and a file shorter than that lacks part of it.
  header_.record_count = record_count;
  if (contents_->bytes().size() < offset_of(record_count)) {
    throw Error(Fault::kDamagedFile, table_file(name) + "不完整：缺少刚写入的记录");
  }
}

Records Table::records() const& {
  Records all;
  all.reserve(size());
  const std::size_t record_size = schema().record_size();
  const char* const first = contents_->bytes().data() + offset_of(0);
  for (std::size_t index = 0; index < size(); ++index) {
    all.emplace_back(std::string_view(first + index * record_size, record_size), index + 1);
  }
  return all;
}

std::optional<Record> Table::find(const Field& field, GbkView value) const {
  for (std::size_t index = 0; index < size(); ++index) {
    if ((*this)[index].text(field) == value) return (*this)[index];
  }
  return std::nullopt;
}

Record Table::first_record() const {
  if (empty()) throw Error(Fault::kBadInstallation, schema().file() + "中没有记录");
  return (*this)[0];
}

}  // namespace vemo
