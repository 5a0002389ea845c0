#include "table/delimited_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "table/error.h"

// Quotes, commas and line ends are all below 0x40, so none is ever the second byte of a Chinese
// character and the text can be scanned byte by byte.

namespace vemo {
namespace {

void append_quoted(std::string& line, std::string_view value) {
  line += '"';
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char byte = value[at];
    if (byte == '"') line += '"';
    if (byte == '\r' && value.substr(at + 1).starts_with('\n')) continue;
    line += byte == '\r' || byte == '\n' ? ' ' : byte;
  }
  line += '"';
}

/// Appends the quoted value that `line` begins with and returns what follows its closing quote.
std::string_view take_quoted(std::string_view line, std::string& value) {
  for (std::size_t at = 1; at < line.size(); ++at) {
    if (line[at] != '"') {
      value += line[at];
      continue;
    }
    const std::string_view after = line.substr(at + 1);
    const std::size_t next = after.find_first_not_of(' ');
    if (next == std::string_view::npos || after[next] == ',') {
      return after.substr(std::min(next, after.size()));
    }
    // Doubled, or left single by a writer that knows no doubling.
    value += '"';
    if (after.starts_with('"')) ++at;
  }
  return {};
}

}  // namespace

void write_delimited(const Folder& folder, std::string_view file, const Records& records,
                     const Fields& fields, Durability durability) {
  PendingFile output(folder, file, durability);
  std::string line;
  for_each_record(records, [&](Record record) {
    line.clear();
    for (const Field& field : fields) {
      if (&field != &fields.front()) line += ',';
      if (field.numeric()) {
        line += record.display(field);
      } else {
        append_quoted(line, record.text(field).bytes());
      }
    }
    output.append(line += "\r\n");
  });
  output.commit();
}

DelimitedReader::DelimitedReader(std::string file, std::string_view text)
    : file_(std::move(file)), rest_(text.substr(0, text.find_last_not_of("\x1A\r\n") + 1)) {}

DelimitedReader::DelimitedReader(const Folder& folder, std::string_view file)
    : DelimitedReader(std::string(file), folder.read(file)) {}

DelimitedReader::DelimitedReader(std::string file, std::shared_ptr<const FileContents> contents)
    : DelimitedReader(std::move(file), contents->bytes()) {
  contents_ = std::move(contents);
}

std::string_view DelimitedReader::take_line() {
  std::string_view line = rest_.substr(0, rest_.find('\n'));
  rest_.remove_prefix(std::min(line.size() + 1, rest_.size()));
  ++line_number_;
  while (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

void DelimitedReader::skip_line() { take_line(); }

bool DelimitedReader::next_line() {
  while (!rest_.empty()) {
    const std::string_view line = take_line();
    if (GbkView::of_bytes(line).blank()) continue;
    split(line);
    return true;
  }
  return false;
}

void DelimitedReader::split(std::string_view line) {
  values_.clear();
  ends_.clear();
  for (;;) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string_view::npos && line[start] == '"') {
      line = take_quoted(line.substr(start), values_);
    } else {
      const std::string_view value = line.substr(0, line.find(','));
      values_ += value;
      line.remove_prefix(value.size());
    }
    ends_.push_back(values_.size());
    if (line.empty()) return;
    line.remove_prefix(1);
  }
}

GbkView DelimitedReader::value(std::size_t index) const {
  if (index >= ends_.size()) return {};
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return GbkView::of_bytes(std::string_view(values_).substr(start, ends_[index] - start));
}

void DelimitedReader::store(const Fields& fields, RecordBuffer& record) const {
  for (std::size_t index = 0; index < fields.size(); ++index) {
    try {
      record.set(fields[index], value(index));
    } catch (const Error& error) {
      throw error.at(fmt::format("{}第{}行第{}项", file_, line_number_, index + 1));
    }
  }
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
