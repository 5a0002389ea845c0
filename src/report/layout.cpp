/*
 * Reads a report layout from TOML into the structures that the report bodies draw from.
 * read_layout() first completes the keys from a second file if `like` names one, then lets
 * list_of() or form_of() build the body according to `kind`. The drawing code relies on the checks
 * made here when it divides by widths and counts or indexes by column.
 */
#include "report/layout.h"

#include <algorithm>

#include "files/error.h"
#include "report/toml_file.h"

namespace vemo {
namespace {

using Node = toml::node_view<const toml::node>;

void require(bool sound, const std::string& complaint) {
  if (!sound) throw Error(Fault::kBadInstallation, complaint);
}

ListLayout list_of(const toml::table& keys) {
  ListLayout list{.repeated_columns = keys["repeat"].value_or(std::size_t{0}),
                  .total_rows = keys["total_rows"].value_or(""),
                  .heading_rows = keys["heading_rows"].value_or("")};
  for (const toml::node& item : items_of(keys["columns"])) {
    const Node column(item);
    list.columns.push_back({.heading = column["heading"].value_or(""),
                            .group = column["group"].value_or(""),
                            .field = column["field"].value_or(""),
                            .width = column["width"].value_or(0),
                            .begins_panel = column["panel"].value_or(false),
                            .in_totals = column["in_totals"].value_or(true)});
    // The column is already in the list, so back() is the one just read. A `width` left out became
    // 0 and is refused here.
    require(!list.columns.back().field.empty() && list.columns.back().width > 0,
            "每栏都应有field和width");
  }
  // Leaves at least one column after the repeated ones. panels_of() needs it to open a panel, and
  // ListBody divides page numbers by the number of panels.
  require(list.columns.size() > list.repeated_columns, "columns应多于repeat");
  return list;
}

FormSection section_of(Node keys) {
  FormSection section{.alignments = keys["align"].value_or(""),
                      .ruled = keys["ruled"].value_or(true),
                      .headed = keys["headed"].value_or(false)};
  for (const toml::node& width : items_of(keys["widths"])) {
    section.widths.push_back(width.value_or(0.0));
    require(section.widths.back() > 0, "widths应为正数");
  }
  // Gives every column a letter, since drawing indexes this text by column: "r" with three widths
  // becomes "rll", and surplus letters are cut off.
  section.alignments.resize(section.widths.size(), 'l');
  for (const toml::node& row : items_of(keys["rows"])) {
    section.rows.push_back(texts_of(Node(row)));
    require(!section.rows.back().empty() && section.rows.back().size() <= section.widths.size(),
            "每行至少一格，且不多于widths");
  }
  // FormBody divides the page height by the number of rows, and a headed section takes its first
  // row as the heading.
  require(!section.rows.empty(), "每节都应有rows");
  return section;
}

FormLayout form_of(const toml::table& keys) {
  FormLayout form;
  for (const toml::node& section : items_of(keys["sections"])) {
    form.sections.push_back(section_of(Node(section)));
  }
  require(!form.sections.empty(), "没有sections");
  return form;
}

}  // namespace

Layout read_layout(const Folder& folder, std::string_view name) {
  Layout layout{.file = std::string(name) + ".toml"};
  toml::table keys = read_toml(folder, layout.file);
  // A twin names the layout it is like and gives only the keys in which it differs.
  if (const auto twin = keys["like"].value<std::string>()) {
    // insert() leaves an existing key alone, so the twin's own values win. Values are taken whole:
    // a twin that gives `columns` replaces the entire list. A `like` in the second file is not
    // followed.
    for (auto&& entry : read_toml(folder, *twin + ".toml")) keys.insert(entry.first, entry.second);
  }
  try {
    const toml::table& all = keys;
    const std::string kind = all["kind"].value_or("");
    require(kind == "list" || kind == "form", "kind应为list或form");
    layout.paper = all["landscape"].value_or(false) ? kA4Landscape : kA4Portrait;
    layout.title = all["title"].value_or("");
    layout.left_notes = texts_of(all["left_notes"]);
    layout.right_notes = texts_of(all["right_notes"]);
    if (kind == "list") {
      layout.body = list_of(all);
    } else {
      layout.body = form_of(all);
    }
  } catch (const Error& error) {
    // A fault in keys taken over from the other layout is also reported under the twin's file.
    throw error.at(layout.file);
  }
  return layout;
}

}  // namespace vemo
