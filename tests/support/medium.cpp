/*
 * Gives transfer tests a medium to exchange files with, and runs forms against it. Files get there
 * as GBK text or as tables written by a Python script, so that reading is tested on tables that
 * our own writer did not make. expect_old_or_new repeats one transfer with a failure at each file
 * operation in turn and checks the state after every run.
 */
#include "support/medium.h"

#include <fmt/format.h>

#include "files/error.h"
#include "files/pending_file.h"
#include "files/watched_file_system.h"

namespace vemo {
namespace {

// In the manner of other producers: another version byte, and spare bytes behind the descriptors.
constexpr std::string_view kForeignWriter = R"(
import decimal, struct, sys
columns = [column.split(':') + ['0'] for column in COLUMNS.split()]
rows = [row.split('|') for row in ROWS.split('\n') if row]
spare = 263
with open(sys.argv[1], 'wb') as table:
    table.write(struct.pack('<4BIHH20x', 0x30, 17, 1, 1, len(rows), 33 + 32 * len(columns) + spare,
                            1 + sum(int(column[2]) for column in columns)))
    for name, kind, width, decimals, *_ in columns:
        table.write(struct.pack('<11sc4xBB14x', name.encode(), kind.encode(), int(width), int(decimals)))
    table.write(b'\r' + bytes(spare))
    for row in rows:
        assert len(row) == len(columns)
        table.write(b' ')
        for value, (_, kind, width, *_) in zip(row, columns):
            if kind in 'IBY':
                number = decimal.Decimal(value or '0')
                packed = {'I': lambda: struct.pack('<i', int(number)),
                          'B': lambda: struct.pack('<d', float(value or '0')),
                          'Y': lambda: struct.pack('<q', int(number * 10000))}[kind]()
                table.write(packed)
                continue
            pad = bytes.rjust if kind == 'N' else bytes.ljust
            table.write(pad(value.encode('gbk'), int(width)))
)";

}  // namespace

void TransferTest::run(TransferCommand form, std::size_t kind) {
  ui.choose(medium.path()).act(kind).close();
  form(context);
}

// If a confirmed run needs 5 operations, runs 1 to 5 fail at operations 1 to 5 and run 6 gets
// through. A failed run may already have reached `after`; the next one then starts from there.
void TransferTest::expect_old_or_new(TransferCommand form, const std::function<Lines()>& state,
                                     const Lines& after, std::size_t kind) {
  const Lines before = state();
  // If both states were equal, the checks below could not tell a finished transfer from one that
  // did nothing.
  ASSERT_NE(before, after);
  for (int failing = 1;; ++failing) {
    int operations = 0;
    bool confirmed = false;
    WatchedFileSystem files(system_files(), [&](FileOperation, const Path&) {
      // Operations count only from the confirmation on, so opening the form never fails. Just the
      // one operation throws; those that follow it, such as cleaning up, work again.
      if (confirmed && ++operations == failing) throw Error(Fault::kFileAccess, "磁盘读写错误");
    });
    Context failing_context{{files, lj.path()}, ui};
    ui.messages.clear();
    ui.choose(medium.path()).then([&] { confirmed = true; }).act(kind).close();
    form(failing_context);
    // Fewer operations than `failing` means that nothing was made to fail, so this run was a
    // complete one.
    if (operations < failing) break;
    ASSERT_THAT(ui.messages, ElementsAre(HasSubstr("磁盘读写错误"))) << failing;
    ASSERT_THAT(state(), ::testing::AnyOf(before, after)) << failing;
  }
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("成功")));
  EXPECT_EQ(state(), after);
}

void TransferTest::put(std::string_view file, std::string_view text) const {
  write_file(medium, file, to_gbk(text).view().bytes(), Durability::kWorkFile);
}

// Columns and rows are pasted into Python literals, so they must hold no quotes or backslashes. A
// value must fit its width in GBK bytes, because the script pads but never cuts, and a longer one
// would shift all that follows. Empty rows are skipped. A row with the wrong number of values
// fails the script's assertion and, through output_of, the test.
void TransferTest::put_foreign_table(std::string_view file, const std::string& columns,
                                     const Lines& rows) const {
  python(fmt::format("COLUMNS = '{}'\nROWS = '''{}\n'''{}", columns, fmt::join(rows, "\n"),
                     kForeignWriter),
         medium.locate(file));
}

std::string TransferTest::text_on_medium(std::string_view file) const {
  // The file must exist, as the result of read() is used unchecked.
  return GbkView::of_bytes(medium.read(file)->bytes()).utf8();
}

Lines TransferTest::rows_on_medium(std::string_view table, std::string_view fields) const {
  const Table opened(medium, table);
  return rows_of(opened, opened.records(), fields);
}

}  // namespace vemo
