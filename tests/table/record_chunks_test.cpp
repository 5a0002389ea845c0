#include "table/record_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "support/random_text.h"

namespace vemo {
namespace {

struct Layout {
  std::size_t size;
  std::vector<RecordChunks::Span> texts;
  std::vector<RecordChunks::Figure> figures;
};

/// What the look must tell, a byte at a time: no text holds 00, 7F, 80 or FF, and every row of
/// bytes from 81 up within one text is of even length; every figure is blanks and then digits,
/// with at least one digit, its point and its decimals where it has decimals.
RecordChunks::Verdict expected(const Layout& layout, const std::string& record) {
  RecordChunks::Verdict verdict{true, true};
  for (const RecordChunks::Span& text : layout.texts) {
    std::size_t row = 0;
    for (std::size_t at = text.offset; at < text.offset + text.width; ++at) {
      const auto byte = static_cast<unsigned char>(record[at]);
      if (byte == 0 || byte == 0x7F || byte == 0x80 || byte == 0xFF) verdict.texts = false;
      if (byte >= 0x81) {
        ++row;
      } else {
        verdict.texts = verdict.texts && row % 2 == 0;
        row = 0;
      }
    }
    verdict.texts = verdict.texts && row % 2 == 0;
  }
  for (const RecordChunks::Figure& figure : layout.figures) {
    const std::string stored = record.substr(figure.offset, figure.width);
    const std::size_t whole =
        figure.decimals > 0 ? figure.width - figure.decimals - 1 : figure.width;
    const std::size_t digits = whole - std::min(whole, stored.find_first_not_of(' '));
    const auto all_digits = [](const std::string& part) {
      return part.find_first_not_of("0123456789") == std::string::npos;
    };
    bool plain = all_digits(stored.substr(whole - digits, digits));
    if (figure.decimals > 0) {
      plain = plain && digits > 0 && stored[whole] == '.' && all_digits(stored.substr(whole + 1));
    }
    verdict.figures = verdict.figures && plain;
  }
  return verdict;
}

/// Records mostly as they go out, with a few bytes of every kind put in any place.
std::string record_for(const Layout& layout, std::mt19937& random) {
  constexpr std::array<std::string_view, 4> kCharacters = {"\xB5\xA5", "\xCE\xBB", "a", " "};
  constexpr std::string_view kBytes("\xB5\xA5\x81\x40\x00\x7F\x80\xFF 07.-aZ", 14);
  std::string record(layout.size, 'x');
  for (const RecordChunks::Span& text : layout.texts) {
    std::string stored = whole_characters(kCharacters, text.width, random);
    // Now and then half a character at the very end, before the next text.
    if (random() % 6 == 0) stored.back() = kBytes[random() % 3];
    record.replace(text.offset, text.width, stored);
  }
  for (const RecordChunks::Figure& figure : layout.figures) {
    std::string stored = std::to_string(random() % 100000);
    if (figure.decimals > 0) stored += "." + std::string(figure.decimals, '5');
    if (stored.size() > figure.width) stored = stored.substr(stored.size() - figure.width);
    record.replace(figure.offset, figure.width,
                   std::string(figure.width - stored.size(), ' ') + stored);
  }
  for (std::size_t changes = random() % 4; changes > 0; --changes) {
    record[random() % record.size()] = kBytes[random() % kBytes.size()];
  }
  return record;
}

/// A record shorter than sixteen bytes; one whose last chunk ends within it, with texts side by
/// side across the edges of chunks, texts that end in the last byte, and figures with decimals
/// across an edge; one with a chunk between that holds neither, and sixty-four bytes of text
/// alone; one with figures in its first sixty-four bytes, a figure of one digit and its decimals,
/// and a last text that ends short of the record; and one with sixty-four bytes of text first and
/// then of whole numbers alone.
const std::vector<Layout> kLayouts{
    {12, {{0, 5}, {8, 4}}, {{5, 3, 0}}},
    {150,
     {{0, 3}, {3, 60}, {63, 2}, {65, 7}, {72, 1}, {90, 40}, {145, 5}},
     {{73, 5, 0}, {78, 12, 2}, {130, 15, 3}}},
    {360, {{10, 54}, {64, 64}, {300, 60}}, {{128, 16, 0}, {144, 18, 4}, {162, 1, 0}}},
    {136,
     {{1, 9}, {40, 16}, {118, 12}},
     {{10, 8, 0}, {18, 10, 2}, {28, 12, 0}, {56, 14, 0}, {70, 10, 3}, {80, 38, 0}, {130, 3, 1}}},
    {200,
     {{0, 64}, {192, 8}},
     {{64, 10, 0},
      {74, 10, 0},
      {84, 10, 0},
      {94, 10, 0},
      {104, 10, 0},
      {114, 10, 0},
      {124, 8, 0},
      {132, 10, 0},
      {142, 10, 0},
      {152, 10, 0},
      {162, 10, 0},
      {172, 10, 0},
      {182, 10, 0}}}};

/// The paths that this processor runs, the byte-by-byte path first.
std::vector<ChunkPath> paths_here() {
  std::vector<ChunkPath> paths{ChunkPath::kByteByByte};
  for (const ChunkPath path : {ChunkPath::kSse2, ChunkPath::kAvx2}) {
    if (use_chunk_path(path) == path) paths.push_back(path);
  }
  use_chunk_path(fastest_chunk_path());
  return paths;
}

/// Whether a text of `layout` begins right after a byte from 81 up of the text before it, and
/// with such a byte itself, within sixty-four bytes from the first: a record that the one pass
/// leaves to the walk.
bool rows_meet(const Layout& layout, const std::string& record) {
  std::vector<bool> in_text(layout.size);
  for (const RecordChunks::Span& text : layout.texts) {
    for (std::size_t at = text.offset; at < text.offset + text.width; ++at) in_text[at] = true;
  }
  return std::any_of(layout.texts.begin(), layout.texts.end(), [&](const RecordChunks::Span& text) {
    const auto high = [&](std::size_t at) {
      return static_cast<unsigned char>(record[at]) >= 0x81;
    };
    return text.offset % 64 != 0 && in_text[text.offset - 1] && high(text.offset - 1) &&
           high(text.offset);
  });
}

TEST(RecordChunks, EveryPathTellsExactlyWhatTheBytesOneByOneTell) {
  const std::vector<ChunkPath> paths = paths_here();
  // This processor runs at least the byte-by-byte path and SSE2.
  EXPECT_GE(paths.size(), 2U);
  std::mt19937 random(64);
  for (const Layout& layout : kLayouts) {
    const RecordChunks chunks(layout.texts, layout.figures);
    std::array<int, 2> plain{};
    for (int round = 0; round < 30000; ++round) {
      const std::string record = record_for(layout, random);
      const RecordChunks::Verdict verdict = expected(layout, record);
      plain[0] += verdict.texts ? 1 : 0;
      plain[1] += verdict.figures ? 1 : 0;
      for (const ChunkPath path : paths) {
        const RecordChunks::Verdict told = chunks.look(record, path);
        EXPECT_EQ(told.texts, verdict.texts)
            << static_cast<int>(path) << " " << testing::PrintToString(record);
        EXPECT_EQ(told.figures, verdict.figures)
            << static_cast<int>(path) << " " << testing::PrintToString(record);
      }
    }
    // Both answers come often enough to tell.
    for (const int count : plain) {
      EXPECT_GT(count, 2000);
      EXPECT_LT(count, 28000);
    }
  }
}

TEST(RecordChunks, OnePassTellsPlainEveryPlainRecordButThoseWhereRowsOfTwoTextsMeet) {
  // Records side by side, as a table holds them, which the pass reads across, five at a time.
  const std::vector<ChunkPath> paths = paths_here();
  std::mt19937 random(32);
  constexpr std::size_t kSideBySide = 5;
  for (const Layout& layout : kLayouts) {
    const RecordChunks chunks(layout.texts, layout.figures);
    int told = 0;
    int plain = 0;
    for (int round = 0; round < 6000; ++round) {
      std::string records;
      std::size_t first_not_told = kSideBySide;
      for (std::size_t index = 0; index < kSideBySide; ++index) {
        const std::string record = record_for(layout, random);
        const RecordChunks::Verdict verdict = expected(layout, record);
        const bool to_tell =
            layout.size >= 64 && verdict.texts && verdict.figures && !rows_meet(layout, record);
        if (!to_tell) first_not_told = std::min(first_not_told, index);
        told += to_tell ? 1 : 0;
        plain += verdict.texts && verdict.figures ? 1 : 0;
        for (const ChunkPath path : paths) {
          EXPECT_EQ(chunks.plain_at_once(record, path), to_tell && path != ChunkPath::kByteByByte)
              << static_cast<int>(path) << " " << testing::PrintToString(record);
        }
        records += record;
      }
      for (const ChunkPath path : paths) {
        if (path == ChunkPath::kByteByByte) continue;
        EXPECT_EQ(chunks.plain_at_once(records.data(), layout.size, kSideBySide, path),
                  first_not_told)
            << static_cast<int>(path) << " " << testing::PrintToString(records);
      }
    }
    // The pass is made where the layout is long enough, and then tells most plain records so.
    if (layout.size >= 64) {
      EXPECT_GT(told, plain / 2) << plain;
    }
  }
}

TEST(RecordChunks, EveryPathGivesTheSameBitsForEveryByte) {
  std::mt19937 random(16);
  std::string bytes(200, ' ');
  for (int round = 0; round < 2000; ++round) {
    for (char& byte : bytes) byte = static_cast<char>(random() % 256);
    const std::size_t size = 1 + random() % bytes.size();
    const std::size_t at = random() % size;
    const ChunkBits bits = chunk_bits(ChunkPath::kByteByByte, bytes.data(), at, size);
    for (const ChunkPath path : {ChunkPath::kSse2, ChunkPath::kAvx2}) {
      if (use_chunk_path(path) != path) continue;
      EXPECT_EQ(chunk_bits(path, bytes.data(), at, size), bits) << static_cast<int>(path);
    }
  }
  use_chunk_path(fastest_chunk_path());
}

}  // namespace
}  // namespace vemo
