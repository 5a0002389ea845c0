#pragma once

#include <QTimer>
#include <deque>
#include <functional>

#include "qt/program.h"
#include "support/office.h"
#include "typist.h"

namespace vemo {

/// The real program with its real widgets, on a fresh installation.
class WindowTest : public OfficeTest {
 protected:
  WindowTest() {
    QObject::connect(&watch_, &QTimer::timeout, [this] { take_step(); });
    watch_.start(1);
  }
  ~WindowTest() override { EXPECT_EQ(steps_.size(), 0U) << "a step was never reached"; }

  template <class... Keys>
  void type(const Keys&... keys) {
    (type_ahead(program.window(), keys), ...);
  }

  /// Calls `action` once `ready` holds, after the steps that were added before.
  void when(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
  }
  /// The same once the widget `name` has the keyboard.
  void when(const char* name, const std::function<void(QWidget&)>& action) {
    when(
        [this, name] {
          return front().focusWidget() != nullptr && front().focusWidget()->objectName() == name;
        },
        [this, action] { action(*front().focusWidget()); });
  }

  QWidget& front() { return program.window().desk().front(); }
  template <class Widget = QWidget>
  Widget& find(const char* name) {
    auto* widget = front().findChild<Widget*>(name);
    if (widget == nullptr) throw std::logic_error(std::string("no widget ") + name);
    return *widget;
  }

  void run(std::string_view command) { EXPECT_TRUE(program.goapp().run_by_name(command)); }

  Program program{lj.path()};

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };

  void take_step() {
    if (steps_.empty() || !steps_.front().ready()) return;
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step.action();
  }

  QTimer watch_;
  std::deque<Step> steps_;
};

}  // namespace vemo
