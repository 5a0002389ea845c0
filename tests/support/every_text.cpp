/*
 * Fills tables with awkward GBK texts and reads the stored bytes back, so that tests can compare
 * them before and after a round trip. The first two functions change a table in place, and
 * stored_bytes gives a form of it that can be compared.
 */
#include "support/every_text.h"

#include <algorithm>
#include <iterator>

#include "table/table.h"
#include "table/table_editor.h"
#include "table/table_writer.h"

namespace vemo {

void set_every_kind_of_text(const Folder& folder, std::string_view table, std::string_view fields) {
  const Table original(folder, table);
  const Fields texts = original.fields(fields);
  std::size_t record = 0;
  TableWriter writer(original);
  writer.add(original.records(), [&](RecordBuffer& buffer) {
    for (std::size_t field = 0; field < texts.size(); ++field) {
      // Shifts the choice by one text per record: field 1 gets text 1 in record 0 and, as 7 % 7 is
      // 0, text 0 in record 6. Seven records thus bring every text to every field.
      const std::size_t text = (record + field) % std::size(kEveryKindOfText);
      buffer.set(texts[field], GbkView::of_bytes(kEveryKindOfText[text]));
    }
    ++record;
  });
  writer.commit();
}

void add_cut_character(const Folder& folder, std::string_view table, std::string_view field) {
  TableEditor editor(folder, table);
  const Field text = editor.table().field(field);
  editor.change(1, [&](RecordBuffer& record) {
    std::string stored(record.text(text).bytes());
    // The byte goes behind the text before the padding: "ab" in a field of width 5 becomes "ab",
    // B5 and two blanks. If the text already fills the field, resize() cuts the byte off and
    // nothing changes.
    stored += '\xB5';
    stored.resize(text.width, ' ');
    record.set_stored(text, stored);
  });
}

Lines stored_bytes(const Folder& folder, std::string_view table, std::string_view fields) {
  const Table contents(folder, table);
  const Fields wanted = contents.fields(fields);
  Lines lines;
  for_each_record(contents.records(), [&](Record record) {
    std::string line;
    for (const Field& field : wanted) line.append(record.stored(field)).append("|");
    lines.push_back(std::move(line));
  });
  // Sorted so that two tables with the same records in a different order compare as equal;
  // duplicates stay.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace vemo
