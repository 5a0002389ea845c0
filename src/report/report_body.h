#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "report/layout.h"
#include "report/report_data.h"

namespace vemo {

/// What stands between the head and the foot of a report's pages.
class ReportBody {
 public:
  virtual ~ReportBody() = default;

  /// At least 1.
  virtual std::size_t page_count() const = 0;
  /// The record whose fields the head of a page shows.
  virtual std::optional<Record> first_record(std::size_t page_index) const = 0;
  virtual void draw(std::size_t page_index, Page& page) const = 0;
};

// `layout` and `data` must outlive the body.
std::unique_ptr<ReportBody> make_body(const ListLayout& layout, const ReportData& data, Box area);
std::unique_ptr<ReportBody> make_body(const FormLayout& layout, const ReportData& data, Box area);

}  // namespace vemo
