#include "table/delimited_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "files/utf8.h"
#include "table/exported_texts.h"

// Quotes, commas and line ends are all below 0x40, so none is ever the second byte of a Chinese
// character and the text can be scanned byte by byte.

namespace vemo {

namespace {

/// The ASCII that a quoted value cannot hold as it is: the quote, which is doubled, and the control
/// bytes but the tab.
struct Unquotable {
  static constexpr std::uint64_t alarms(std::uint64_t word) {
    const std::uint64_t below_blank = (word - eight(' ')) & ~word;
    const std::uint64_t quote = word ^ eight('"');
    const std::uint64_t del = word ^ eight(0x7F);
    return (below_blank | ((quote - eight(1)) & ~quote) | ((del - eight(1)) & ~del)) & eight(0x80);
  }
  static constexpr bool ends(unsigned char byte) {
    return (byte < ' ' && byte != '\t') || byte == '"' || byte == 0x7F;
  }
};
static_assert(Unquotable::alarms(0x7E20414243444546ULL) == 0);
static_assert(Unquotable::alarms(0x4120414243444522ULL) != 0);
static_assert(Unquotable::alarms(0x417F414243444546ULL) != 0);
static_assert(Unquotable::alarms(0x4120414243440946ULL) != 0);

/// Of the same: the quote, the NUL and the line breaks, which a code of this program's own work
/// file cannot hold either.
struct QuoteOrLineBreak {
  static constexpr std::uint64_t zero_bytes(std::uint64_t word) {
    return (word - eight(1)) & ~word & eight(0x80);
  }
  static constexpr std::uint64_t alarms(std::uint64_t word) {
    return zero_bytes(word) | zero_bytes(word ^ eight('"')) | zero_bytes(word ^ eight('\r')) |
           zero_bytes(word ^ eight('\n'));
  }
  static constexpr bool ends(unsigned char byte) {
    return byte == 0 || byte == '"' || byte == '\r' || byte == '\n';
  }
};
static_assert(QuoteOrLineBreak::alarms(0x7E20411A43447F09ULL) == 0);
static_assert(QuoteOrLineBreak::alarms(0x4120414243440A46ULL) != 0);

/// How a value goes into a line of text.
enum class Value : std::uint8_t {
  kText,
  /// Exactly as it is, or not at all.
  kCode,
  /// As it is, control bytes included, but a line break, which is a fault.
  kCodeWithControlBytes,
};

/// Appends `value` to `line` in quotes, each quote doubled, in one pass that is also the check of
/// what a reader will take back. In a text, a line break (CR LF, CR or LF) and every other control
/// byte but the tab become a blank, and the first byte of a pair that stands alone at the very end,
/// cut off by an older program, is dropped; in a code each of them is a fault instead, since it
/// would come back as another code. A NUL and a byte that begins no GBK character are faults in
/// any value. On a fault `line` holds part of the value.
template <typename Unusual>
TextFaultAt append_quoted_as(std::string& line, std::string_view value, bool code) {
  const char* const data = value.data();
  const std::size_t size = value.size();
  line += '"';
  std::size_t unwritten = 0;
  const auto write_up_to = [&](std::size_t upto) {
    line.append(data + unwritten, upto - unwritten);
    unwritten = upto;
  };
  for (std::size_t at = 0; (at = plain_gbk_end<Unusual>(data, at, size)) < size;) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte >= 0x80) {
      if (code || byte == 0xFF || at + 1 < size) return {TextFault::kNotGbk, at};
      write_up_to(at);
      unwritten = size;
      break;
    }
    if (byte == 0) return {TextFault::kNul, at};
    if (byte == '"') {
      write_up_to(++at);
      line += '"';
      continue;
    }
    if (code) return {TextFault::kControlInCode, at};
    write_up_to(at);
    line += ' ';
    at += byte == '\r' && at + 1 < size && data[at + 1] == '\n' ? 2 : 1;
    unwritten = at;
  }
  write_up_to(size);
  line += '"';
  return {};
}

TextFaultAt append_quoted(std::string& line, std::string_view value, Value kind) {
  if (kind == Value::kCodeWithControlBytes) {
    return append_quoted_as<QuoteOrLineBreak>(line, value, true);
  }
  return append_quoted_as<Unquotable>(line, value, kind == Value::kCode);
}

/// Appends the quoted value that `line` begins with and returns what follows its closing quote;
/// nothing if the quote is never closed, or is closed and followed by other text than a comma.
std::optional<std::string_view> take_quoted(std::string_view line, std::string& value) {
  for (std::size_t at = 1;;) {
    const std::size_t quote = line.find('"', at);
    value.append(line.substr(at, quote - at));
    if (quote == std::string_view::npos) return std::nullopt;
    const std::string_view after = line.substr(quote + 1);
    const std::size_t next = after.find_first_not_of(' ');
    if (next == std::string_view::npos || after[next] == ',') {
      return after.substr(std::min(next, after.size()));
    }
    value += '"';
    if (after.starts_with('"')) {
      at = quote + 2;
      continue;
    }
    // Left single by a writer that knows no doubling, if the value still ends at a quote before
    // the next comma. Otherwise the quote closed the value and other text follows it.
    const std::size_t closing = after.find('"');
    if (closing == std::string_view::npos ||
        after.substr(0, closing).find(',') != std::string_view::npos) {
      return std::nullopt;
    }
    at = quote + 1;
  }
}

/// Whether a quoted value that take_quoted() could not take holds a single quote, which closed it
/// before other text.
bool holds_single_quote(std::string_view line) {
  for (std::size_t at = line.find('"', 1); at != std::string_view::npos;
       at = line.find('"', at + 2)) {
    if (line.substr(at + 1, 1) != "\"") return true;
  }
  return false;
}

constexpr char kEndOfFile = '\x1A';

constexpr const char* kUtf8Refusal = "不是GBK编码的文本，而是UTF-8编码文本";

bool is_control_byte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return (value < ' ' && value != '\t') || value == 0x7F;
}

/// Lines are mostly ASCII, and most of their words of eight bytes hold no byte below the blank
/// nor DEL, which these tests tell at once.
std::size_t first_control_byte(std::string_view line) {
  std::size_t at = 0;
  for (; at + kWordSize <= line.size(); at += kWordSize) {
    const std::uint64_t word = word_at(line.data() + at);
    const std::uint64_t below_blank = (word - eight(' ')) & ~word;
    const std::uint64_t del = word ^ eight(0x7F);
    if (((below_blank | ((del - eight(1)) & ~del)) & eight(0x80)) == 0) continue;
    for (std::size_t byte = at; byte < at + kWordSize; ++byte) {
      if (is_control_byte(line[byte])) return byte;
    }
  }
  for (; at < line.size(); ++at) {
    if (is_control_byte(line[at])) return at;
  }
  return std::string_view::npos;
}

bool holds_non_ascii(std::string_view line) {
  std::uint64_t high = 0;
  std::size_t at = 0;
  for (; at + kWordSize <= line.size(); at += kWordSize) high |= word_at(line.data() + at);
  for (; at < line.size(); ++at) high |= static_cast<unsigned char>(line[at]);
  return (high & eight(0x80)) != 0;
}

}  // namespace

void write_delimited(const Folder& folder, std::string_view file, const Records& records,
                     const Fields& fields, Durability durability, std::string_view codes,
                     TextReader reader) {
  const ExportedTexts texts(
      fields, codes,
      reader == TextReader::kThisProgram ? "不能导入，请改正后再导入" : kRefusedExport);
  const Value code =
      reader == TextReader::kThisProgram ? Value::kCodeWithControlBytes : Value::kCode;
  PendingFile output(folder, file, durability);
  std::string line;
  std::size_t number = 0;
  for_each_record(records, [&](Record record) {
    line.clear();
    ++number;
    for (std::size_t index = 0; index < fields.size(); ++index) {
      const Field& field = fields[index];
      if (index > 0) line += ',';
      if (field.numeric()) {
        try {
          line += record.display(field);
        } catch (const Error& error) {
          texts.refuse(record, number, index, error);
        }
        continue;
      }
      const TextFaultAt fault = append_quoted(line, record.text(field).bytes(),
                                              texts.is_code(index) ? code : Value::kText);
      if (fault.fault != TextFault::kNone) texts.refuse(record, number, index, fault);
    }
    output.append(line += "\r\n");
  });
  output.commit();
}

DelimitedReader::DelimitedReader(std::string file, std::string_view text, LineRules rules)
    : file_(std::move(file)), rules_(rules), text_(text), rest_(text) {
  if (rules_.own_work_file) return;
  if (rest_.starts_with("\xEF\xBB\xBF")) {
    throw refusal("不是GBK编码的文本，而是带BOM标记的UTF-8编码文本");
  }
  if (rest_.starts_with("\xFF\xFE") || rest_.starts_with("\xFE\xFF")) {
    throw refusal("不是GBK编码的文本，而是UTF-16编码文本");
  }
  // The one end-of-file mark that some editors leave.
  const std::size_t end = rest_.find_last_not_of("\r\n");
  if (end != std::string_view::npos && rest_[end] == kEndOfFile) {
    rest_ = rest_.substr(0, end);
    marked_end_ = true;
  }
}

DelimitedReader::DelimitedReader(const Folder& folder, std::string_view file, LineRules rules)
    : DelimitedReader(folder.spelled(file), folder.read(file), rules) {}

DelimitedReader::DelimitedReader(std::string file, std::shared_ptr<const FileContents> contents,
                                 LineRules rules)
    : DelimitedReader(std::move(file), contents->bytes(), rules) {
  contents_ = std::move(contents);
}

Error DelimitedReader::refusal(const std::string& what) const {
  return {Fault::kDamagedFile, file_ + what};
}

std::string_view DelimitedReader::take_line() {
  // CR LF, LF and CR alone each end a line. The next LF is looked for once, not on each line, so
  // that a file of CRs alone is read in one pass too.
  if (line_feed_ < rest_.data()) {
    line_feed_ = rest_.data() + std::min(rest_.find('\n'), rest_.size());
  }
  const auto line_feed = static_cast<std::size_t>(line_feed_ - rest_.data());
  const std::size_t carriage_return = rest_.substr(0, line_feed).find('\r');
  std::size_t end = line_feed;
  std::size_t ending = line_feed < rest_.size() ? 1 : 0;
  if (carriage_return != std::string_view::npos) {
    end = carriage_return;
    ending = carriage_return + 1 == line_feed && line_feed < rest_.size() ? 2 : 1;
  }
  const std::string_view line = rest_.substr(0, end);
  rest_.remove_prefix(end + ending);
  line_ended_ = ending > 0 || marked_end_;
  ++line_number_;
  if (!rules_.own_work_file) check_bytes(line);
  return line;
}

void DelimitedReader::check_bytes(std::string_view line) {
  if (const std::size_t at = first_control_byte(line); at != std::string_view::npos) {
    throw refusal(fmt::format("不是文本文件：第{}行第{}个字节是{:#04x}", line_number_, at + 1,
                              static_cast<unsigned char>(line[at])));
  }
  if (const std::size_t at = first_non_gbk_byte(line); at != std::string_view::npos) {
    if (is_utf8(text_)) throw refusal(kUtf8Refusal);
    throw refusal(
        fmt::format("不是GBK编码的文本：第{}行第{}个字节起不是GBK字符", line_number_, at + 1));
  }
  // Once one line is not Chinese in UTF-8, the file is not, and the others need no look.
  if (may_be_utf8_ && holds_non_ascii(line)) {
    const std::optional<std::size_t> chinese = chinese_utf8_characters(line);
    may_be_utf8_ = chinese.has_value();
    chinese_utf8_characters_ += chinese.value_or(0);
  }
}

void DelimitedReader::check_end() const {
  if (rules_.own_work_file) return;
  if (may_be_utf8_ && chinese_utf8_characters_ >= kFewestChineseForUtf8) {
    throw refusal(kUtf8Refusal);
  }
  if (rules_.refuse_empty && lines_read_ == 0) throw refusal("中没有数据");
}

void DelimitedReader::skip_line() { take_line(); }

bool DelimitedReader::next_line() {
  while (!rest_.empty()) {
    const std::string_view line = take_line();
    if (GbkView::of_bytes(line).blank()) continue;
    split(line);
    ++lines_read_;
    return true;
  }
  check_end();
  return false;
}

void DelimitedReader::split(std::string_view line) {
  values_.clear();
  ends_.clear();
  for (;;) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string_view::npos && line[start] == '"') {
      const std::optional<std::string_view> after = take_quoted(line.substr(start), values_);
      if (!after && !rules_.own_work_file) throw unclosed_quote(line.substr(start));
      line = after.value_or(std::string_view());
    } else {
      const std::string_view value = line.substr(0, line.find(','));
      values_ += value;
      line.remove_prefix(value.size());
    }
    ends_.push_back(values_.size());
    if (line.empty()) break;
    line.remove_prefix(1);
  }
  if (rules_.values != 0 && ends_.size() != rules_.values) {
    check_whole(rules_.values);
    throw refusal(fmt::format("第{}行有{}项，应有{}项", line_number_, ends_.size(), rules_.values));
  }
}

Error DelimitedReader::unclosed_quote(std::string_view value) const {
  const std::size_t position = ends_.size() + 1;
  if (holds_single_quote(value)) {
    return refusal(
        fmt::format("第{}行第{}项的引号结束后还有其他文字，不是逗号", line_number_, position));
  }
  // The cell of a worksheet that holds a line break is saved as a quoted value over two lines.
  if (rest_.find('"') != std::string_view::npos) {
    return refusal(
        fmt::format("第{}行第{}项的引号中有换行，可能是Excel单元格内的换行，"
                    "请删去换行后再导入",
                    line_number_, position));
  }
  return refusal(fmt::format("第{}行第{}项的引号没有结束，文件可能不完整", line_number_, position));
}

void DelimitedReader::check_whole(std::size_t layout) const {
  if (line_ended_ || rules_.own_work_file || ends_.size() >= layout) return;
  throw refusal(fmt::format("第{}行只有{}项，应有{}项，且后面没有换行，文件不完整", line_number_,
                            ends_.size(), layout));
}

GbkView DelimitedReader::value(std::size_t index) const {
  if (index >= ends_.size()) return {};
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return GbkView::of_bytes(std::string_view(values_).substr(start, ends_[index] - start));
}

void DelimitedReader::store(const Fields& fields, RecordBuffer& record) const {
  check_whole(fields.size());
  for (std::size_t index = 0; index < fields.size(); ++index) {
    const Field& field = fields[index];
    const GbkView text = value(index);
    const bool longer_than_a_code = rules_.code_width != 0 && text.size() > rules_.code_width;
    if ((text.size() > field.width || longer_than_a_code) && !field.numeric()) {
      check_code(field, text);
    }
    try {
      record.set(field, text);
    } catch (const Error& error) {
      throw error.at(fmt::format("{}第{}行第{}项", file_, line_number_, index + 1));
    }
  }
}

void DelimitedReader::check_code(const Field& field, GbkView text) const {
  if (rules_.code_field.empty() || field.name != rules_.code_field) return;
  const std::size_t width = rules_.code_width != 0 ? rules_.code_width : field.width;
  const GbkView code = text.trimmed_right();
  if (code.size() <= width) return;
  throw refusal(fmt::format("第{}行的单位代码“{}”超过{}位，截短后会成为别的单位的代码",
                            line_number_, code.utf8(), width));
}

void read_delimited(DelimitedReader lines, const Schema& schema, const Fields& fields,
                    const std::function<void(RecordBuffer&)>& take) {
  const RecordBuffer blank(schema);
  RecordBuffer record = blank;
  while (lines.next_line()) {
    record.assign(blank);
    lines.store(fields, record);
    take(record);
  }
}

}  // namespace vemo
