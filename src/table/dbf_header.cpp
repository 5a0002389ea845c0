#include "table/dbf_header.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "files/error.h"
#include "table/gbk.h"
#include "table/little_endian.h"

namespace vemo {
namespace {

constexpr std::size_t kPrefixSize = 32;
constexpr std::size_t kHeaderSizeOffset = 8;
constexpr std::size_t kRecordSizeOffset = 10;
constexpr std::size_t kCodePageOffset = 29;

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kTypeOffset = 11;
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kDecimalsOffset = 17;

constexpr char kVersion = 0x03;
constexpr char kCodePageGbk = 0x7A;
constexpr char kDescriptorsEnd = 0x0D;
constexpr std::size_t kLongestName = 10;
constexpr int kMostDecimals = 18;
constexpr int kCurrencyDecimals = 4;

/// A text field wider than 255 bytes keeps the high byte of its width where a number keeps its
/// decimals, as FoxPro and its kin write it. Other writers leave a stray byte there in a narrow
/// text field, which the record size tells apart.
std::size_t wide_width_of(const Field& field, std::string_view descriptor) {
  if (field.type != 'C') return field.width;
  return field.width + (std::size_t{static_cast<unsigned char>(descriptor[kDecimalsOffset])} << 8U);
}

Field parse_descriptor(std::string_view descriptor) {
  const std::string_view name = descriptor.substr(0, kTypeOffset);
  Field field{.name = GbkView::of_bytes(name.substr(0, name.find('\0'))).trimmed().utf8(),
              .type = descriptor[kTypeOffset],
              .width = static_cast<unsigned char>(descriptor[kWidthOffset])};
  // The decimals of a double only say how it is shown; a currency always has four.
  if (field.numeric()) field.decimals = static_cast<unsigned char>(descriptor[kDecimalsOffset]);
  if (field.type == 'I') field.decimals = 0;
  if (field.type == 'Y') field.decimals = kCurrencyDecimals;
  return field;
}

/// With the deletion mark.
std::size_t record_size_of(const Fields& fields) {
  std::size_t size = 1;
  for (const Field& field : fields) size += field.width;
  return size;
}

bool is_sound(const Field& field) {
  const bool decimals_fit =
      field.decimals <= kMostDecimals &&
      (field.binary() || static_cast<std::size_t>(field.decimals) < field.width);
  return !field.name.empty() && field.width > 0 && decimals_fit;
}

std::string descriptor_for(const Field& field) {
  const Gbk name = upper_case(try_to_gbk(field.name).value_or(Gbk(GbkView("_"))));
  std::string descriptor(name.view().left(kLongestName).bytes());
  descriptor.resize(kDescriptorSize, '\0');
  descriptor[kTypeOffset] = field.type;
  descriptor[kWidthOffset] = static_cast<char>(field.width & 0xFFU);
  // A text field wider than 255 bytes as FoxPro writes it.
  const bool wide = field.type == 'C' && field.width > 0xFFU;
  descriptor[kDecimalsOffset] = static_cast<char>(wide ? field.width >> 8U : field.decimals);
  return descriptor;
}

}  // namespace

DbfHeader parse_dbf_header(const std::string& file, std::string_view bytes, TableOrigin origin) {
  const auto damaged = [&](const std::string& what) {
    return Error(Fault::kDamagedFile, fmt::format("{}已损坏：{}", file, what));
  };
  const auto no_table = [&] { return Error(Fault::kDamagedFile, file + "不是数据表文件"); };
  if (bytes.size() < kPrefixSize) throw no_table();
  const std::size_t count = from_little_endian(bytes.substr(kDbfCountOffset, 4));
  const std::size_t header_size = from_little_endian(bytes.substr(kHeaderSizeOffset, 2));
  const std::size_t record_size = from_little_endian(bytes.substr(kRecordSizeOffset, 2));

  Fields fields;
  Fields wide_fields;
  std::size_t at = kPrefixSize;
  for (; at < bytes.size() && bytes[at] != kDescriptorsEnd; at += kDescriptorSize) {
    if (at + kDescriptorSize > bytes.size()) break;
    const std::string_view descriptor = bytes.substr(at, kDescriptorSize);
    fields.push_back(parse_descriptor(descriptor));
    wide_fields.push_back(fields.back());
    wide_fields.back().width = wide_width_of(fields.back(), descriptor);
    if (!is_sound(fields.back()) && !is_sound(wide_fields.back())) {
      throw damaged(fmt::format("第{}个字段的说明不成立", fields.size()));
    }
  }
  if (at >= bytes.size() || bytes[at] != kDescriptorsEnd) throw no_table();
  if (fields.empty()) throw damaged("表中没有字段");
  if (record_size_of(fields) != record_size && record_size_of(wide_fields) == record_size) {
    fields = std::move(wide_fields);
  }
  const auto unsound = std::find_if_not(fields.begin(), fields.end(), is_sound);
  if (unsound != fields.end()) {
    throw damaged(fmt::format("第{}个字段的说明不成立", unsound - fields.begin() + 1));
  }
  // The records begin where the header size says. Tables of version 30 and its kin keep the path
  // of their database in 263 bytes behind the 0D, and some writers leave a byte or two of their
  // own there and count them: whatever stands between the 0D and the first record is padding.
  const std::size_t descriptors_end = at + 1;
  if (header_size < descriptors_end) {
    throw damaged(fmt::format("表头长度记为{}字节，而{}个字段的说明到第{}字节结束", header_size,
                              fields.size(), descriptors_end));
  }
  if (header_size > bytes.size()) throw damaged("表头不完整");

  Schema schema(file, std::move(fields));
  if (origin == TableOrigin::kOwn) schema.name_records_by_unit();
  for (const Field& field : schema.stored_fields()) {
    if (field.offset + field.width > record_size) {
      throw damaged(
          fmt::format("字段{}（宽{}）超出了{}字节的记录", field.name, field.width, record_size));
    }
  }
  if (record_size == 0 || schema.record_size() != record_size) {
    throw damaged(fmt::format("记录长度记为{}字节，而字段宽度之和加删除标记是{}字节", record_size,
                              schema.record_size()));
  }

  const std::size_t records_size = bytes.size() - header_size;
  const std::size_t present = records_size / record_size;
  if (present < count) {
    throw Error(Fault::kDamagedFile,
                fmt::format("{}不完整：应有{}条记录，只有{}条", file, count, present));
  }
  // Behind the counted records of a file from outside only the end mark or a record cut short may
  // follow. In a table of the program's own a record there is one whose append did not finish.
  const std::size_t counted_end = header_size + count * record_size;
  if (origin == TableOrigin::kOutside && present > count &&
      !bytes.substr(counted_end).starts_with(kDbfEndMark)) {
    throw damaged(fmt::format("表头记有{}条记录，文件中却有{}条", count, present));
  }
  return {std::move(schema), count, header_size};
}

std::string dbf_header_for(const Schema& schema) {
  const std::tm today = fmt::localtime(std::time(nullptr));
  std::string header = {kVersion, static_cast<char>(today.tm_year),
                        static_cast<char>(today.tm_mon + 1), static_cast<char>(today.tm_mday)};
  header += dbf_count_bytes(0);
  header += little_endian(kPrefixSize + schema.stored_fields().size() * kDescriptorSize + 1, 2);
  header += little_endian(schema.record_size(), 2);
  header.resize(kPrefixSize, '\0');
  header[kCodePageOffset] = kCodePageGbk;
  for (const Field& field : schema.stored_fields()) header += descriptor_for(field);
  return header + kDescriptorsEnd;
}

std::string dbf_count_bytes(std::size_t record_count) { return little_endian(record_count, 4); }

}  // namespace vemo
