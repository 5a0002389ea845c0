#include "table/field_copier.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "files/error.h"
#include "files/utf8.h"
#include "table/eight_bytes.h"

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

/// What a look at every byte of a text tells.
struct TextBytes {
  bool beyond_ascii = false;
  bool nul = false;
};

/// One pass, eight bytes at a time: most texts are ASCII, and those need no more.
TextBytes look_at(Record record, const Field& field) {
  const char* start = record.bytes().data() + field.offset;
  std::uint64_t high = 0;
  std::uint64_t zeros = 0;
  const auto take = [&](std::uint64_t word) {
    high |= word;
    // Bit 7 of a byte that is 0; never of another byte while the word holds no 0.
    zeros |= (word - eight(1)) & ~word;
  };
  std::size_t at = 0;
  for (; at + kWordSize <= field.width; at += kWordSize) take(word_at(start + at));
  const std::size_t rest = field.width - at;
  if (rest > 0 && field.offset + field.width >= kWordSize) {
    // The eight bytes that end with the field, those before the rest made blanks.
    const std::size_t before = kWordSize - rest;
    const std::uint64_t word = word_at(start + field.width - kWordSize);
    take(word >> (8 * before) | eight(' ') << (8 * rest));
  } else {
    for (; at < field.width; ++at) {
      const auto byte = static_cast<unsigned char>(start[at]);
      high |= byte;
      if (byte == 0) zeros |= 0x80;
    }
  }
  return {(high & eight(0x80)) != 0, (zeros & eight(0x80)) != 0};
}

/// The text of a field from outside without its padding, or an error if it is no GBK text.
/// `changed` tells whether the text is other than its stored bytes with blanks behind them.
GbkView checked_text(Record record, const Field& field, TextBytes bytes, bool& changed) {
  GbkView text = GbkView::of_bytes(record.stored(field)).trimmed_right();
  if (bytes.nul && std::memchr(text.bytes().data(), '\0', text.size()) != nullptr) {
    throw Error(Fault::kBadValue, place_of(field, record) + "的文本中有空字节（00）");
  }
  const std::size_t bad =
      bytes.beyond_ascii ? first_non_gbk_byte(text.bytes()) : std::string_view::npos;
  // What remains of a character that an older program cut at the end of the field.
  const bool cut_character = bad != std::string_view::npos && bad + 1 == text.size() &&
                             is_first_of_pair(text.bytes()[bad]);
  if (bad != std::string_view::npos && !cut_character) {
    throw Error(Fault::kBadValue,
                fmt::format("{}不是GBK编码的文本：第{}个字节{:02X}不成字", place_of(field, record),
                            bad + 1, static_cast<unsigned char>(text.bytes()[bad])));
  }
  if (cut_character) text = GbkView::of_bytes(text.bytes().substr(0, bad));
  changed = bytes.nul || cut_character;
  return text;
}

/// Checks a text from outside that is more than ASCII or a key. Returns whether it has stored it,
/// which it does where the text is not its stored bytes; else it is copied as any value is.
bool took_checked_text(Record from, const Field& source, const Field& target,
                       std::size_t longest_key, TextBytes bytes, RecordBuffer& to) {
  bool changed = false;
  const GbkView text = checked_text(from, source, bytes, changed);
  if (longest_key > 0 && text.trimmed().size() > longest_key) {
    throw Error(Fault::kBadValue,
                fmt::format("{}：代码“{}”长于{}位，不能截短", place_of(source, from),
                            text.trimmed().utf8(), longest_key));
  }
  if (changed && target.type == 'C') to.set(target, text);
  return changed && target.type == 'C';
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
        // ASCII is taken as it stands.
        const TextBytes bytes = look_at(from, pair.from);
        const bool checked = bytes.beyond_ascii || bytes.nul || pair.longest_key > 0;
        if (checked && took_checked_text(from, pair.from, pair.to, pair.longest_key, bytes, to)) {
          continue;
        }
      }
      copy_value(from, pair.from, to, pair.to);
    } catch (const Error& error) {
      // What the target cannot take from outside is said of the field of the file from outside,
      // which the user knows, not of the table that it was to go into.
      const std::string target = fmt::format("{}的字段{}", pair.to.file, pair.to.name);
      const std::string_view message = error.what();
      if (incoming && message.starts_with(target)) {
        throw Error(error.fault(),
                    place_of(pair.from, from) + std::string(message.substr(target.size())),
                    error.source_file(), error.source_line());
      }
      const bool names_source = message.starts_with(pair.from.file);
      if (from.position() == 0 || names_source) throw;
      throw error.at(fmt::format("{}第{}条记录", pair.from.file, from.position()));
    }
  }
}

}  // namespace vemo
