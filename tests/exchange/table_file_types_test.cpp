// Every command that reads backups of this or another program: figures of the binary types come in
// exactly, and a field that no figure can be read from refuses the file with its name.

#include "exchange/table_readers.h"
#include "files/utf8.h"
#include "support/medium.h"

namespace vemo {
namespace {

class TableFileTypes : public TransferTest, public ::testing::WithParamInterface<TableReader> {
 protected:
  TableFileTypes() {
    for (const std::string_view table :
         {kAnnualUnits, kPeriodicUnits, std::string_view("ld/vemo15b")}) {
      add(table, {unit("OLD")});
    }
    add(kI202Data, {{{"a1", "OLD"}, {"a5", "99"}}});
  }

  /// The key field and the three figures under their names, in the types of `types`.
  void put_backup(const std::vector<std::string>& types, const std::string& figures) const {
    const TableReader& reader = GetParam();
    std::string columns = reader.key;
    const Lines names = words_of(reader.figures);
    for (std::size_t at = 0; at < names.size(); ++at) columns += " " + names[at] + ":" + types[at];
    put_foreign_table(reader.file, columns, {"A" + reader.key_rest + "|" + figures});
  }
};

TEST_P(TableFileTypes, FiguresOfTheBinaryTypesComeInExactly) {
  const TableReader& reader = GetParam();
  // Halves go away from zero, as everywhere.
  put_backup({"I:4", "B:8:2", "Y:8"}, "-7|2.5|1234.5678");
  run(reader.command, reader.kind);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("成功")));
  EXPECT_THAT(rows(reader.table, reader.figures), Contains("-7|3|1235"));

  put_backup({"Y:8", "B:8", "I:4"}, "-2.5|4.35|2147483647");
  run(reader.command, reader.kind);
  EXPECT_THAT(rows(reader.table, reader.figures), Contains("-3|4|2147483647"));
}

TEST_P(TableFileTypes, AMemoWhereAFigureBelongsRefusesTheFile) {
  const TableReader& reader = GetParam();
  const std::string before(lj.read(table_file(reader.table))->bytes());
  put_backup({"N:8", "M:10", "N:8"}, "1|         7|3");
  run(reader.command, reader.kind);
  const Lines names = words_of(reader.figures);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr(lower_case(reader.file) + "的字段" + names[1] +
                                                 "是M型（宽10），本程序不能读取")));
  EXPECT_EQ(std::string(lj.read(table_file(reader.table))->bytes()), before);

  // A memo that the command does not read stays ignored.
  put_foreign_table(reader.file, reader.key + " REMARK:M:10",
                    {"A" + reader.key_rest + "|         7"});
  ui.messages.clear();
  run(reader.command, reader.kind);
  EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("成功")));
}

INSTANTIATE_TEST_SUITE_P(EveryReader, TableFileTypes, ::testing::ValuesIn(kBackupReaders),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace vemo
