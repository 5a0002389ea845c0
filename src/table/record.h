#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table/eight_bytes.h"
#include "table/gbk.h"
#include "table/number.h"
#include "table/schema.h"

namespace vemo {

/// A record held elsewhere, in a table or a RecordBuffer, which must outlive it. The fields given
/// to it must be those of its own schema.
class Record {
 public:
  explicit Record(std::string_view bytes, std::size_t position = 0)
      : bytes_(bytes), position_(position) {}

  std::string_view bytes() const { return bytes_; }
  /// The record number, from 1; 0 for a record that came from no table.
  std::size_t position() const { return position_; }
  bool deleted() const { return bytes_[0] == '*'; }

  /// Asks memory for the record, so that it is at hand when a loop comes to it.
  void prefetch() const {
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t at = 0; at < bytes_.size(); at += kCacheLine) __builtin_prefetch(&bytes_[at]);
  }

  /// Without its trailing blanks.
  GbkView text(const Field& field) const {
    return GbkView::of_bytes(stored(field)).trimmed_right();
  }

  /// Blanks, or asterisks alone, read as 0; anything else that is no number is an error.
  Number number(const Field& field) const {
    if (field.binary()) return binary_number(field);
    const std::int64_t usual = short_whole_number(stored(field));
    return usual >= 0 ? usual : unusual_number(field);
  }

  /// The value as the user reads it, in UTF-8 and without padding.
  std::string display(const Field& field) const;

  /// The bytes of the field in its whole width.
  std::string_view stored(const Field& field) const {
    return {bytes_.data() + field.offset, field.width};
  }

 private:
  Number unusual_number(const Field& field) const;
  Number binary_number(const Field& field) const;

  std::string_view bytes_;
  std::size_t position_;
};

/// Some records in some order: a selection, an index.
using Records = std::vector<Record>;

/// Calls `visit` with each of `records`. Memory is asked for their beginnings, where the keys are,
/// some records ahead: a loop that reads little else would spend its time waiting for them.
template <class Visit>
void for_each_record(const Records& records, Visit visit) {
  constexpr std::size_t kAhead = 8;
  for (std::size_t index = 0; index < records.size(); ++index) {
    if (index + kAhead < records.size()) __builtin_prefetch(records[index + kAhead].bytes().data());
    visit(records[index]);
  }
}

/// A record of its own that can be changed.
class RecordBuffer {
 public:
  /// A new record: texts blank, numbers 0.
  explicit RecordBuffer(const Schema& schema);
  explicit RecordBuffer(Record record) : bytes_(record.bytes()), position_(record.position()) {}

  /// Becomes a copy of `record` without allocating anew, as loops want it.
  void assign(Record record) {
    bytes_ = record.bytes();
    position_ = record.position();
  }

  Record view() const { return Record(bytes_, position_); }
  operator Record() const { return view(); }
  GbkView text(const Field& field) const { return view().text(field); }
  Number number(const Field& field) const { return view().number(field); }

  /// Text is cut to the field, never inside a character. For a number or date field it is
  /// converted, and text that cannot be is an error. `text` may lie in this record.
  void set(const Field& field, GbkView text);
  /// Rounded to the field's decimals. A number too wide is an error that names table and field.
  void set(const Field& field, const Number& number);
  /// Blank or 0.
  void clear(const Field& field) { set(field, GbkView()); }
  /// `bytes` must be a sound value in the field's whole width. Inline, since a copy of a record
  /// does this for most of its fields.
  void set_stored(const Field& field, std::string_view bytes) {
    std::memmove(bytes_.data() + field.offset, bytes.data(), field.width);
  }

 private:
  void set_date(const Field& field, GbkView text);
  void set_binary(const Field& field, const Number& number);
  void place(const Field& field, std::string_view bytes, std::size_t indent);

  std::string bytes_;
  std::size_t position_ = 0;
};

using RecordBuffers = std::vector<RecordBuffer>;

inline Records records_of(const RecordBuffers& buffers) { return {buffers.begin(), buffers.end()}; }
Records records_of(RecordBuffers&&) = delete;

}  // namespace vemo
