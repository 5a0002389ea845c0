#pragma once

#include <QDialog>

#include "ui/ui.h"

namespace vemo {

/// Makes `window` the read-only view of `grid`, which it then owns.
void fill_with_grid(QDialog& window, Grid grid);

}  // namespace vemo
