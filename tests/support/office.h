#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "support/scripted_ui.h"

namespace vemo {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Lines = std::vector<std::string>;

/// A folder that is removed with all it holds.
class TemporaryFolder : public Folder {
 public:
  TemporaryFolder();
  /// Holds copies of the files of `original`.
  explicit TemporaryFolder(const TemporaryFolder& original);
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();
};

/// A fresh installation with a scripted user. Tests of commands derive from it; a test that needs
/// a second office makes one.
class Office {
 public:
  Office();

  /// Adds records to a table. The fields that are not named are blank or 0.
  void add(std::string_view table, const std::vector<Values>& records) const;
  /// As add(), in place of the table's records.
  void fill(std::string_view table, const std::vector<Values>& records) const;
  /// Puts `bytes` into `field` of the record at `position`, from 1, as they are, as another
  /// program may have written them.
  void store_bytes(std::string_view table, std::size_t position, std::string_view field,
                   std::string_view bytes) const;
  /// The bytes of `field` of the record at `position`, from 1, without trailing blanks.
  std::string field_bytes(std::string_view table, std::size_t position,
                          std::string_view field) const;
  /// Marks the record at `position`, from 1, as deleted without packing.
  void mark_deleted(std::string_view table, std::size_t position) const;
  void set_period(const std::string& year, int month) const;

  /// A line for each record: the values of `fields`, a list of names, joined by '|'.
  Lines rows(std::string_view table, std::string_view fields) const;

  TemporaryFolder lj;
  ScriptedUi ui;
  Context context{lj, ui};
};

class OfficeTest : public ::testing::Test, public Office {};

/// A unit without figures that passes every code rule, changed by `values`: a central, state-owned
/// enterprise in manufacturing.
Values unit(const std::string& b01, Values values = {});

/// As Office::rows(), for any records.
Lines rows_of(const Table& table, const Records& records, std::string_view fields);

/// The message of the Error that `action` throws; "no error" if it throws none.
std::string error_of(const std::function<void()>& action);

/// What a shell command prints. It must succeed.
std::string output_of(const std::string& command);

/// What `script` prints under the Python that has the outside readers, given `file` as its first
/// argument.
std::string python(const std::string& script, const Path& file);

}  // namespace vemo
