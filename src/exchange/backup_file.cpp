#include "exchange/backup_file.h"

#include <fmt/core.h>

#include "exchange/merge_by_key.h"
#include "table/exported_texts.h"
#include "table/table_writer.h"

namespace vemo {

Table write_intermediate(const Table& source, const Records& records, std::string_view name) {
  source.folder().create_folder("sjbf");
  return write_table(source.folder(), fmt::format("sjbf/{}", name), source.schema(), records,
                     Durability::kWorkFile);
}

void write_backup(Transfer& run, const Table& intermediate, std::string_view name,
                  std::string_view codes) {
  run.show_hourglass();
  const ExportedTexts texts(intermediate.schema().fields(), codes);
  const Records records = intermediate.records();
  texts.check_table_records(records);
  write_table(run.folder(), name, intermediate.schema(), records, Durability::kFlushed);
}

std::optional<Table> open_backup(Transfer& run, std::string_view name, std::string_view key,
                                 std::string_view advice) {
  if (!run.file_test({table_file(name)}, fmt::format("无{}{}{}", run.aa(), name, advice))) {
    return std::nullopt;
  }
  return open_incoming(run.folder(), name, key);
}

}  // namespace vemo
