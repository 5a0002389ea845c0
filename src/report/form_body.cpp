#include <algorithm>
#include <numeric>

#include "report/report_body.h"
#include "report/typesetting.h"

namespace vemo {
namespace {

constexpr double kTextSize = 10;
constexpr double kTallestRow = 24;
constexpr double kSectionGap = 6;
// The share of a row that its text may take, as in a form of about 36 rows at full size: a form
// with more rows is set smaller all through, so that no text touches a rule.
constexpr double kTextShareOfRow = 0.6;

Alignment alignment_of(char letter) {
  return letter == 'r' ? Alignment::kRight : letter == 'c' ? Alignment::kCentre : Alignment::kLeft;
}

/// One page for each record. The rows share the page, however many there are.
class FormBody final : public ReportBody {
 public:
  FormBody(const FormLayout& layout, const ReportData& data, Box area)
      : layout_(layout), data_(data), area_(area) {
    double rows = 0;
    for (const FormSection& section : layout.sections) {
      rows += static_cast<double>(section.rows.size());
    }
    // The last gap keeps the signatures off the footer.
    const double gaps = static_cast<double>(layout.sections.size()) * kSectionGap;
    row_height_ = std::min(kTallestRow, (area.height - gaps) / rows);
    text_size_ = std::min(kTextSize, row_height_ * kTextShareOfRow / kLineSpacing);
  }

  std::size_t page_count() const override { return std::max<std::size_t>(data_.records.size(), 1); }

  std::optional<Record> first_record(std::size_t page_index) const override {
    if (data_.records.empty()) return std::nullopt;
    return data_.records[page_index];
  }

  void draw(std::size_t page_index, Page& page) const override {
    double top = area_.top;
    for (const FormSection& section : layout_.sections) {
      const double section_top = top;
      for (const std::vector<std::string>& cells : section.rows) {
        draw_row(section, cells, top, first_record(page_index), page);
        top += row_height_;
      }
      if (section.ruled) {
        rule_box(page, {area_.left, section_top, area_.width, top - section_top}, true);
      }
      top += kSectionGap;
    }
  }

 private:
  void draw_row(const FormSection& section, const std::vector<std::string>& cells, double top,
                std::optional<Record> record, Page& page) const {
    const bool heading = section.headed && &cells == &section.rows.front();
    if (heading) page.shades.push_back({area_.left, top, area_.width, row_height_});

    const double scale =
        area_.width / std::accumulate(section.widths.begin(), section.widths.end(), 0.0);
    Box box{area_.left, top, 0, row_height_};
    for (std::size_t column = 0; column < cells.size(); ++column, box.left += box.width) {
      const bool last = column + 1 == cells.size();
      box.width = last ? area_.right() - box.left : section.widths[column] * scale;
      if (section.ruled) rule_box(page, box);
      set_text(page, box, data_.fill(cells[column], record),
               {text_size_, heading ? Alignment::kCentre : alignment_of(section.alignments[column]),
                heading});
    }
  }

  const FormLayout& layout_;
  const ReportData& data_;
  Box area_;
  double row_height_;
  double text_size_;
};

}  // namespace

std::unique_ptr<ReportBody> make_body(const FormLayout& layout, const ReportData& data, Box area) {
  return std::make_unique<FormBody>(layout, data, area);
}

}  // namespace vemo
