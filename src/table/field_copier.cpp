#include "table/field_copier.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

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
/// `changed` tells whether the text is other than its stored bytes with blanks behind them. A
/// `code` is the unit's identity, and keeps every byte or is refused.
GbkView checked_text(Record record, const Field& field, TextBytes bytes, bool code, bool& changed) {
  GbkView text = GbkView::of_bytes(record.stored(field)).trimmed_right();
  if (bytes.nul && std::memchr(text.bytes().data(), '\0', text.size()) != nullptr) {
    throw Error(Fault::kBadValue, place_of(field, record) + "的文本中有空字节（00）");
  }
  const std::size_t bad =
      bytes.beyond_ascii ? first_non_gbk_byte(text.bytes()) : std::string_view::npos;
  // What remains of a character that an older program cut at the end of the field.
  const bool cut_character = bad != std::string_view::npos && bad + 1 == text.size() &&
                             is_first_of_pair(text.bytes()[bad]);
  if (cut_character && code) {
    throw Error(Fault::kBadValue,
                fmt::format("{}：代码“{}”末尾的字节{:02X}不成字，去掉它就成了别的代码",
                            place_of(field, record), text.trimmed().utf8(),
                            static_cast<unsigned char>(text.bytes()[bad])));
  }
  if (bad != std::string_view::npos && !cut_character) {
    throw Error(Fault::kBadValue,
                fmt::format("{}不是GBK编码的文本：第{}个字节{:02X}不成字", place_of(field, record),
                            bad + 1, static_cast<unsigned char>(text.bytes()[bad])));
  }
  if (cut_character) text = GbkView::of_bytes(text.bytes().substr(0, bad));
  changed = bytes.nul || cut_character;
  return text;
}

/// A code of more than `longest_key` bytes is refused; 0 is no limit.
void check_key_length(Record from, const Field& source, GbkView text, std::size_t longest_key) {
  if (longest_key > 0 && text.trimmed().size() > longest_key) {
    throw Error(Fault::kBadValue,
                fmt::format("{}：代码“{}”长于{}位，不能截短", place_of(source, from),
                            text.trimmed().utf8(), longest_key));
  }
}

/// Checks a text from outside that is more than ASCII or a key. Returns whether it has stored it,
/// which it does where the text is not its stored bytes; else it is copied as any value is.
bool took_checked_text(Record from, const Field& source, const Field& target,
                       std::size_t longest_key, TextBytes bytes, RecordBuffer& to) {
  bool changed = false;
  const GbkView text = checked_text(from, source, bytes, longest_key > 0, changed);
  check_key_length(from, source, text, longest_key);
  if (changed && target.type == 'C') to.set(target, text);
  return changed && target.type == 'C';
}

/// Called while `error` is handled: throws what a copy of a record says of a value that failed,
/// and where.
[[noreturn]] void throw_with_place(const Error& error, Record from, const Field& source,
                                   const Field& target, bool incoming) {
  // What the target cannot take from outside is said of the field of the file from outside,
  // which the user knows, not of the table that it was to go into.
  const std::string target_place = fmt::format("{}的字段{}", target.file, target.name);
  const std::string_view message = error.what();
  if (incoming && message.starts_with(target_place)) {
    throw Error(error.fault(),
                place_of(source, from) + std::string(message.substr(target_place.size())),
                error.source_file(), error.source_line());
  }
  const bool names_source = message.starts_with(source.file);
  if (from.position() == 0 || names_source) throw;  // the error being handled, as it stands
  throw error.at(fmt::format("{}第{}条记录", source.file, from.position()));
}

constexpr std::size_t kBitsInWord = 64;

void set_bit(std::span<std::uint64_t> bits, std::size_t bit) {
  bits[bit / kBitsInWord] |= 1ULL << (bit % kBitsInWord);
}

std::size_t words_for_bits(std::size_t bits) { return (bits + kBitsInWord - 1) / kBitsInWord; }

}  // namespace

FieldCopier FieldCopier::for_incoming(const Schema& from, const Schema& to,
                                      const std::vector<KeyLimit>& keys) {
  FieldCopier copier(from, to);
  copier.incoming_file_ = from.file();
  copier.key_marks_.resize(words_for_bits(copier.pairs_.size()));
  std::vector<TextRuns::Text> texts;
  for (std::size_t index = 0; index < copier.pairs_.size(); ++index) {
    Pair& pair = copier.pairs_[index];
    if (pair.from.type != 'C') continue;
    texts.push_back({pair.from.offset, pair.from.width, index});
    const auto limit = std::find_if(keys.begin(), keys.end(), [&](const KeyLimit& key) {
      return lower_case(key.field) == pair.to.name;
    });
    if (limit == keys.end()) continue;
    pair.longest_key = limit->width;
    set_bit(copier.key_marks_, index);
  }
  copier.texts_.emplace(std::move(texts), from.record_size());

  // Texts of the same width are copied as they stand, the checks seeing to those that are not
  // plain: texts side by side in both layouts go as one block.
  copier.make_steps(true);
  return copier;
}

void FieldCopier::make_steps(bool blocks) {
  steps_.clear();
  for (std::size_t first = 0; first < pairs_.size();) {
    std::size_t last = first;
    const auto follows = [&](const Pair& before, const Pair& pair) {
      return is_same_text_field(pair.from, pair.to) &&
             pair.from.offset == before.from.offset + before.from.width &&
             pair.to.offset == before.to.offset + before.to.width;
    };
    if (blocks && is_same_text_field(pairs_[first].from, pairs_[first].to)) {
      while (last + 1 < pairs_.size() && follows(pairs_[last], pairs_[last + 1])) ++last;
    }
    if (last == first) {
      steps_.push_back({first, {}, 0});
    } else {
      Field block{.type = 'C'};
      block.offset = pairs_[first].to.offset;
      block.width = pairs_[last].to.offset + pairs_[last].to.width - block.offset;
      steps_.push_back({first, block, pairs_[first].from.offset});
    }
    first = last + 1;
  }
}

FieldCopier::FieldCopier(const Schema& from, const Schema& to) {
  for (const Field& target : to.fields()) {
    if (const std::optional<Field> source = from.find(target.name)) {
      pairs_.push_back({*source, target});
    }
  }
  make_steps(false);
}

FieldCopier::FieldCopier(const Fields& from, const Fields& to) {
  for (std::size_t i = 0; i < from.size(); ++i) pairs_.push_back({from[i], to.at(i)});
  make_steps(false);
}

void FieldCopier::copy_values(Record from, RecordBuffer& to, const Pair*& failed) const {
  for (const CopyStep& step : steps_) {
    if (step.block.width > 0) {
      to.set_stored(step.block, from.bytes().substr(step.block_source, step.block.width));
      continue;
    }
    failed = &pairs_[step.pair];
    copy_value(from, failed->from, to, failed->to);
  }
}

bool FieldCopier::mark_texts_to_check(Record record, std::span<std::uint64_t> marks) const {
  bool all_plain = true;
  for (const TextRuns::Run& run : texts_->runs()) {
    if (texts_->plain(record.bytes(), run)) continue;
    all_plain = false;
    for (std::size_t text = run.first; text <= run.last; ++text) set_bit(marks, texts_->id(text));
  }
  return all_plain;
}

void FieldCopier::check_marked(Record from, RecordBuffer& to, std::span<const std::uint64_t> marks,
                               bool texts_plain, std::size_t end) const {
  for (std::size_t word = 0; word < marks.size(); ++word) {
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      const std::size_t index =
          word * kBitsInWord + static_cast<std::size_t>(std::countr_zero(bits));
      if (index >= end) return;
      const Pair& pair = pairs_[index];
      try {
        // A key whose text is plain needs no more than its length checked.
        if (texts_plain) {
          check_key_length(from, pair.from, from.text(pair.from), pair.longest_key);
        } else {
          took_checked_text(from, pair.from, pair.to, pair.longest_key, look_at(from, pair.from),
                            to);
        }
      } catch (const Error& error) {
        throw_with_place(error, from, pair.from, pair.to, true);
      }
    }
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
  // The pairs whose texts from outside are checked one by one: the keys, and the texts of every
  // run that is not plain.
  constexpr std::size_t kMarksAtHand = 4;
  std::array<std::uint64_t, kMarksAtHand> marks_at_hand{};
  std::vector<std::uint64_t> more_marks;
  std::span<std::uint64_t> marks(marks_at_hand.data(), 0);
  bool texts_plain = true;
  if (incoming) {
    if (key_marks_.size() > kMarksAtHand) {
      more_marks = key_marks_;
      marks = more_marks;
    } else {
      marks = {marks_at_hand.data(), key_marks_.size()};
      std::copy(key_marks_.begin(), key_marks_.end(), marks.begin());
    }
    texts_plain = mark_texts_to_check(from, marks);
  }

  // Each value is copied as any other; then the marked texts are checked and, where they differ
  // from their stored bytes, stored anew. A record with several faults is refused for the first,
  // in the order of the pairs, as if each pair were checked and then copied in turn.
  const Pair* failed = nullptr;
  try {
    copy_values(from, to, failed);
  } catch (const Error& error) {
    check_marked(from, to, marks, texts_plain,
                 static_cast<std::size_t>(failed - pairs_.data()) + 1);
    throw_with_place(error, from, failed->from, failed->to, incoming);
  }
  check_marked(from, to, marks, texts_plain, pairs_.size());
}

}  // namespace vemo
