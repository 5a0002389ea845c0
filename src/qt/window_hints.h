#pragma once

#include <QWidget>

namespace vemo {

/// Tells the window manager that `window` has a title bar with its caption, a close box only if
/// `close_box` holds, and no minimise or maximise button: it stays on the screen until the
/// program takes it away. Call it once the window's flags are set; it gives the window its native
/// handle.
///
/// Under X11 window managers read that from the Motif hints. Qt writes them from the flags, but for
/// a window without a close box it leaves every function allowed, minimising included, so they are
/// written here. The window stays an ordinary dialog, which every window manager gives a title bar
/// and keeps on the screen while another program is active. Elsewhere the flags suffice.
void offer_no_minimising(QWidget& window, bool close_box);

/// Whether `window` may be minimised: all but those given offer_no_minimising().
bool may_be_minimised(const QWidget& window);

}  // namespace vemo
