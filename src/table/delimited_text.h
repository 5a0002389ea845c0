#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/pending_file.h"
#include "table/record.h"

// Text files of one line for each record; docs/file-formats.md gives the rules.

namespace vemo {

/// Writes `fields` of `records` as `file`, which is replaced only once the new one is complete.
void write_delimited(const Folder& folder, std::string_view file, const Records& records,
                     const Fields& fields, Durability durability);

/// Reads the lines of a delimited text one after the other.
class DelimitedReader {
 public:
  /// `text` must outlive the reader; `file` is what errors call it.
  DelimitedReader(std::string file, std::string_view text);
  /// Reads `file` of `folder`, which must exist.
  DelimitedReader(const Folder& folder, std::string_view file);

  /// Passes over the next line, blank or not, without looking at it.
  void skip_line();
  /// Moves to the next line that is not blank. False at the end of the text.
  bool next_line();

  std::size_t value_count() const { return ends_.size(); }
  /// The value at `index`, from 0, without its quotes; empty beyond the end of the line.
  GbkView value(std::size_t index) const;

  /// Stores the values of the line in `fields` by position. Missing values leave their fields
  /// empty and surplus ones are ignored. A value that its field cannot take is an error that
  /// names file, line and position.
  void store(const Fields& fields, RecordBuffer& record) const;

 private:
  DelimitedReader(std::string file, std::shared_ptr<const FileContents> contents);

  std::string_view take_line();
  void split(std::string_view line);

  std::string file_;
  std::shared_ptr<const FileContents> contents_;
  std::string_view rest_;
  std::size_t line_number_ = 0;
  std::string values_;
  std::vector<std::size_t> ends_;
};

/// Gives `take` a new record of `schema` for each further line, with the values in `fields`.
void read_delimited(DelimitedReader lines, const Schema& schema, const Fields& fields,
                    const std::function<void(RecordBuffer&)>& take);

}  // namespace vemo
