#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"

// The one form through which data go to, or come from, a folder that the user chooses.

namespace vemo {

enum class Direction { kWriting, kReading };

/// The look and manner that a form shares with others.
struct TransferVariant {
  Direction direction;
  /// The folder is the first drive until the user chooses another; otherwise there is none.
  bool preset = true;
  /// The folder dialog opens at the first drive, under a prompt.
  bool dialog_at_drive = true;
  std::string_view confirm = " 确  认";
  std::string_view picture = "sjbf.bmp";
};

/// Backups.
constexpr TransferVariant kW1{.direction = Direction::kWriting};
/// Exports to the direct-reporting platform.
constexpr TransferVariant kW2{.direction = Direction::kWriting,
                              .dialog_at_drive = false,
                              .confirm = "确  认",
                              .picture = "sjzr.bmp"};
/// Imports.
constexpr TransferVariant kR1{.direction = Direction::kReading};
/// Merges and history imports.
constexpr TransferVariant kR2{.direction = Direction::kReading,
                              .preset = false,
                              .dialog_at_drive = false,
                              .confirm = "确  认",
                              .picture = "sjzr.bmp"};

struct FileTransferForm {
  std::string caption;
  TransferVariant variant;
  /// The caption of the chooser button.
  std::string chooser;
  /// An empty folder box is refused. Otherwise it stands for the start folder.
  bool needs_folder = false;
  /// An unset report period is refused, and closes the form.
  bool needs_period = false;
  /// Otherwise the status line appears with the first run.
  bool status_visible = true;
  std::vector<std::string> instructions;
  /// The kinds of data to choose from.
  std::optional<DropDownList> kinds;
};

/// One run of the confirm button: what the user chose, and the steps that all runs share. After a
/// step that returns false the user has been told why, and the run must end.
class Transfer {
 public:
  Transfer(Context& context, Form& form, const FileTransferForm& description, std::string aa,
           std::string period_suffix);

  const Folder& lj() const { return context_.lj; }
  Ui& ui() const { return context_.ui; }
  const Folder& folder() const { return folder_; }
  /// The folder as messages name it: it ends in the separator, or is empty.
  const std::string& aa() const { return aa_; }
  /// "1703" for March 2017. Empty unless the form needs the period.
  const std::string& period_suffix() const { return period_suffix_; }
  /// The chosen item of the list of kinds.
  std::string kind() const { return description_.kinds->items.text(form_.chosen_item()); }

  /// Waits until the user has the medium ready. Esc closes the form.
  [[nodiscard]] bool key_wait_prompt(
      std::string_view diskette_to_read = "请插入需合并的软盘，然后按回车键！");
  /// Whether the folder has room for one record. A medium that fills up later fails the writing.
  [[nodiscard]] bool free_space_test(std::size_t record_size,
                                     std::string_view refusal = "软盘空间不够!");
  /// Whether all `files` are in the folder. The refusal is the folder followed by `missing`.
  [[nodiscard]] bool file_test(const std::vector<std::string>& files, std::string_view missing);

  void show(std::string_view status) { form_.show_status(status); }
  /// The pointer is the hourglass from now until the outcome is reported.
  void show_hourglass() { hourglass_ = ui().hourglass(); }

  /// Hides the status line and tells the outcome in the information box.
  void report(std::string_view title, std::string_view outcome);
  /// The same, but the status line stays for as long as the box is open.
  void report_beside_status(std::string_view title, std::string_view outcome);

  /// The form closes when this run ends.
  void close_form() { closes_form_ = true; }
  bool closes_form() const { return closes_form_; }

 private:
  Context& context_;
  Form& form_;
  const FileTransferForm& description_;
  std::string aa_;
  Folder folder_;
  std::string period_suffix_;
  std::unique_ptr<Hourglass> hourglass_;
  bool closes_form_ = false;
};

/// Shows the form and calls `run` each time the user confirms. An Error of a run is shown with its
/// reason, and the form stays open.
void file_transfer_form(Context& context, const FileTransferForm& description,
                        const std::function<void(Transfer&)>& run);

}  // namespace vemo
