#pragma once

#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <optional>
#include <utility>

#include "qt/desk.h"
#include "qt/window_hints.h"

namespace vemo {

/// A dialog of the class `Base` that stands on the desk from present() until it is destroyed.
/// Its buttons, Esc and its close box do not hide it; they only leave an answer.
template <class Base = QDialog>
class DeskDialog : public Base {
 public:
  template <class... Arguments>
  explicit DeskDialog(Desk& desk, Arguments... before_parent)
      : Base(before_parent..., &desk.front()), desk_(desk) {}
  ~DeskDialog() override { desk_.dismiss(*this); }

  Desk& desk() const { return desk_; }

  /// A null picture leaves the plain window colour.
  void set_background(QPixmap background) { background_ = std::move(background); }

  /// A title bar with nothing in it but the title, and the close box if that is wanted: no
  /// minimise or maximise button.
  void set_title_bar(const QString& title, bool close_box) {
    // An empty title would show the program's file name.
    this->setWindowTitle(title.isEmpty() ? QString(" ") : title);
    this->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    this->setWindowFlag(Qt::WindowCloseButtonHint, close_box);
    offer_no_minimising(*this, close_box);
  }

  void present_on_main_window() { present_in(desk_.main_window().frameGeometry()); }
  void present_on_screen() { present_in(this->screen()->availableGeometry()); }

  void done(int answer) override { answer_ = answer; }
  bool answered() const { return answer_.has_value(); }
  /// The answer that was left, which is then forgotten.
  std::optional<int> take_answer() { return std::exchange(answer_, std::nullopt); }

  int wait_for_answer() {
    desk_.wait_until([this] { return answered(); });
    return take_answer().value_or(QDialog::Rejected);
  }

  /// One key, or the close box as Esc.
  KeyPress wait_key() {
    take_answer();
    return desk_.wait_key([this] { return take_answer().has_value(); });
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!background_.isNull()) {
      if (scaled_.size() != this->size()) {
        scaled_ = background_.scaled(this->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      }
      QPainter(this).drawPixmap(0, 0, scaled_);
    }
    Base::paintEvent(event);
  }

 private:
  void present_in(const QRect& area) {
    if (!this->testAttribute(Qt::WA_Resized)) this->adjustSize();
    centre(*this, area);
    desk_.present(*this);
  }

  Desk& desk_;
  QPixmap background_;
  QPixmap scaled_;
  std::optional<int> answer_;
};

}  // namespace vemo
