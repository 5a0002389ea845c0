#pragma once

#include <QWidget>

namespace vemo {

/// Tells the window manager that `window` has no minimise or maximise button: it stays on the
/// screen until the program takes it away. Call it once the window's flags are set; it gives the
/// window its native handle.
///
/// Under X11 most window managers read that from the Motif hints that Qt writes, but some draw
/// both buttons on every dialog and leave them out only on a torn-off toolbar, which is therefore
/// the type that the window declares. Elsewhere the flags suffice.
void offer_no_minimising(QWidget& window);

/// Whether `window` may be minimised, which only windows with a minimise button may.
bool may_be_minimised(const QWidget& window);

/// Whether the desktop has a task bar, from which a minimised window can be brought back. Under
/// X11 that is a dock window; elsewhere there always is one.
bool desktop_has_task_bar();

}  // namespace vemo
