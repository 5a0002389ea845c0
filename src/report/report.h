#pragma once

#include <cstddef>
#include <memory>

#include "report/report_body.h"

namespace vemo {

/// A layout applied to records. Pages are laid out one at a time, when they are asked for.
class Report {
 public:
  /// A layout that names a field which the table lacks is an error that names the layout.
  Report(Layout layout, ReportData data);
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const Layout& layout() const { return layout_; }
  const ReportData& data() const { return data_; }

  /// At least 1.
  std::size_t page_count() const { return body_->page_count(); }
  /// `index` counts from 0.
  Page page(std::size_t index) const;

 private:
  Layout layout_;
  ReportData data_;
  std::unique_ptr<ReportBody> body_;
};

}  // namespace vemo
