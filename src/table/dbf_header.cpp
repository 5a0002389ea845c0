#include "table/dbf_header.h"

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <ctime>
#include <utility>

#include "table/error.h"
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
  descriptor[kWidthOffset] = static_cast<char>(field.width);
  descriptor[kDecimalsOffset] = static_cast<char>(field.decimals);
  return descriptor;
}

}  // namespace

DbfHeader parse_dbf_header(const std::string& file, std::string_view bytes) {
  const auto no_table = [&] { return Error(Fault::kDamagedFile, file + "不是数据表文件"); };
  if (bytes.size() < kPrefixSize) throw no_table();
  const std::size_t count = from_little_endian(bytes.substr(kDbfCountOffset, 4));
  const std::size_t header_size = from_little_endian(bytes.substr(kHeaderSizeOffset, 2));
  const std::size_t stride = from_little_endian(bytes.substr(kRecordSizeOffset, 2));
  if (header_size > bytes.size() || stride == 0) throw no_table();

  Fields fields;
  for (std::size_t at = kPrefixSize;
       at + kDescriptorSize <= header_size && bytes[at] != kDescriptorsEnd; at += kDescriptorSize) {
    fields.push_back(parse_descriptor(bytes.substr(at, kDescriptorSize)));
    if (!is_sound(fields.back())) throw no_table();
  }
  Schema schema(file, std::move(fields));
  if (schema.fields().empty() || schema.record_size() > stride) throw no_table();

  const std::size_t present = (bytes.size() - header_size) / stride;
  if (present < count) {
    throw Error(Fault::kDamagedFile,
                fmt::format("{}不完整：应有{}条记录，只有{}条", file, count, present));
  }
  return {std::move(schema), count, header_size, stride};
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
