#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/folder.h"
#include "report/page.h"

// A report layout as its file gives it; docs/file-formats.md describes the keys.

namespace vemo {

struct ListColumn {
  /// Line breaks in it are kept.
  std::string heading;
  /// Shared with its neighbours, above their headings.
  std::string group;
  std::string field;
  /// In character columns; the columns of a page are then stretched to fill it.
  int width;
  bool begins_panel;
  /// False for a code that a total row only has from one of its units.
  bool in_totals;
};

struct ListLayout {
  std::vector<ListColumn> columns;
  /// How many of the first columns every panel repeats.
  std::size_t repeated_columns;
  /// Conditions on a record; empty for none.
  std::string total_rows;
  std::string heading_rows;
};

struct FormSection {
  std::vector<double> widths;
  /// One letter for each column: l, c or r.
  std::string alignments;
  bool ruled;
  bool headed;
  /// The last cell of a short row reaches to the right edge.
  std::vector<std::vector<std::string>> rows;
};

struct FormLayout {
  std::vector<FormSection> sections;
};

struct Layout {
  std::string file;
  Paper paper;
  std::string title;
  /// The lines between title and body, at the left and at the right.
  std::vector<std::string> left_notes;
  std::vector<std::string> right_notes;
  std::variant<ListLayout, FormLayout> body;
};

/// Reads the layout `name`, such as "ld/sh". A missing or faulty one is an error that names it.
Layout read_layout(const Folder& folder, std::string_view name);

}  // namespace vemo
