#pragma once

#include <functional>
#include <string_view>

#include "table/table_editor.h"
#include "ui/ui.h"

namespace vemo {

/// Which record a review shows after a deletion. Where there is no such record it is the last.
enum class AfterDeletion { kSameRecordNumber, kNextInOrder };

struct Review {
  /// The fields by which the records are paged through.
  std::string_view order;
  int prompt_row = 0;
  int bells_before_prompt = 0;
  std::string_view at_either_end;
  std::string_view deletion_question;
  AfterDeletion after_deletion = AfterDeletion::kNextInOrder;
  /// Both take the position of a record.
  std::function<void(std::size_t)> show;
  std::function<void(std::size_t)> edit;
};

/// Shows the record at `position` and lets the user page through the whole table and delete
/// records, until the user returns, has edited one, or none is left.
void review_records(Ui& ui, CharWindow& win, TableEditor& editor, std::size_t position,
                    const Review& review);

}  // namespace vemo
