/*
 * Draws records as a ruled table over as many pages as it needs. The columns are split once, at
 * construction, into panels that fill the page width; the pages then show one batch of rows in
 * each panel in turn before going on to the next batch. The page index alone thus gives both panel
 * and first row. The body keeps references into the layout and the data, so both must outlive it.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "report/report_body.h"
#include "report/typesetting.h"
#include "table/condition.h"
#include "table/number.h"

namespace vemo {
namespace {

constexpr double kTextSize = 9;
constexpr double kHeadingHeight = 36;
constexpr double kGroupHeight = 15;
// All rows are equally high, so any page is found without laying out those before it.
constexpr double kRowHeight = 15;

/// A figure that is kept as text, as the audits keep their evidence: written right-aligned, so it
/// begins with a blank. A code begins at the left and stays there.
bool is_figure_text(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  // A blank or empty text gives npos, which is greater than 0 and so needs its own test. " 12.5"
  // counts as a figure, "12.5" does not.
  return start > 0 && start != std::string_view::npos && Number::parse(text).has_value();
}

struct Column {
  // Points into the ListLayout, which must stay where it is for as long as the panels are used.
  const ListColumn* layout;
  Field field;
  double left = 0;
  double width = 0;
};

/// The columns that stand side by side on one page.
using Panel = std::vector<Column>;

double width_of(const Panel& panel) {
  double width = 0;
  for (const Column& column : panel) width += column.width;
  return width;
}

std::vector<Panel> panels_of(const ListLayout& layout, const Schema& schema, const Box& area) {
  Panel repeated;
  std::vector<Panel> panels;
  for (const ListColumn& item : layout.columns) {
    // Text is half as wide as it is high, so a width of 10 takes 10 * 9 / 2 = 45 points plus the
    // padding on both sides.
    const Column column{.layout = &item,
                        .field = schema.field(item.field),
                        .width = item.width * kTextSize / 2 + 2 * kCellPadding};
    if (repeated.size() < layout.repeated_columns) {
      repeated.push_back(column);
      continue;
    }
    // A new panel starts as a copy of the repeated columns. On 523 points, with 60 for the
    // repeated columns and 120 for each other one, three fit (420) and the fourth (540) opens the
    // next panel.
    if (panels.empty() || item.begins_panel ||
        width_of(panels.back()) + column.width > area.width) {
      panels.push_back(repeated);
    }
    panels.back().push_back(column);
  }
  for (Panel& panel : panels) {
    // In that example the factor is 523 / 420, about 1.25. It falls below 1 when a column is too
    // wide even for a panel of its own, which shrinks that panel to the page.
    const double stretch = area.width / width_of(panel);
    double left = area.left;
    for (Column& column : panel) {
      column.left = left;
      column.width *= stretch;
      left += column.width;
    }
  }
  return panels;
}

std::optional<Condition> condition_of(const std::string& text, const Schema& schema) {
  if (text.empty()) return std::nullopt;
  return Condition(to_gbk(text), schema);
}

class ListBody final : public ReportBody {
 public:
  // A page takes at least one row, however low the area. A height of 697 gives (697 - 36) / 15 =
  // 44 rows, the fraction being dropped.
  ListBody(const ListLayout& layout, const ReportData& data, Box area)
      : records_(data.records),
        area_(area),
        panels_(panels_of(layout, data.table.schema(), area)),
        total_rows_(condition_of(layout.total_rows, data.table.schema())),
        heading_rows_(condition_of(layout.heading_rows, data.table.schema())),
        rows_per_page_(
            static_cast<std::size_t>(std::max(1.0, (area.height - kHeadingHeight) / kRowHeight))) {}

  std::size_t page_count() const override {
    const std::size_t rows = std::max<std::size_t>(records_.size(), 1);
    // Rounds up: 100 records at 44 to a page need (100 + 43) / 44 = 3 batches, which two panels
    // turn into 6 pages. Without records, one page for each panel remains.
    return (rows + rows_per_page_ - 1) / rows_per_page_ * panels_.size();
  }

  std::optional<Record> first_record(std::size_t page_index) const override {
    if (records_.empty()) return std::nullopt;
    return records_[first_row(page_index)];
  }

  void draw(std::size_t page_index, Page& page) const override {
    const Panel& panel = panels_[page_index % panels_.size()];
    draw_headings(panel, page);

    Box row{area_.left, area_.top + kHeadingHeight, area_.width, kRowHeight};
    if (records_.empty()) {
      set_text(page, row, "（无记录）", {kTextSize, Alignment::kCentre});
      row.top += kRowHeight;
    }
    // Both bounds are 0 when there are no records, so the loop leaves the notice above as the
    // single row.
    const std::size_t end = std::min(first_row(page_index) + rows_per_page_, records_.size());
    for (std::size_t index = first_row(page_index); index < end; ++index, row.top += kRowHeight) {
      draw_row(panel, records_[index], row, page);
    }
    rule_box(page, {area_.left, area_.top, area_.width, row.top - area_.top}, true);
  }

 private:
  std::size_t first_row(std::size_t page_index) const {
    // The integer division has to come first, so that the panels of a batch share its first row:
    // with two panels and 44 rows, pages 4 and 5 both begin at 88.
    return page_index / panels_.size() * rows_per_page_;
  }

  void draw_headings(const Panel& panel, Page& page) const {
    const auto draw_heading = [&](const Box& box, const std::string& text) {
      rule_box(page, box);
      set_text(page, box, text, {kTextSize, Alignment::kCentre});
    };
    for (auto first = panel.begin(); first != panel.end();) {
      const std::string& group = first->layout->group;
      // Grouping goes by equal text in neighbouring columns, so a group name that returns after a
      // different one gets a second box.
      const auto end = std::find_if(
          first, panel.end(), [&](const Column& column) { return column.layout->group != group; });
      // A group takes 15 of the 36 points and leaves 21 for the headings beneath it; columns
      // without a group use the full height.
      const double above = group.empty() ? 0 : kGroupHeight;
      if (above > 0) draw_heading({first->left, area_.top, width_of({first, end}), above}, group);
      for (; first != end; ++first) {
        draw_heading({first->left, area_.top + above, first->width, kHeadingHeight - above},
                     first->layout->heading);
      }
    }
  }

  void draw_row(const Panel& panel, Record record, const Box& row, Page& page) const {
    const bool heading = heading_rows_ && heading_rows_->holds(record);
    const bool emphasised = heading || (total_rows_ && total_rows_->holds(record));
    if (emphasised) page.shades.push_back(row);
    page.rules.push_back({row.left, row.bottom(), row.right(), row.bottom()});
    for (const Column& column : panel) {
      // Drawn before a cell can be skipped, so that an empty cell keeps its rule. The right edge
      // of the table comes from the box in draw().
      page.rules.push_back({column.left, row.top, column.left, row.bottom()});
      const bool figure = column.field.numeric();
      // A heading row shows its texts but no numbers. Since it counts as emphasised, `in_totals`
      // blanks columns in it too.
      if ((heading && figure) || (emphasised && !column.layout->in_totals)) continue;
      const std::string text = record.display(column.field);
      const bool right = figure || is_figure_text(text);
      set_text(page, {column.left, row.top, column.width, row.height}, text,
               {kTextSize, right ? Alignment::kRight : Alignment::kLeft, emphasised});
    }
  }

  const Records& records_;
  Box area_;
  std::vector<Panel> panels_;
  std::optional<Condition> total_rows_;
  std::optional<Condition> heading_rows_;
  std::size_t rows_per_page_;
};

}  // namespace

std::unique_ptr<ReportBody> make_body(const ListLayout& layout, const ReportData& data, Box area) {
  return std::make_unique<ListBody>(layout, data, area);
}

}  // namespace vemo
