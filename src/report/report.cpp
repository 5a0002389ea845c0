/*
 * Sets a report page by page: title, notes and footer here, the rest through the body made for the
 * layout's kind. Pages are built on demand from the layout and data that the object holds.
 * body_area() and page() share the same constants, which keeps the body clear of what is set above
 * and below it.
 */
#include "report/report.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "files/error.h"
#include "report/typesetting.h"

namespace vemo {
namespace {

constexpr double kMargin = 36;
constexpr double kTitleSize = 16;
constexpr double kTitleHeight = 28;
constexpr double kNoteSize = 9;
constexpr double kNoteHeight = 13;
constexpr double kGap = 3;

Box printable_area(const Paper& paper) {
  return {kMargin, kMargin, paper.width - 2 * kMargin, paper.height - 2 * kMargin};
}

Box body_area(const Layout& layout) {
  // The notes at left and right stand side by side, so the longer list sets the height.
  const auto notes =
      static_cast<double>(std::max(layout.left_notes.size(), layout.right_notes.size()));
  const double head = kTitleHeight + notes * kNoteHeight + kGap;
  const Box area = printable_area(layout.paper);
  // On A4 portrait with two lines of notes the head takes 28 + 26 + 3 = 57, which leaves 770 - 57
  // - 3 - 13 = 697 points.
  return {area.left, area.top + head, area.width, area.height - head - kGap - kNoteHeight};
}

}  // namespace

Report::Report(Layout layout, ReportData data)
    : layout_(std::move(layout)), data_(std::move(data)) {
  try {
    // Uses the members, as the parameters have been moved from and the body keeps references to
    // what it is given.
    body_ = std::visit([&](const auto& body) { return make_body(body, data_, body_area(layout_)); },
                       layout_.body);
    page(0);  // Any fault of the layout shows on every page, so it is found before a window opens.
  } catch (const Error& error) {
    throw error.at(layout_.file);
  }
}

Page Report::page(std::size_t index) const {
  const Box area = printable_area(layout_.paper);
  const std::optional<Record> record = body_->first_record(index);
  Page page;

  set_text(page, {area.left, area.top, area.width, kTitleHeight}, data_.fill(layout_.title, record),
           {kTitleSize, Alignment::kCentre, true});
  // `box` is a copy, so moving it down leaves `left` unchanged for placing the notes on the right.
  const auto set_notes = [&](const std::vector<std::string>& notes, Box box, Alignment alignment) {
    for (const std::string& note : notes) {
      set_text(page, box, data_.fill(note, record), {kNoteSize, alignment});
      box.top += kNoteHeight;
    }
  };
  const Box left{area.left, area.top + kTitleHeight, area.width * 2 / 3, kNoteHeight};
  set_notes(layout_.left_notes, left, Alignment::kLeft);
  set_notes(layout_.right_notes, {left.right(), left.top, area.width / 3, kNoteHeight},
            Alignment::kRight);

  body_->draw(index, page);

  const Box foot{area.left, area.bottom() - kNoteHeight, area.width, kNoteHeight};
  // Date and page number share one box and are kept apart by their alignment.
  set_text(page, foot, "打印日期：" + data_.date, {kNoteSize});
  set_text(page, foot, fmt::format("第{}页 共{}页", index + 1, page_count()),
           {kNoteSize, Alignment::kRight});
  return page;
}

}  // namespace vemo
