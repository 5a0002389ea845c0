#include "shell/application.h"

#include <fmt/core.h>

#include "common/parameters.h"
#include "files/error.h"
#include "files/pending_file.h"
#include "shell/commands.h"

namespace vemo {

void ErrorHandler(Ui& ui, std::string_view command, const std::exception& error) {
  const auto* own = dynamic_cast<const Error*>(&error);
  // What a file that lost bytes under its reader made of them is no failure of its own.
  const Error known =
      lost_read().value_or(own != nullptr ? *own : Error(Fault::kInternal, error.what()));
  // A failure of the operating system has the system's number: the program's own would read as
  // one of the system's, and as another failure.
  const std::string number = known.system_code() != 0
                                 ? fmt::format("系统错误号{}", known.system_code())
                                 : fmt::format("错误号{}", static_cast<int>(known.fault()));
  ui.xqts2(fmt::format("{}（{}，命令{}，{}第{}行）", known.what(), number, command,
                       Path(known.source_file()).filename().string(), known.source_line()));
}

bool cApplication::run_menu() {
  if (!take_start_folder()) return false;
  while (const std::optional<std::string> name = window_.wait_for_command()) {
    window_.close_view();
    run_command(*name);
  }
  return true;
}

bool cApplication::run_by_name(std::string_view name) {
  if (!take_start_folder() || !run_command(name)) return false;
  window_.wait_for_view();
  return true;
}

bool cApplication::take_start_folder() {
  const Folder& lj = context_.lj;
  try {
    if (!lj.has(table_file(kParameters)) && !lj.has("ld")) {
      context_.ui.xqts2(fmt::format("{}不是本系统的工作目录，请先用 vemo-install 建立工作目录！",
                                    text_of(lj.path())));
      return false;
    }
    lock_ = lj.files().try_lock(lj.path());
    if (!lock_) context_.ui.xqts2("本系统已在该工作目录中运行，不能重复启动！");
    if (lock_) remove_abandoned_temporaries(lj);
  } catch (const Error& error) {
    ErrorHandler(context_.ui, "vemo", error);
  }
  return lock_ != nullptr;
}

bool cApplication::run_command(std::string_view name) {
  // What the command reads is its own: a loss is told to it alone, and once.
  ReadScope reads;
  try {
    const Command* command = find_command(name);
    if (command == nullptr) throw Error(Fault::kInternal, "没有这个命令");
    command->run(context_);
    // A command that only shows what it read has not been told yet.
    if (std::optional<Error> loss = lost_read()) throw *loss;
    return true;
  } catch (const std::exception& error) {
    ErrorHandler(context_.ui, name, error);
    reads.told();
    return false;
  }
}

}  // namespace vemo
