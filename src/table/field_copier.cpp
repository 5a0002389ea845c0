#include "table/field_copier.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "table/error.h"
#include "table/utf8.h"

namespace vemo {
namespace {

/// Blanks and then digits: a whole number just as it would be written anew.
bool is_plain_whole_number(std::string_view stored) {
  return short_whole_number(stored) >= 0 && stored.back() != ' ';
}

bool is_same_text_field(const Field& a, const Field& b) {
  return a.type == 'C' && b.type == 'C' && a.width == b.width;
}

void copy_number(Record source, const Field& from, RecordBuffer& target, const Field& to) {
  if (to.numeric()) {
    if (!from.binary() && from.width == to.width && to.decimals == 0 &&
        is_plain_whole_number(source.stored(from))) {
      target.set_stored(to, source.stored(from));
    } else {
      target.set(to, source.number(from));
    }
    return;
  }
  // A code that its producer held as a number: 110.00 is "110", and no value is no code.
  // A binary number always has a value.
  const Number number = source.number(from);
  if (!from.binary() && source.text(from).blank()) {
    target.clear(to);
  } else if (number == number.rounded() && to.type == 'C') {
    target.set(to, number);
  } else if (from.binary()) {
    target.set(to, to_gbk(number.str(from.decimals)));
  } else {
    target.set(to, source.text(from).trimmed());
  }
}

void copy_value(Record source, const Field& from, RecordBuffer& target, const Field& to) {
  if (from.numeric()) {
    copy_number(source, from, target, to);
  } else if (from.type == 'L' && to.numeric()) {
    const Gbk flag = upper_case(source.text(from));
    target.set(to, flag.view() == "T" || flag.view() == "Y" ? 1 : 0);
  } else if (is_same_text_field(from, to) && source.stored(from).back() != '\0') {
    target.set_stored(to, source.stored(from));
  } else {
    target.set(to, source.text(from));
  }
}

std::string place_of(const Field& field, Record record) {
  return fmt::format("{}第{}条记录的字段{}", field.file, record.position(), field.name);
}

bool is_first_of_pair(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value > 0x80 && value < 0xFF;
}

/// The text of a field from outside without its padding, or an error if it is no GBK text.
GbkView checked_text(Record record, const Field& field, bool& changed) {
  const std::string_view stored = record.stored(field);
  const bool has_nul = std::memchr(stored.data(), '\0', stored.size()) != nullptr;
  GbkView text = GbkView::of_bytes(stored).trimmed_right();
  if (has_nul && std::memchr(text.bytes().data(), '\0', text.size()) != nullptr) {
    throw Error(Fault::kBadValue, place_of(field, record) + "的文本中有空字节（00）");
  }
  const std::size_t bad = first_non_gbk_byte(text.bytes());
  // What remains of a character that an older program cut at the end of the field.
  const bool cut_character = bad + 1 == text.size() && is_first_of_pair(text.bytes()[bad]);
  if (bad != std::string_view::npos && !cut_character) {
    throw Error(Fault::kBadValue,
                fmt::format("{}不是GBK编码的文本：第{}个字节{:02X}不成字", place_of(field, record),
                            bad + 1, static_cast<unsigned char>(text.bytes()[bad])));
  }
  if (cut_character) text = GbkView::of_bytes(text.bytes().substr(0, bad));
  changed = has_nul || cut_character;
  return text;
}

}  // namespace

FieldCopier FieldCopier::for_incoming(const Schema& from, const Schema& to,
                                      const std::vector<KeyLimit>& keys) {
  FieldCopier copier(from, to);
  copier.incoming_file_ = from.file();
  for (Pair& pair : copier.pairs_) {
    const auto limit = std::find_if(keys.begin(), keys.end(), [&](const KeyLimit& key) {
      return lower_case(key.field) == pair.to.name;
    });
    if (limit != keys.end()) pair.longest_key = limit->width;
  }
  return copier;
}

FieldCopier::FieldCopier(const Schema& from, const Schema& to) {
  for (const Field& target : to.fields()) {
    if (const std::optional<Field> source = from.find(target.name)) {
      pairs_.push_back({*source, target});
    }
  }
}

FieldCopier::FieldCopier(const Fields& from, const Fields& to) {
  for (std::size_t i = 0; i < from.size(); ++i) pairs_.push_back({from[i], to.at(i)});
}

void FieldCopier::copy_incoming_text(Record from, const Pair& pair, RecordBuffer& to) const {
  bool changed = false;
  const GbkView text = checked_text(from, pair.from, changed);
  if (pair.longest_key > 0 && text.trimmed().size() > pair.longest_key) {
    throw Error(Fault::kBadValue,
                fmt::format("{}：代码“{}”长于{}位，不能截短", place_of(pair.from, from),
                            text.trimmed().utf8(), pair.longest_key));
  }
  if (changed && pair.to.type == 'C') {
    to.set(pair.to, text);
  } else {
    copy_value(from, pair.from, to, pair.to);
  }
}

void FieldCopier::copy(Record from, RecordBuffer& to) const {
  const bool incoming = !incoming_file_.empty();
  if (incoming && from.bytes()[0] != ' ' && from.bytes()[0] != '*') {
    throw Error(
        Fault::kDamagedFile,
        fmt::format("{}已损坏：第{}条记录的删除标记是{:02X}，既不是空格也不是*", incoming_file_,
                    from.position(), static_cast<unsigned char>(from.bytes()[0])));
  }
  for (const Pair& pair : pairs_) {
    try {
      if (incoming && pair.from.type == 'C') {
        copy_incoming_text(from, pair, to);
      } else {
        copy_value(from, pair.from, to, pair.to);
      }
    } catch (const Error& error) {
      const bool names_source = std::string_view(error.what()).starts_with(pair.from.file);
      if (from.position() == 0 || names_source) throw;
      throw error.at(fmt::format("{}第{}条记录", pair.from.file, from.position()));
    }
  }
}

}  // namespace vemo
