#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/error.h"
#include "files/pending_file.h"
#include "table/record.h"

// Text files of one line for each record; docs/file-formats.md gives the rules.

namespace vemo {

/// Who reads a delimited text that this program writes.
enum class TextReader : std::uint8_t {
  /// Any program, the office above included.
  kAnyone,
  /// This program, a moment later, as its own work file (LineRules::own_work_file): a code keeps
  /// its control bytes, but a line break, which no line can hold.
  kThisProgram,
};

/// Writes `fields` of `records` as `file`, which is replaced only once the new one is complete,
/// so that every file written here reads back as it was written. In a text that is no code, a line
/// break or another control byte but the tab becomes a blank, and the first byte of a character
/// that an older program cut off at the end is dropped. A code (a field that `codes` names, with
/// blanks between the names) goes out as it is or not at all; a NUL or a byte that begins no GBK
/// character goes out in no text, and a figure that does not read as one goes out nowhere. Such a
/// value refuses the whole file, and the error names the unit, by the first of `codes` that
/// `fields` holds, and the field.
void write_delimited(const Folder& folder, std::string_view file, const Records& records,
                     const Fields& fields, Durability durability, std::string_view codes = {},
                     TextReader reader = TextReader::kAnyone);

/// What a reader asks of a file beyond what every delimited text must be.
struct LineRules {
  /// Each line that is not blank holds exactly this many values; 0 takes any number.
  std::size_t values = 0;
  /// A file without a line that is not blank is refused.
  bool refuse_empty = false;
  /// The file was written by this program a moment ago, from values that were checked where they
  /// came from: it is read as it stands.
  bool own_work_file = false;
  /// The field, by name, that holds the unit code, and how long a code may be (0: as long as its
  /// field). A longer code refuses the file, since cut it would be another unit's; other texts are
  /// cut to their fields.
  std::string_view code_field;
  std::size_t code_width = 0;
};

/// Reads the lines of a delimited text one after the other. CR LF, LF and CR alone each end a
/// line, so that no value holds either byte. It refuses, with an error that names the file and the
/// line, a file that is not GBK text: one that holds NUL or another control byte than tab, CR, LF
/// and one end-of-file mark at its very end; that begins with a byte-order mark;
/// that holds a byte sequence which is no GBK character (named UTF-8 if the whole file is UTF-8);
/// or that is UTF-8 throughout with at least three Chinese characters and no other beyond ASCII,
/// which GBK text never is. It also refuses a quote that is opened and
/// never closed (as in a file cut short, or a line break inside quotes) or closed and followed by
/// other text; a last line without a line end that holds fewer values than its layout, which is
/// a file cut short; and whatever `rules` forbid. The last verdicts can only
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
  /// empty and surplus ones are ignored, but a last line without a line end must hold them all.
  /// A text longer than its field is cut at a whole character, but for the unit code of `rules`.
  /// A value that its field cannot take is an error that names file, line and position.
  void store(const Fields& fields, RecordBuffer& record) const;

 private:
  DelimitedReader(std::string file, std::shared_ptr<const FileContents> contents, LineRules rules);

  std::string_view take_line();
  void check_bytes(std::string_view line);
  void check_end() const;
  void split(std::string_view line);
  /// Refuses a last line without a line end that has fewer values than `layout`.
  void check_whole(std::size_t layout) const;
  void check_code(const Field& field, GbkView text) const;
  /// `value` is the rest of the line from the value's opening quote.
  Error unclosed_quote(std::string_view value) const;
  Error refusal(const std::string& what) const;

  std::string file_;
  LineRules rules_;
  std::shared_ptr<const FileContents> contents_;
  std::string_view text_;
  std::string_view rest_;
  /// Where the next LF is, or the end of the text if there is none.
  const char* line_feed_ = nullptr;
  /// Whether the line last read was ended by a line end or by the end-of-file mark.
  bool line_ended_ = true;
  bool marked_end_ = false;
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
