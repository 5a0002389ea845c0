/*
 * Writes a table into a pending file: first the header, then the records, and at finish() the end
 * mark and the record count. Each way of adding raises size_, from which that count is taken.
 * commit() finishes the file, puts it in place and opens the result. The functions after the class
 * build on this, and update_table() begins a writer only when a record differs.
 */
#include "table/table_writer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vemo {

RecordEdit in_turn(std::vector<RecordEdit> edits) {
  // Calling an empty std::function throws, so those go before the edits are run.
  std::erase(edits, nullptr);
  return [edits = std::move(edits)](RecordBuffer& record) {
    for (const RecordEdit& edit : edits) edit(record);
  };
}

// The layout comes from the stored fields, not just the readable ones, so that it covers whole
// records and their bytes can be copied as they are. schema_ must be initialised before file_,
// which is named by it.
TableWriter::TableWriter(const Folder& folder, std::string_view name, const Schema& schema,
                         Durability durability)
    : folder_(folder),
      name_(name),
      schema_(table_file(name), schema.stored_fields()),
      file_(folder, schema_.file(), durability) {
  file_.append(dbf_header_for(schema_));
}

void TableWriter::add(Record record) {
  file_.append(" ");
  // The first byte is the deletion mark, replaced by the blank of a live record.
  file_.append(record.bytes().substr(1));
  ++size_;
}

void TableWriter::add(const Records& records, const RecordEdit& edit) {
  if (!edit) return add_runs(records);
  RecordBuffer edited(schema_);
  for_each_record(records, [&](Record record) {
    if (edit) {
      edited.assign(record);
      edit(edited);
    }
    add(edit ? edited.view() : record);
  });
}

void TableWriter::add_runs(const Records& records) {
  const auto live = [](std::string_view bytes) { return !bytes.empty() && bytes.front() == ' '; };
  // Handed over a few thousand at a time, which the system writes from where they lie.
  constexpr std::size_t kPiecesAtOnce = 4096;
  std::vector<std::string_view> pieces;
  // One more than the limit, because a record that is not live adds two pieces: 4095 can become
  // 4097 before they are handed over.
  pieces.reserve(std::min(records.size() + 1, kPiecesAtOnce + 1));
  for (std::size_t first = 0; first < records.size();) {
    const std::string_view start = records[first].bytes();
    std::size_t end = first + 1;
    if (live(start)) {
      std::size_t length = start.size();
      while (end < records.size()) {
        const std::string_view next = records[end].bytes();
        // A run goes on only while the next record starts exactly where the last one ended: with
        // records of 10 bytes, the third must lie 20 bytes after the first.
        if (next.data() != start.data() + length || next.size() != start.size() || !live(next)) {
          break;
        }
        length += next.size();
        ++end;
      }
      pieces.emplace_back(start.data(), length);
    } else {
      // Stored live, as add() stores it.
      pieces.emplace_back(" ");
      pieces.push_back(start.substr(std::min<std::size_t>(1, start.size())));
    }
    size_ += end - first;
    first = end;
    if (pieces.size() >= kPiecesAtOnce) {
      file_.append_pieces(pieces);
      pieces.clear();
    }
  }
  file_.append_pieces(pieces);
}

void TableWriter::add_as_stored(Record record) {
  file_.append(record.bytes());
  ++size_;
}

void TableWriter::add_by_name(const Schema& from, const Records& records, const RecordEdit& edit) {
  add_by_name(FieldCopier(from, schema_), records, edit);
}

void TableWriter::add_by_name(const FieldCopier& copier, const Records& records,
                              const RecordEdit& edit) {
  const RecordBuffer blank(schema_);
  RecordBuffer converted = blank;
  for_each_record(records, [&](Record record) {
    // Reset for each record, or a field that the copier does not fill would keep the value of the
    // record before.
    converted.assign(blank);
    copier.copy(record, converted);
    if (edit) edit(converted);
    add(converted);
  });
}

void TableWriter::finish() {
  // Lets commit() follow a finish() of the caller without a second end mark.
  if (finished_) return;
  file_.append(kDbfEndMark);
  file_.overwrite(kDbfCountOffset, dbf_count_bytes(size_));
  file_.finish();
  finished_ = true;
}

Table TableWriter::commit() {
  finish();
  file_.commit();
  return {folder_, name_};
}

Table write_table(const Folder& folder, std::string_view name, const Schema& schema,
                  const Records& records, Durability durability) {
  TableWriter writer(folder, name, schema, durability);
  writer.add(records);
  return writer.commit();
}

void empty_table(const Folder& folder, std::string_view name) {
  const Table table(folder, name);
  if (!table.empty()) TableWriter(table).commit();
}

Table update_table(const Table& table, const RecordEdit& edit, DeletedRecords deleted) {
  std::optional<TableWriter> writer;  // Begun at the first change.
  RecordBuffer edited(table.schema());
  for (std::size_t index = 0; index < table.size(); ++index) {
    const Record stored = table[index];
    if (index + 1 < table.size()) table[index + 1].prefetch();
    const bool dropped = deleted == DeletedRecords::kPack && stored.deleted();
    edited.assign(stored);
    if (!dropped) edit(edited);
    if (!writer && (dropped || edited.view().bytes() != stored.bytes())) {
      writer.emplace(table);
      // Records before the first change were passed over unwritten, so they are caught up here: if
      // index 5 is the first to differ, 0 to 4 are copied with their marks.
      for (std::size_t before = 0; before < index; ++before) writer->add_as_stored(table[before]);
    }
    if (writer && !dropped) writer->add_as_stored(edited);
  }
  return writer ? writer->commit() : table;
}

}  // namespace vemo
