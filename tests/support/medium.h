#pragma once

#include "support/office.h"

namespace vemo {

/// An office in March 2017, and a folder outside it through which files come and go.
class TransferTest : public OfficeTest {
 protected:
  using TransferCommand = void (*)(Context&);

  TransferTest() { set_period("2017", 3); }

  /// Opens the form, chooses the medium and the item `kind`, confirms once and closes the form.
  void run(TransferCommand form, std::size_t kind = 0);

  /// Makes the first file operation of a run fail, then the second, and so on until a run gets
  /// through. Each failure must be shown with its reason and leave `state` as it was or as `after`.
  void expect_old_or_new(TransferCommand form, const std::function<Lines()>& state,
                         const Lines& after, std::size_t kind = 0);

  /// Puts `text` on the medium, in GBK.
  void put(std::string_view file, std::string_view text) const;
  /// Puts a table on the medium with a writer other than ours. `columns` is a list such as
  /// "B01:C:9 W01:N:8:2", and a row holds their values joined by '|'. Columns of the binary types
  /// I, B and Y take their values as decimals.
  void put_foreign_table(std::string_view file, const std::string& columns,
                         const Lines& rows) const;

  std::string text_on_medium(std::string_view file) const;
  Lines rows_on_medium(std::string_view table, std::string_view fields) const;

  TemporaryFolder medium;
  /// The medium as messages name it.
  const std::string aa = text_of(medium.path() / "");
};

}  // namespace vemo
