#include "qt/program.h"

#include <QCoreApplication>
#include <QThread>

#include "qt/look.h"

namespace vemo {

Program::Look::Look() { apply_look(); }

Program::Program(const Path& start_folder)
    : window_({system_files(), start_folder}),
      ui_(window_, {system_files(), start_folder}),
      // Long work is mostly writing, so that is where the windows are kept painted. Changes go to
      // the medium on a thread of their own, which must leave the windows alone.
      files_(system_files(),
             [this](FileOperation, const Path&) {
               if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                 window_.desk().stay_alive();
               }
             }),
      goapp_({{files_, start_folder}, ui_}, window_) {}

}  // namespace vemo
