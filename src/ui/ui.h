#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/report.h"
#include "ui/char_window.h"
#include "ui/form.h"

namespace vemo {

struct GridColumn {
  std::string heading;
  Field field;
};

/// A read-only view of some records of a table.
struct Grid {
  std::string title;
  Table table;
  Records records;
  std::vector<GridColumn> columns;
};

/// The mouse pointer is the hourglass for as long as this object lives.
class Hourglass {
 public:
  virtual ~Hourglass() = default;
};

/// All that a command may ask of the user. Every call returns when the user has answered, so a
/// command reads from top to bottom.
class Ui {
 public:
  virtual ~Ui() = default;

  /// The message dialog.
  virtual void xqts2(std::string_view message) = 0;
  /// The confirm dialog: true if the user confirms.
  virtual bool xqts1(std::string_view message) = 0;
  /// The information box. An empty title gives the program's own.
  virtual void inform(std::string_view title, std::string_view message) = 0;
  virtual void bell(int times) = 0;
  virtual std::unique_ptr<Hourglass> hourglass() = 0;

  virtual std::unique_ptr<CharWindow> open_window(const WindowStyle& style) = 0;
  /// The main window itself as a character window.
  virtual std::unique_ptr<CharWindow> main_window() = 0;
  virtual std::unique_ptr<Form> open_form(FormDescription description) = 0;

  /// A folder that ends in the separator, or nothing if the user chose none. Both arguments may be
  /// empty.
  virtual std::string choose_folder(std::string_view start, std::string_view prompt) = 0;

  virtual void browse(Grid grid) = 0;
  /// Returns at once. The view stays until the user closes it or the next command starts.
  virtual void browse_beside_menu(Grid grid) = 0;

  /// Shows the report page by page and lets the user print it.
  virtual void preview(const Report& report) = 0;
};

}  // namespace vemo
