#include "exchange/file_transfer_form.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "common/parameters.h"
#include "files/error.h"

namespace vemo {
namespace {

/// What a medium must have free beyond one record.
constexpr std::uint64_t kSpareBytes = 4000;

enum class AfterRun { kStayOpen, kClose };

bool writes(const FileTransferForm& description) {
  return description.variant.direction == Direction::kWriting;
}

std::string first_drive() { return text_of(default_drive() / ""); }

bool fits_file_name(std::string_view text) {
  constexpr std::string_view kForbidden = "/\\:*?\"<>|";
  return std::none_of(text.begin(), text.end(), [&](char byte) {
    return static_cast<unsigned char>(byte) < ' ' || kForbidden.find(byte) != kForbidden.npos;
  });
}

/// Nothing if the period is unset, or if what was typed for the year cannot be part of a file name.
std::optional<std::string> period_suffix(const Folder& lj) {
  const std::optional<ReportPeriod> period = report_period(lj);
  if (!period) return std::nullopt;
  const std::string year = period->year.view().from(2).left(2).trimmed_right().utf8();
  if (!fits_file_name(year)) return std::nullopt;
  return fmt::format("{}{:02}", year, period->mom);
}

AfterRun confirm(Context& context, Form& form, const FileTransferForm& description,
                 const std::string& aa, const std::function<void(Transfer&)>& run) {
  const std::optional<std::string> suffix =
      description.needs_period ? period_suffix(context.lj) : std::string();
  if (!suffix) {
    form.show_status(" 定报日期没有设定，请做<参数设置>");
    form.wait_key();
    return AfterRun::kClose;
  }
  if (description.needs_folder && aa.empty()) {
    context.ui.inform("", writes(description) ? "请选择数据去向" : "请选择要数据合并来源");
    form.focus_chooser();
    return AfterRun::kStayOpen;
  }
  Transfer transfer(context, form, description, aa, *suffix);
  run(transfer);
  form.hide_status();
  return transfer.closes_form() ? AfterRun::kClose : AfterRun::kStayOpen;
}

}  // namespace

Transfer::Transfer(Context& context, Form& form, const FileTransferForm& description,
                   std::string aa, std::string period_suffix)
    : context_(context),
      form_(form),
      description_(description),
      aa_(std::move(aa)),
      folder_(context.lj.files(), context.lj.path() / path_of(aa_)),
      period_suffix_(std::move(period_suffix)) {}

bool Transfer::key_wait_prompt(std::string_view diskette_to_read) {
  const bool diskette = aa_.starts_with('A');
  if (!writes(description_)) {
    show(diskette ? diskette_to_read : "请准备好，然后按回车键！");
  } else if (diskette) {
    show(fmt::format("请插入第 1号软盘在{}驱动器，请按回车键继续 !", aa_));
  } else {
    show(fmt::format("数据将备份在目录{}下，请按回车键继续 !", aa_));
  }
  if (form_.wait_key() != KeyPress::kEscape) return true;

  show(writes(description_) ? "程序被中止执行, 请按回车键继续 !"
                            : "程序被中止执行, 请按回车键返回!");
  form_.wait_key();
  close_form();
  return false;
}

bool Transfer::free_space_test(std::size_t record_size, std::string_view refusal) {
  if (folder_.free_bytes() >= kSpareBytes + record_size) return true;
  ui().xqts2(refusal);
  return false;
}

bool Transfer::file_test(const std::vector<std::string>& files, std::string_view missing) {
  const auto is_there = [&](const std::string& file) { return folder_.has(file); };
  if (std::all_of(files.begin(), files.end(), is_there)) return true;
  ui().xqts2(aa_ + std::string(missing));
  return false;
}

void Transfer::report(std::string_view title, std::string_view outcome) {
  form_.hide_status();
  report_beside_status(title, outcome);
}

void Transfer::report_beside_status(std::string_view title, std::string_view outcome) {
  hourglass_.reset();
  ui().inform(title, outcome);
}

void file_transfer_form(Context& context, const FileTransferForm& description,
                        const std::function<void(Transfer&)>& run) {
  const TransferVariant& variant = description.variant;
  const std::unique_ptr<Form> form =
      context.ui.open_form({.caption = description.caption,
                            .background = "icon/grey.jpg",
                            .picture = std::string(variant.picture),
                            .instructions = description.instructions,
                            .list = description.kinds,
                            .chooser = description.chooser,
                            .action = std::string(variant.confirm),
                            .close = "取  消",
                            .status_visible = description.status_visible});
  std::string aa = variant.preset ? first_drive() : "";
  for (;;) {
    form->show_folder(aa);
    const FormButton pressed = form->wait_for_button();
    if (pressed == FormButton::kClose) return;
    if (pressed == FormButton::kChooser) {
      aa = variant.dialog_at_drive ? context.ui.choose_folder(first_drive(), "应用目录")
                                   : context.ui.choose_folder("", "");
      continue;
    }
    // Each try reads anew: a loss that one told is not told to the next.
    ReadScope reads;
    try {
      if (confirm(context, *form, description, aa, run) == AfterRun::kClose) return;
    } catch (const Error& error) {
      form->hide_status();
      // What a file that lost bytes under its reader made of them is no failure of its own.
      context.ui.xqts2(lost_read().value_or(error).what());
      reads.told();
    }
  }
}

}  // namespace vemo
