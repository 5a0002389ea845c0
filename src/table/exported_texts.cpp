#include "table/exported_texts.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "table/eight_bytes.h"

namespace vemo {
namespace {

bool names(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(' '), list.size());
    if (list.substr(0, end) == name) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

/// How many bytes from 81 to FE `word` begins with, from its lowest byte.
constexpr std::size_t leading_pair_bytes(std::uint64_t word) {
  const std::uint64_t low_bits = word & eight(0x7F);
  // Bit 7 of a byte below 80, or of one whose low bits are 0 or 7F (and perhaps of bytes above
  // such a byte): the lowest is that of the first byte that is no part of a pair here.
  const std::uint64_t other = (~word | (low_bits + eight(1)) | (low_bits - eight(1))) & eight(0x80);
  return other == 0 ? kWordSize : static_cast<std::size_t>(std::countr_zero(other)) / kWordSize;
}
static_assert(leading_pair_bytes(0xFEA1B0C4D2A1B6ABULL) == 8);
static_assert(leading_pair_bytes(0x2020B0C4D2A1B6ABULL) == 6);
static_assert(leading_pair_bytes(0xB0C4D2A1B6ABFF81ULL) == 1);
static_assert(leading_pair_bytes(0xB0C4D2A1B6AB8081ULL) == 1);
static_assert(leading_pair_bytes(0xB0C4D2A1B6AB81B5ULL) == 8);
static_assert(leading_pair_bytes(0x20B0C4D2A1B6AB41ULL) == 0);

/// Whether `bytes` hold no NUL and read as whole GBK characters from their start, at a test a
/// word where it holds ASCII or Chinese characters alone.
bool is_plain_gbk(std::string_view bytes) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  for (std::size_t at = 0; at < size;) {
    if (at + kWordSize <= size) {
      const std::uint64_t word = word_at(data + at);
      // Bit 7 of a byte above 7F or of a NUL (and perhaps of bytes above a NUL): the lowest is that
      // of the first such byte, which the ASCII before it is passed to.
      const std::uint64_t unusual = (((word - eight(1)) & ~word) | word) & eight(0x80);
      if (unusual == 0) {
        at += kWordSize;
        continue;
      }
      if (const std::size_t ascii = static_cast<std::size_t>(std::countr_zero(unusual)) / kWordSize;
          ascii > 0) {
        at += ascii;
        continue;
      }
      // Bytes from 81 to FE one after another are pairs, from the first on.
      if (const std::size_t pairs = leading_pair_bytes(word) / 2; pairs > 0) {
        at += 2 * pairs;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte <= 0x80) {
      if (byte == 0) return false;
      ++at;
      continue;
    }
    if (byte == 0xFF || at + 1 == size ||
        !is_second_of_pair(static_cast<unsigned char>(data[at + 1]))) {
      return false;
    }
    at += 2;
  }
  return true;
}

/// A code as a message shows it, its control bytes as blanks.
std::string shown(GbkView code) {
  std::string bytes(code.trimmed().bytes());
  std::replace_if(
      bytes.begin(), bytes.end(),
      [](char byte) { return static_cast<unsigned char>(byte) < ' ' || byte == 0x7F; }, ' ');
  return GbkView::of_bytes(bytes).utf8();
}

}  // namespace

ExportedTexts::ExportedTexts(const Fields& fields, std::string_view codes) : fields_(fields) {
  codes_.reserve(fields.size());
  for (std::size_t index = 0; index < fields.size(); ++index) {
    const Field& field = fields[index];
    const bool code = field.type == 'C' && names(codes, field.name);
    codes_.push_back(code);
    if (code && !unit_) unit_ = field;
    if (field.type == 'C' && field.width > 0) texts_.push_back(index);
  }
  std::sort(texts_.begin(), texts_.end(),
            [&](std::size_t a, std::size_t b) { return fields[a].offset < fields[b].offset; });
  for (std::size_t text = 0; text < texts_.size(); ++text) {
    const Field& field = fields[texts_[text]];
    if (!runs_.empty() && runs_.back().end == field.offset) {
      last_bytes_.push_back(field.offset - 1);
      runs_.back().end += field.width;
      runs_.back().last = text;
    } else {
      runs_.push_back(
          {field.offset, field.offset + field.width, text, text, text - last_bytes_.size()});
    }
  }
}

void ExportedTexts::refuse(Record record, std::size_t number, std::size_t index,
                           TextFaultAt fault) const {
  const Field& field = fields_[index];
  // A unit without a code is named by its place in the file.
  const std::string place =
      unit_ && !record.text(*unit_).blank()
          ? fmt::format("单位{}的字段{}", shown(record.text(*unit_)), field.name)
          : fmt::format("第{}条记录的字段{}", number, field.name);
  throw Error(Fault::kBadValue, fmt::format("{}{}，不能导出，请改正后再导出", place,
                                            fault_description(fault, record.text(field).bytes())));
}

void ExportedTexts::check_table_record(Record record, std::size_t number) const {
  const std::string_view bytes = record.bytes();
  for (const TextRun& run : runs_) {
    // A run read as one text holds every text whole, unless a text ends in the first byte of a
    // pair, whose second would be the next text's first: where a text ends in a byte above 80,
    // each is looked at on its own.
    bool plain = is_plain_gbk(bytes.substr(run.start, run.end - run.start));
    for (std::size_t text = run.first - run.index; plain && text < run.last - run.index; ++text) {
      plain = static_cast<unsigned char>(bytes[last_bytes_[text]]) <= 0x80;
    }
    if (plain) continue;
    for (std::size_t text = run.first; text <= run.last; ++text) {
      const std::size_t index = texts_[text];
      const TextFaultAt fault =
          first_gbk_fault(record.text(fields_[index]).bytes(), !codes_[index]);
      if (fault.fault != TextFault::kNone) refuse(record, number, index, fault);
    }
  }
}

}  // namespace vemo
