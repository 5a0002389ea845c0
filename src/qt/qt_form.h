/*
 * Declares the function that opens a form behind the Form interface.
 */
#pragma once

#include <memory>

#include "files/folder.h"
#include "qt/desk.h"
#include "ui/form.h"

namespace vemo {

std::unique_ptr<Form> open_qt_form(Desk& desk, const Folder& lj, FormDescription description);

}  // namespace vemo
