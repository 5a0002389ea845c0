/*
 * Turns several exports of one mapping into a single work table with one row per matching
 * combination. Each export is checked and copied into a writer for its staging table, and the
 * staging tables change only after all exports have passed. The mapping's columns are then shared
 * out among the staging tables, which fixes the layout of the result. Finally the rows of the
 * leading export, the source of the first mapped column, are joined to the others by organisation
 * code.
 */
#include "exchange/platform_join.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exchange/merge_by_key.h"
#include "files/utf8.h"
#include "table/order.h"

namespace vemo {
namespace {

constexpr std::size_t kLongestExtension = 6;

/// An export in its staging table, and what it gives to a joined row.
struct Staged {
  struct Column {
    Field field;
    std::size_t index_in_join;
  };

  std::string_view name;
  /// The columns that the export really had.
  Schema exported;
  Table table;
  std::vector<Column> columns;

  // The staging table has a fixed layout and may hold a column that the export lacked, so both
  // must have it.
  bool holds(std::string_view column) const {
    return exported.find(column) && table.schema().find(column);
  }
};

// The fields are looked up once and captured by value, so the edit does not depend on the life of
// `schema`. Telephone "5551234" with extension "801" becomes "5551234*801"; an extension "0", or
// one longer than kLongestExtension, leaves the telephone as it is.
RecordEdit telephone_fix_up(const Schema& schema) {
  return [telephone = schema.field("A004"), a006 = schema.field("A006")](RecordBuffer& row) {
    const GbkView extension = row.text(a006);
    if (extension > "0" && extension.size() <= kLongestExtension) {
      row.set(telephone, row.text(telephone) + "*" + extension);
    }
  };
}

std::string staging_table(const PlatformExport& file) { return "zh/" + lower_case(file.name); }

/// An export copied and checked on its way into its staging table, which stays as it was until
/// commit().
struct Checked {
  std::string_view name;
  Schema exported;
  std::unique_ptr<TableWriter> staging;
};

Checked check(const Folder& lj, const Folder& folder, const PlatformExport& file,
              std::size_t code_width) {
  const Table exported = open_incoming(folder, file.name, kPlatformKey);
  // The staging table already on disk supplies the layout for its own new contents.
  auto staging = std::make_unique<TableWriter>(
      lj, staging_table(file), Table(lj, staging_table(file)).schema(), Durability::kFlushed);
  const FieldCopier copier = FieldCopier::for_incoming(exported.schema(), staging->schema(),
                                                       {{std::string(kPlatformKey), code_width}});
  staging->add_by_name(copier, exported.records(),
                       file.telephone_fix_up ? telephone_fix_up(staging->schema()) : RecordEdit());
  return {file.name, exported.schema(), std::move(staging)};
}

/// Every export is checked before the first staging table changes.
std::vector<Staged> stage(const Folder& lj, const Folder& folder, const PlatformMapping& mapping,
                          std::size_t code_width) {
  std::vector<Checked> checked;
  checked.reserve(mapping.exports.size());
  for (const PlatformExport& file : mapping.exports) {
    checked.push_back(check(lj, folder, file, code_width));
  }
  // All writers finish before the first one commits, so an error from finish() comes while every
  // staging table still has its old contents.
  for (Checked& one : checked) one.staging->finish();
  std::vector<Staged> parts;
  parts.reserve(checked.size());
  for (Checked& one : checked) {
    parts.push_back({one.name, std::move(one.exported), one.staging->commit()});
  }
  return parts;
}

// Callers dereference the result without comparing it to end(), so every source that a mapping
// names must be among its exports.
std::vector<Staged>::iterator named(std::vector<Staged>& all, std::string_view name) {
  return std::find_if(all.begin(), all.end(), [&](const Staged& one) { return one.name == name; });
}

// The first source wins if its export really had the column. Otherwise the other source is taken
// if its staging table has the column, whether or not its export did.
Staged& source_of(const MappedColumn& mapped, std::vector<Staged>& all) {
  Staged& first = *named(all, mapped.source);
  if (mapped.other_source.empty() || first.holds(mapped.column)) return first;
  Staged& other = *named(all, mapped.other_source);
  return other.table.schema().find(mapped.column) ? other : first;
}

/// Tells each staging table which columns it gives, and returns the fields of the join.
Fields assign_columns(const PlatformMapping& mapping, std::vector<Staged>& all) {
  Fields joined;
  for (const MappedColumn& mapped : mapping.columns) {
    Staged& source = source_of(mapped, all);
    Field field = source.table.field(mapped.column);
    // The size before the push is the position that this field is about to take in the join, 0 for
    // the first mapped column.
    source.columns.push_back({field, joined.size()});
    // Two exports may have columns of one name, which one table may not.
    const auto is_namesake = [&](const Field& earlier) { return earlier.name == field.name; };
    // Only the join's copy is renamed; the source keeps the field under its own name for reading.
    // In the annual mapping A001 of LD1011 stays A001, and A001 of I1021 becomes A001_b. One
    // suffix tells two namesakes apart, so a mapping may use a column name twice at most.
    if (std::any_of(joined.begin(), joined.end(), is_namesake)) field.name += "_b";
    joined.push_back(field);
  }
  return joined;
}

// Builds one lookup by code for each partner table, then walks the leading rows. It keeps
// references to `parts` and `result`, so both must outlive it, and `parts` must not be reordered
// meanwhile.
class Join {
 public:
  /// The other tables are joined to the first of `parts`.
  Join(const std::vector<Staged>& parts, TableWriter& result)
      : parts_(parts),
        code_(parts.front().table.field(kPlatformKey)),
        result_(result),
        row_(result.schema()) {
    for (std::size_t part = 1; part < parts.size(); ++part) {
      Field theirs = parts[part].table.field(kPlatformKey);
      Field ours = code_;
      // Codes of different widths are compared as far as the shorter reaches.
      theirs.width = ours.width = std::min(theirs.width, ours.width);
      partners_.push_back({ours, Lookup(parts[part].table.records(), theirs)});
    }
  }

  void add_rows_of(Record leading) {
    if (leading.text(code_).blank()) return;
    take(parts_.front(), leading);
    combine(leading, 0);
  }

 private:
  struct Partners {
    Field leading_code;
    Lookup rows;
  };

  // The bytes are copied unconverted, which works because each field of the join is a copy of the
  // staging field, with its type and width.
  void take(const Staged& part, Record row) {
    for (const Staged::Column& column : part.columns) {
      row_.set_stored(result_.schema().fields()[column.index_in_join], row.stored(column.field));
    }
  }

  // Goes one partner table deeper with each call and writes a row once all have given their
  // columns. Two partners in one table and three in the next make six rows; a table without a
  // partner makes none. All levels share row_, where each partner overwrites the columns that the
  // one before it had filled.
  void combine(Record leading, std::size_t next) {
    if (next == partners_.size()) return result_.add(row_);
    const Partners& partners = partners_[next];
    for (const Record partner : partners.rows.all(leading.text(partners.leading_code))) {
      take(parts_[next + 1], partner);
      combine(leading, next + 1);
    }
  }

  const std::vector<Staged>& parts_;
  Field code_;
  std::vector<Partners> partners_;
  TableWriter& result_;
  RecordBuffer row_;
};

}  // namespace

Table stage_and_join(const Folder& lj, const Folder& folder, const PlatformMapping& mapping,
                     std::string_view name, std::size_t code_width) {
  std::vector<Staged> parts = stage(lj, folder, mapping, code_width);
  const auto leading = named(parts, mapping.columns.front().source);
  // The leading table moves to the front and the others keep their order: LD1011, LD1012, I1021,
  // I1022 becomes I1021, LD1011, LD1012, I1022.
  std::rotate(parts.begin(), leading, leading + 1);

  // assign_columns() also fills the column lists in `parts`, without which the join would copy
  // nothing.
  TableWriter result(lj, name, Schema(table_file(name), assign_columns(mapping, parts)),
                     Durability::kWorkFile);
  Join join(parts, result);
  for_each_record(parts.front().table.records(), [&](Record row) { join.add_rows_of(row); });
  return result.commit();
}

}  // namespace vemo
