#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/error.h"
#include "table/pending_file.h"
#include "table/record.h"

// Text files of one line for each record; docs/file-formats.md gives the rules.

namespace vemo {

/// Writes `fields` of `records` as `file`, which is replaced only once the new one is complete.
void write_delimited(const Folder& folder, std::string_view file, const Records& records,
                     const Fields& fields, Durability durability);

/// What a reader asks of a file beyond what every delimited text must be.
struct LineRules {
  /// Each line that is not blank holds exactly this many values; 0 takes any number.
  std::size_t values = 0;
  /// A file without a line that is not blank is refused.
  bool refuse_empty = false;
  /// The file was written by this program a moment ago, from values that were checked where they
  /// came from: it is read as it stands.
  bool own_work_file = false;
};

/// Reads the lines of a delimited text one after the other. It refuses, with an error that names
/// the file and the line, a file that is not GBK text: one that holds NUL or another control byte
/// than tab, CR, LF and one end-of-file mark at its very end; that begins with a byte-order mark;
/// that holds a byte sequence which is no GBK character (named UTF-8 if the whole file is UTF-8);
/// or that is UTF-8 throughout with at least three Chinese characters and no other beyond ASCII,
/// which GBK text never is. It also refuses a quote that is opened and
/// never closed, as in a file cut short, and whatever `rules` forbid. The last verdicts can only
/// come at the end of the file, so a caller keeps what it has read from the user's tables until
/// next_line() has said false.
class DelimitedReader {
 public:
  /// `text` must outlive the reader; `file` is what errors call it.
  DelimitedReader(std::string file, std::string_view text, LineRules rules = {});
  /// Reads `file` of `folder`, which must exist.
  DelimitedReader(const Folder& folder, std::string_view file, LineRules rules = {});

  /// Passes over the next line, blank or not, without splitting it.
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
  DelimitedReader(std::string file, std::shared_ptr<const FileContents> contents, LineRules rules);

  std::string_view take_line();
  void check_bytes(std::string_view line);
  void check_end() const;
  void split(std::string_view line);
  Error refusal(const std::string& what) const;

  std::string file_;
  LineRules rules_;
  std::shared_ptr<const FileContents> contents_;
  std::string_view text_;
  std::string_view rest_;
  std::size_t line_number_ = 0;
  std::size_t lines_read_ = 0;
  bool may_be_utf8_ = true;
  std::size_t chinese_utf8_characters_ = 0;
  std::string values_;
  std::vector<std::size_t> ends_;
};

/// Gives `take` a new record of `schema` for each further line, with the values in `fields`. It
/// returns only once the whole file has passed the reader's checks.
void read_delimited(DelimitedReader lines, const Schema& schema, const Fields& fields,
                    const std::function<void(RecordBuffer&)>& take);

}  // namespace vemo
