#pragma once

#include <QPainter>
#include <QPrinter>
#include <cstddef>
#include <functional>

#include "report/report.h"

namespace vemo {

/// Paints `page` with one unit of `painter` for a point.
void paint_page(QPainter& painter, const Page& page);

/// Sets up `printer` with the paper and the name of `report`.
void prepare_printer(QPrinter& printer, const Report& report);

/// Prints the pages that `printer` is set to; `current_page` counts from 0. `go_on` is asked with
/// the number of each page before it is printed. A failure of the printer is an error.
void print_report(QPrinter& printer, const Report& report, std::size_t current_page,
                  const std::function<bool(std::size_t)>& go_on);

}  // namespace vemo
