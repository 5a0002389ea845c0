#include "common/table_definition.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <utility>

#include "files/error.h"
#include "files/utf8.h"
#include "report/toml_file.h"
#include "table/field_copier.h"
#include "table/table.h"

namespace vemo {
namespace {

constexpr int kWidestField = 254;
constexpr std::size_t kLongestName = 10;
constexpr int kDeepestLikeness = 8;

Error mistake(const std::string& what) { return {Fault::kBadInstallation, what}; }

/// Takes in "w01 w02 N 10" or "a6 N 14.2". A field that is there already changes in its place.
void declare(const std::string& declaration, Fields& fields) {
  std::vector<std::string> names = words_of(declaration);
  if (names.size() < 3) throw mistake(fmt::format("字段“{}”应有名称、类型和宽度", declaration));
  const std::string type = names[names.size() - 2];
  const std::string size = names.back();
  names.resize(names.size() - 2);

  const std::size_t point = std::min(size.find('.'), size.size());
  const Number width = Number::parse(size.substr(0, point)).value_or(0);
  const Number decimals = point < size.size() ? Number::parse_leading(size.substr(point + 1)) : 0;
  for (const std::string& name : names) {
    if ((type != "C" && type != "N") || width > kWidestField || decimals >= width || decimals < 0 ||
        name.size() > kLongestName) {
      throw mistake(fmt::format("字段“{}”的名称、类型或宽度不对", declaration));
    }
    const Field field{.name = lower_case(name),
                      .type = type[0],
                      .width = static_cast<std::size_t>(width.whole()),
                      .decimals = static_cast<int>(decimals.whole())};
    const auto same = std::find_if(fields.begin(), fields.end(),
                                   [&](const Field& other) { return other.name == field.name; });
    if (same == fields.end()) {
      fields.push_back(field);
    } else {
      *same = field;
    }
  }
}

RecordBuffer row_of(const toml::node& source, const Schema& schema) {
  const toml::array& values = items_of(toml::node_view(source));
  if (values.size() > schema.fields().size()) {
    throw mistake(fmt::format("第{}行的值多于字段", source.source().begin.line));
  }
  RecordBuffer row(schema);
  for (std::size_t index = 0; index < values.size(); ++index) {
    const Field& field = schema.fields()[index];
    const toml::node& value = values[index];
    const Gbk text =
        to_gbk(value.is_string() ? value.value_or("") : fmt::format("{}", value.value_or(0.0)));
    if (text.view().size() > field.width) {
      throw mistake(fmt::format("第{}行的{}太长", value.source().begin.line, field.name));
    }
    row.set(field, text);
  }
  return row;
}

TableDefinition read(const Folder& sources, std::string_view name, int depth);

TableDefinition definition_of(const toml::table& keys, const Folder& sources, std::string_view name,
                              int depth) {
  const auto other = [&](std::string_view key) {
    return read(sources, keys[key].value_or(std::string()), depth + 1);
  };

  Fields fields = keys.contains("like") ? other("like").schema.fields() : Fields();
  for (const std::string& dropped : words_of(keys["without"].value_or(std::string()))) {
    if (std::erase_if(fields, [&](const Field& field) { return field.name == dropped; }) == 0) {
      throw mistake("without中没有字段" + dropped);
    }
  }
  for (const std::string& declaration : texts_of(keys["fields"])) declare(declaration, fields);
  if (fields.empty()) throw mistake("没有字段");

  TableDefinition table{Schema(table_file(name), std::move(fields)), {}};
  if (keys.contains("rows_of")) {
    const TableDefinition donor = other("rows_of");
    const FieldCopier copier(donor.schema, table.schema);
    for (const Record row : donor.rows) copier.copy(row, table.rows.emplace_back(table.schema));
  }
  for (const toml::node& row : items_of(keys["rows"])) {
    table.rows.push_back(row_of(row, table.schema));
  }
  return table;
}

TableDefinition read(const Folder& sources, std::string_view name, int depth) {
  const std::string file = std::string(name).append(kTableSourceSuffix);
  if (depth > kDeepestLikeness) throw mistake(file + "引用了自己");
  const toml::table keys = read_toml(sources, file);
  try {
    return definition_of(keys, sources, name, depth);
  } catch (const Error& error) {
    throw error.at(file);
  }
}

}  // namespace

TableDefinition read_table_definition(const Folder& sources, std::string_view name) {
  return read(sources, name, 0);
}

}  // namespace vemo
