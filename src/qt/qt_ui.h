/*
 * Declares the Ui that works through the main window and its Desk. It borrows both, so the main
 * window must outlive it.
 */
#pragma once

#include <utility>

#include "qt/qt_main_window.h"
#include "ui/ui.h"

namespace vemo {

/// What commands ask of the user, in real windows.
class QtUi final : public Ui {
 public:
  /// The pictures are those of `lj`.
  QtUi(QtMainWindow& window, Folder lj)
      : window_(window), desk_(window.desk()), lj_(std::move(lj)) {}

  void xqts2(std::string_view message) override;
  // Asks a question and returns whether the user confirmed it.
  bool xqts1(std::string_view message) override;
  void inform(std::string_view title, std::string_view message) override;
  // Returns at once; the rings follow by timer.
  void bell(int times) override;
  std::unique_ptr<Hourglass> hourglass() override;
  std::unique_ptr<CharWindow> open_window(const WindowStyle& style) override;
  std::unique_ptr<CharWindow> main_window() override;
  std::unique_ptr<Form> open_form(FormDescription description) override;
  // Gives an empty string when no folder was chosen.
  std::string choose_folder(std::string_view start, std::string_view prompt) override;
  void browse(Grid grid) override;
  // Returns while the grid is still on the screen, unlike browse().
  void browse_beside_menu(Grid grid) override;
  void preview(const Report& report) override;

 private:
  QtMainWindow& window_;
  Desk& desk_;
  Folder lj_;
};

}  // namespace vemo
