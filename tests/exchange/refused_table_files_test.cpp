// Every command that reads table files from outside, given files that it must not take: each is
// refused with a message that names the file and what is wrong, and no table of the office changes
// by a byte, the staging tables included. The forms that other producers write still load.

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "exchange/table_readers.h"
#include "files/pending_file.h"
#include "files/utf8.h"
#include "support/medium.h"
#include "table/little_endian.h"

namespace vemo {
namespace {

/// Every reader, whose files here hold a key, a text and a figure in three records.
std::vector<TableReader> every_reader() {
  std::vector<TableReader> readers(std::begin(kBackupReaders), std::end(kBackupReaders));
  readers.push_back(kPlatformReader);
  return readers;
}

/// A change to the bytes of a good file, given where its header says things are.
using Damage = std::function<void(std::string& file, const DbfHeader& header)>;

std::size_t offset_of(const DbfHeader& header, std::size_t record, std::string_view field) {
  return header.header_size + (record - 1) * header.schema.record_size() +
         header.schema.field(field).offset;
}

/// Puts `bytes` into a field of a record, padded with `padding`.
Damage set_field(std::size_t record, const std::string& field, const std::string& bytes,
                 char padding = ' ') {
  return [=](std::string& file, const DbfHeader& header) {
    std::string value = bytes;
    value.resize(header.schema.field(field).width, padding);
    file.replace(offset_of(header, record, field), value.size(), value);
  };
}

Damage add_to_header(std::size_t offset, std::size_t size, int change) {
  return [=](std::string& file, const DbfHeader&) {
    const std::size_t value = from_little_endian(std::string_view(file).substr(offset, size));
    file.replace(offset, size, little_endian(value + change, size));
  };
}

/// The files here are of version 30, which keeps the path of its database in the 263 bytes behind
/// the descriptors. This makes one of version 3 with `size` bytes there, counted in the header
/// size, as some writers leave them.
Damage pad_header(std::size_t size) {
  constexpr std::size_t kBacklink = 263;
  return [=](std::string& file, const DbfHeader& header) {
    file[0] = 0x03;
    file.replace(header.header_size - kBacklink, kBacklink, std::string(size, ' '));
    add_to_header(8, 2, static_cast<int>(size) - static_cast<int>(kBacklink))(file, header);
  };
}

struct Case {
  const char* name;
  /// Changes the file of a reader, whose key, text and figure fields are named.
  std::function<Damage(const TableReader& reader, const std::string& key, const std::string& text,
                       const std::string& figure)>
      damage;
  /// Empty for a file that must load.
  std::function<std::string(const TableReader& reader)> message;
};

std::function<std::string(const TableReader&)> says(const std::string& text) {
  return [text](const TableReader&) { return text; };
}

const Case kCases[] = {
    // Records that begin a byte early or late are caught by the checks of the records.
    {"header_size_one_more", [](auto&&...) { return add_to_header(8, 2, 1); },
     says("不完整：应有3条记录，只有2条")},
    {"header_size_one_less", [](auto&&...) { return add_to_header(8, 2, -1); },
     says("第1条记录的删除标记是00")},
    {"header_size_inside_the_descriptors", [](auto&&...) { return add_to_header(8, 2, -300); },
     says("表头长度记为")},
    {"header_size_short_of_the_descriptors_end",
     [](auto&&...) {
       return Damage([](std::string& file, const DbfHeader& header) {
         pad_header(0)(file, header);
         add_to_header(8, 2, -1)(file, header);
       });
     },
     says("表头长度记为")},
    {"counts_two_of_three", [](auto&&...) { return add_to_header(4, 4, -1); },
     says("表头记有2条记录，文件中却有3条")},
    {"record_size_one_more", [](auto&&...) { return add_to_header(10, 2, 1); },
     says("记录长度记为")},
    {"text_wider_than_its_record",
     [](const TableReader&, const std::string&, const std::string& text, const std::string&) {
       return Damage([text](std::string& file, const DbfHeader& header) {
         for (std::size_t index = 0; index < header.schema.stored_fields().size(); ++index) {
           if (header.schema.stored_fields()[index].name == text) file[32 + 32 * index + 16] += 10;
         }
       });
     },
     says("超出了")},
    {"flag_neither_blank_nor_asterisk",
     [](auto&&...) {
       return Damage([](std::string& file, const DbfHeader& header) {
         file[offset_of(header, 2, header.schema.fields()[0].name) - 1] = 'X';
       });
     },
     says("第2条记录的删除标记是58")},
    {"text_not_gbk",
     [](const TableReader&, const std::string&, const std::string& text, const std::string&) {
       return set_field(2, text, "\xB6\xAB\xFF\xFF");
     },
     says("第2条记录的字段")},
    {"nul_inside_a_text",
     [](const TableReader&, const std::string&, const std::string& text, const std::string&) {
       return set_field(2, text, std::string("\xB6\xAB\0\xBA\xFE", 5));
     },
     says("的文本中有空字节")},
    {"code_longer_than_its_field",
     [](const TableReader& reader, const std::string& key, const std::string&, const std::string&) {
       return set_field(2, key, "B" + std::string(reader.code_width, '1'));
     },
     [](const TableReader& reader) {
       return fmt::format("代码“B{}”长于{}位", std::string(reader.code_width, '1'),
                          reader.code_width);
     }},
    // Dropped, the byte would leave the code of another unit.
    {"code_ending_in_a_lead_byte",
     [](const TableReader&, const std::string& key, const std::string&, const std::string&) {
       return set_field(2, key, "B\xB5");
     },
     says("末尾的字节B5不成字，去掉它就成了别的代码")},
    {"asterisk_before_a_figure",
     [](const TableReader&, const std::string&, const std::string&, const std::string& figure) {
       return set_field(2, figure, "        *5");
     },
     says("“*5”不是数字")},
    // Named by the file from outside and its field, not by the table that was to take it. The
    // figures of form I202 are as wide as the file's, and take it.
    {"figure_wider_than_its_target",
     [](const TableReader&, const std::string&, const std::string&, const std::string& figure) {
       return set_field(2, figure, "999999999999");
     },
     [](const TableReader& reader) {
       if (reader.table == kI202Data) return std::string();
       return fmt::format("第2条记录的字段{}只有", lower_case(words_of(reader.figures)[0]));
     }},
    {"figure_too_large",
     [](const TableReader&, const std::string&, const std::string&, const std::string& figure) {
       return set_field(2, figure, "        1e36");
     },
     says("1e36太大")},
    // What other producers write, and what this program leaves, is taken.
    {"no_padding", [](auto&&...) { return pad_header(0); }, says("")},
    {"padding_of_one", [](auto&&...) { return pad_header(1); }, says("")},
    {"padding_of_two", [](auto&&...) { return pad_header(2); }, says("")},
    {"padding_of_263", [](auto&&...) { return pad_header(263); }, says("")},
    {"end_mark",
     [](auto&&...) { return Damage([](std::string& file, const DbfHeader&) { file += "\x1A"; }); },
     says("")},
    {"record_cut_short_behind_the_count",
     [](auto&&...) {
       return Damage([](std::string& file, const DbfHeader&) { file += " B0000"; });
     },
     says("")},
    {"nul_padding_and_a_cut_character",
     [](const TableReader&, const std::string&, const std::string& text, const std::string&) {
       return Damage(
           [nul = set_field(2, text, "\xB6\xAB", '\0'), cut = set_field(3, text, "\xB6\xAB\xBA")](
               std::string& file, const DbfHeader& header) {
             nul(file, header);
             cut(file, header);
           });
     },
     says("")},
};

class RefusedTableFiles : public TransferTest,
                          public ::testing::WithParamInterface<std::tuple<TableReader, Case>> {
 protected:
  RefusedTableFiles() {
    for (const std::string_view table :
         {kAnnualUnits, kPeriodicUnits, std::string_view("ld/vemo15b")}) {
      add(table, {unit("OLD", {{"b02", "老厂"}})});
    }
    add(kI202Data, {{{"a1", "OLD"}, {"a5", "99"}}});
  }

  /// Every file of the office but the scratch tables, which each run makes anew.
  std::map<std::string, std::string> office() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(lj.path())) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || lower_case(name).starts_with("zr_")) continue;
      files[entry.path().string()] = std::string(lj.files().read(entry.path())->bytes());
    }
    return files;
  }
};

TEST_P(RefusedTableFiles, RefusesWithWhatIsWrongAndChangesNoTable) {
  const auto& [reader, tested] = GetParam();
  const std::string key = lower_case(words_of(reader.key)[0].substr(0, reader.key.find(':')));
  const std::string text = lower_case(reader.text.substr(0, reader.text.find(':')));
  const std::string figure = lower_case(words_of(reader.figures)[0]);
  Lines records;
  for (const char* code : {"A", "B", "C"}) {
    records.push_back(code + reader.key_rest + "|东湖机械厂|12.50");
  }
  put_foreign_table(reader.file, reader.key + " " + reader.text + " " + figure + ":N:12:2",
                    records);
  if (!reader.other_file.empty()) {
    put_foreign_table(reader.other_file, reader.other_columns,
                      {"A|010000", "B|010000", "C|010000"});
  }

  std::string bytes(medium.read(reader.file)->bytes());
  tested.damage(reader, key, text, figure)(bytes, parse_dbf_header(reader.file, bytes));
  write_file(medium, reader.file, bytes, Durability::kWorkFile);

  const auto before = office();
  run(reader.command, reader.kind);
  const std::string message = tested.message(reader);
  if (message.empty()) {
    EXPECT_THAT(ui.messages, ElementsAre(HasSubstr("成功")));
    // NULs are padding, and the first half of a character cut off at the end is dropped.
    const bool padded = std::string_view(tested.name).starts_with("nul");
    const Lines texts = rows(reader.table, reader.text_field);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "东"), padded ? 2 : 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "东湖机械厂"), padded ? 1 : 3);
    return;
  }
  ASSERT_THAT(ui.messages, ElementsAre(HasSubstr(message)));
  EXPECT_THAT(lower_case(ui.messages[0]), HasSubstr(lower_case(reader.file)));
  EXPECT_TRUE(office() == before);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, RefusedTableFiles,
                         ::testing::Combine(::testing::ValuesIn(every_reader()),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& tested) {
                           return std::string(std::get<0>(tested.param).name) + "_" +
                                  std::get<1>(tested.param).name;
                         });

}  // namespace
}  // namespace vemo
