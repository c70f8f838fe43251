// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// docs/help-file-format.md against the real thing. Its worked example is
// compiled by the built kolt, and every byte the document shows, every
// offset it states, and every field width of its tables must agree with
// that file and with the format that the writer and the reader share: the
// document cannot drift from the format, nor the format from the document.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "docs/markdown_document.h"
#include "helpformat/help_file_format.h"
#include "support/golden.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::HexDiff;
using testing::docs::CodeSpans;
using testing::docs::FencedBlocks;
using testing::docs::ParseHexBlock;
using testing::docs::Section;
using testing::docs::TableRow;
using testing::docs::Tables;

std::string FormatDocument() {
  return testing::docs::ReadSourceFile("docs/help-file-format.md");
}

// The text with every run of blanks and line breaks made one blank, so that
// a phrase can be found wherever the document's lines break it.
std::string Flattened(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::size_t ParseNumber(const std::string& text) {
  return std::stoul(text);
}

// A source from a ```text block of the document, its lines ended by CR LF.
std::string SourceWithCrLf(const std::string& block) {
  return std::regex_replace(block, std::regex("\n"), "\r\n");
}

struct Compilation {
  testing::ProcessResult Result;
  std::string HelpFile;
};

Compilation Compile(const std::string& source) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "example.txt", source);
  Compilation compiled{testing::RunKolt(dir.path(), {"example.txt"}), ""};
  if (testing::FileExists(dir / "example.hlp")) {
    compiled.HelpFile = testing::ReadFileBytes(dir / "example.hlp");
  }
  return compiled;
}

std::string WorkedExampleSection() {
  return Section(FormatDocument(), "A worked example");
}

Compilation CompiledWorkedExample() {
  std::vector<testing::docs::FencedBlock> sources = FencedBlocks(WorkedExampleSection(), "text");
  if (sources.empty()) {
    ADD_FAILURE() << "the worked example has no ```text block with its source";
    return {};
  }
  return Compile(SourceWithCrLf(sources.front().Body));
}

TEST(HelpFileFormatDocTest, WorkedExampleCompilesAsTheDocumentSays) {
  std::string prose = Flattened(WorkedExampleSection());
  std::smatch warning;
  std::smatch size;
  ASSERT_TRUE(std::regex_search(prose, warning, std::regex("with one warning, `([^`]+)`")));
  ASSERT_TRUE(std::regex_search(prose, size, std::regex("writes a help file of (\\d+) bytes")));

  Compilation compiled = CompiledWorkedExample();
  EXPECT_EQ(compiled.Result.ExitCode, 0) << compiled.Result.StandardOutput;
  const std::string& output = compiled.Result.StandardOutput;
  EXPECT_TRUE(output.find("Warning: EXAMPLE.HLP(") != std::string::npos &&
              output.find("): " + warning.str(1) + "\r\n") != std::string::npos)
      << output;
  EXPECT_EQ(compiled.HelpFile.size(), ParseNumber(size.str(1)));
}

// Each ```hex block follows a line "Offset N, L bytes:" and holds the L bytes
// that the worked example's file has from offset N on; the last block is
// the whole file.
TEST(HelpFileFormatDocTest, EveryHexBlockStandsInTheWorkedExampleAtItsStatedOffset) {
  std::string file = CompiledWorkedExample().HelpFile;
  std::vector<testing::docs::FencedBlock> blocks = FencedBlocks(FormatDocument(), "hex");
  ASSERT_GE(blocks.size(), 6u);
  const std::regex placement("Offset (\\d+), (\\d+) bytes:");
  for (const testing::docs::FencedBlock& block : blocks) {
    SCOPED_TRACE(block.LineBefore);
    std::smatch stated;
    ASSERT_TRUE(std::regex_match(block.LineBefore, stated, placement))
        << "a ```hex block must follow a line \"Offset N, L bytes:\"";
    std::optional<std::string> bytes = ParseHexBlock(block.Body);
    ASSERT_TRUE(bytes) << "not only hexadecimal byte pairs:\n" << block.Body;
    std::size_t offset = ParseNumber(stated.str(1));
    EXPECT_EQ(bytes->size(), ParseNumber(stated.str(2)));
    ASSERT_LE(offset + bytes->size(), file.size());
    std::string found = file.substr(offset, bytes->size());
    EXPECT_EQ(found, *bytes) << HexDiff(*bytes, found);
  }
  EXPECT_EQ(blocks.back().LineBefore, "Offset 0, " + std::to_string(file.size()) + " bytes:");
}

// A cell of the "Bytes" column: hexadecimal bytes, "N bytes" (length only),
// or "then N times XX XX", in pieces separated by ", ".
struct CellBytes {
  std::size_t Length = 0;
  std::optional<std::string> Bytes;  // none when a piece gives only a length
};

CellBytes ParseBytesCell(const std::string& cell) {
  CellBytes parsed{0, std::string()};
  const std::regex lengthOnly("(\\d+) bytes");
  const std::regex repeated("then (\\d+) times (.+)");
  std::smatch match;
  std::size_t start = 0;
  while (start <= cell.size()) {
    std::size_t comma = cell.find(", ", start);
    std::string piece = cell.substr(start, comma == std::string::npos ? comma : comma - start);
    start = comma == std::string::npos ? cell.size() + 1 : comma + 2;
    if (std::regex_match(piece, match, lengthOnly)) {
      parsed.Length += ParseNumber(match.str(1));
      parsed.Bytes.reset();
      continue;
    }
    std::size_t times = 1;
    if (std::regex_match(piece, match, repeated)) {
      times = ParseNumber(match.str(1));
      piece = match.str(2);
    }
    std::optional<std::string> unit = ParseHexBlock(piece);
    if (!unit) {
      ADD_FAILURE() << "cannot read the bytes cell \"" << cell << "\"";
      return parsed;
    }
    parsed.Length += times * unit->size();
    for (std::size_t i = 0; i < times && parsed.Bytes; ++i) *parsed.Bytes += *unit;
  }
  return parsed;
}

// The worked example's field-by-field table covers the file from its first
// byte to its last, row after row, and the bytes it shows are the file's.
TEST(HelpFileFormatDocTest, FieldByFieldTableCoversTheWorkedExampleByteForByte) {
  std::string file = CompiledWorkedExample().HelpFile;
  std::vector<std::vector<TableRow>> tables = Tables(WorkedExampleSection());
  ASSERT_EQ(tables.size(), 1u);
  std::size_t next = 0;
  for (const TableRow& row : tables.front()) {
    ASSERT_EQ(row.size(), 3u);
    SCOPED_TRACE("offset " + row[0] + ": " + row[2]);
    EXPECT_EQ(ParseNumber(row[0]), next) << "the rows must follow one another without a gap";
    CellBytes cell = ParseBytesCell(row[1]);
    if (cell.Bytes && next + cell.Length <= file.size()) {
      EXPECT_EQ(file.substr(next, cell.Length), *cell.Bytes);
    }
    next = ParseNumber(row[0]) + cell.Length;
  }
  EXPECT_EQ(next, file.size());
}

// The sources of "The smallest help files" and the files they give.
TEST(HelpFileFormatDocTest, SmallestHelpFilesAreWhatKoltWrites) {
  std::vector<testing::docs::FencedBlock> files =
      FencedBlocks(Section(FormatDocument(), "The smallest help files"), "text");
  ASSERT_EQ(files.size(), 2u);
  const std::string sources[] = {"", ".topic Intro\r\nHi\r\n"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(sources[i]);
    std::optional<std::string> documented = ParseHexBlock(files[i].Body);
    ASSERT_TRUE(documented);
    Compilation compiled = Compile(sources[i]);
    EXPECT_EQ(compiled.Result.ExitCode, 0);
    EXPECT_EQ(compiled.HelpFile, *documented) << HexDiff(*documented, compiled.HelpFile);
  }
}

// One row of a field table: where the field starts (when the table says),
// how many bytes it takes (when that is fixed), its name and meaning.
struct Field {
  std::optional<std::size_t> Offset;
  std::optional<std::size_t> Width;
  std::string Name;
  std::string Meaning;
};

// "16-bit signed" is 2 bytes, "4 bytes" 4, "5 bytes each" 5 and "K × 32-bit
// signed" 4 a slot; "varies" and "size bytes" have no fixed width.
std::optional<std::size_t> FieldWidth(const std::string& cell) {
  std::smatch match;
  if (std::regex_search(cell, match, std::regex("^(?:K × )?(\\d+)-bit"))) {
    return ParseNumber(match.str(1)) / 8;
  }
  if (std::regex_match(cell, match, std::regex("(\\d+) bytes( each)?"))) {
    return ParseNumber(match.str(1));
  }
  return std::nullopt;
}

// The field table of a section, whose columns are an offset (or an order),
// the width, the field and its meaning.
std::vector<Field> FieldTable(const std::string& title, bool firstColumnIsOffset) {
  std::vector<std::vector<TableRow>> tables = Tables(Section(FormatDocument(), title));
  std::vector<Field> fields;
  if (tables.size() != 1) {
    ADD_FAILURE() << "section \"" << title << "\" should have one table";
    return fields;
  }
  for (const TableRow& row : tables.front()) {
    if (row.size() != 4) {
      ADD_FAILURE() << "a row of \"" << title << "\" without four cells";
      continue;
    }
    std::optional<std::size_t> offset;
    if (firstColumnIsOffset) offset = ParseNumber(row[0]);
    fields.push_back({offset, FieldWidth(row[1]), row[2], row[3]});
  }
  return fields;
}

const Field& Named(const std::vector<Field>& fields, std::string_view name) {
  static const Field none;
  for (const Field& field : fields) {
    if (field.Name == name) return field;
  }
  ADD_FAILURE() << "no field \"" << name << "\"";
  return none;
}

// The fixed widths of the fields from `first` up to (not including) `end`.
std::optional<std::size_t> WidthOf(const std::vector<Field>& fields, std::string_view first,
                                   std::string_view end) {
  std::size_t total = 0;
  bool counting = false;
  for (const Field& field : fields) {
    if (field.Name == first) counting = true;
    if (field.Name == end) return total;
    if (!counting) continue;
    if (!field.Width) return std::nullopt;
    total += *field.Width;
  }
  return counting ? std::optional<std::size_t>(total) : std::nullopt;
}

// Where the table gives offsets, each is the sum of the widths above it.
void ExpectOffsetsFollowWidths(const std::vector<Field>& fields) {
  std::size_t next = 0;
  for (const Field& field : fields) {
    EXPECT_EQ(field.Offset, next) << field.Name;
    if (field.Width) next += *field.Width;
  }
}

// "10000, the bytes `10 27`": the number and that its bytes are the number
// in little-endian order.
void ExpectTypeIdentifier(const Field& type, std::uint16_t expected) {
  std::smatch match;
  ASSERT_TRUE(std::regex_search(type.Meaning, match, std::regex("^(\\d+), the bytes `([^`]+)`")))
      << type.Meaning;
  EXPECT_EQ(ParseNumber(match.str(1)), expected);
  std::string littleEndian{static_cast<char>(expected & 0xFF), static_cast<char>(expected >> 8)};
  EXPECT_EQ(ParseHexBlock(match.str(2)), littleEndian);
  EXPECT_EQ(type.Width, 2u);
}

TEST(HelpFileFormatDocTest, HeaderTableAgreesWithTheFormat) {
  std::vector<std::vector<TableRow>> offsets =
      Tables(Section(FormatDocument(), "Offsets in the file"));
  ASSERT_EQ(offsets.size(), 1u);
  ASSERT_GE(offsets.front().size(), 2u);
  EXPECT_EQ(offsets.front()[0][0], "0");
  EXPECT_EQ(offsets.front()[0][1], std::to_string(kHeaderLength));
  EXPECT_EQ(offsets.front()[1][0], std::to_string(kFirstTopicPosition));

  std::vector<Field> header = FieldTable("The header", true);
  ExpectOffsetsFollowWidths(header);
  EXPECT_EQ(WidthOf(header, "magic", ""), static_cast<std::size_t>(kHeaderLength));
  EXPECT_EQ(Named(header, "size").Offset, static_cast<std::size_t>(kHeaderSizeOffset));
  EXPECT_EQ(Named(header, "index position").Offset,
            static_cast<std::size_t>(kHeaderIndexPositionOffset));
  std::vector<std::string> magic = CodeSpans(Named(header, "magic").Meaning);
  ASSERT_FALSE(magic.empty());
  EXPECT_EQ(ParseHexBlock(magic.front()), std::string(kHeaderMagic.begin(), kHeaderMagic.end()));
  EXPECT_NE(Named(header, "size").Meaning.find("less " + std::to_string(kHeaderSizeBias)),
            std::string::npos);
}

TEST(HelpFileFormatDocTest, RecordTablesAgreeWithTheFormat) {
  std::vector<Field> topic = FieldTable("A topic record", false);
  ExpectTypeIdentifier(Named(topic, "type"), kTopicTypeId);
  EXPECT_EQ(Named(topic, "cross-reference entries").Width, kCrossRefEntryLength);

  std::vector<Field> paragraph = FieldTable("A paragraph entry", false);
  EXPECT_EQ(WidthOf(paragraph, "size", "text"), kParagraphEntryHeadLength);
  EXPECT_NE(Named(paragraph, "wrap flag")
                .Meaning.find(std::to_string(kWrappedFlag) + " for a wrapped paragraph, " +
                              std::to_string(kUnwrappedFlag) + " for an unwrapped one"),
            std::string::npos);

  std::vector<Field> crossRef = FieldTable("A cross-reference entry", true);
  ExpectOffsetsFollowWidths(crossRef);
  EXPECT_EQ(WidthOf(crossRef, "reference value", ""), kCrossRefEntryLength);
  EXPECT_EQ(Named(crossRef, "reference value").Width, kCrossRefValueLength);
  EXPECT_NE(Named(crossRef, "reference value")
                .Meaning.find("`FF FF` (" + std::to_string(kUndefinedRefValue) + ")"),
            std::string::npos);

  std::vector<Field> index = FieldTable("The index record", false);
  ExpectTypeIdentifier(Named(index, "type"), kIndexTypeId);
  EXPECT_EQ(WidthOf(index, "used count", "context numbers"), kIndexRecordHeadLength);
  EXPECT_EQ(WidthOf(index, "context numbers", ""), kIndexSlotLength);
}

}  // namespace
}  // namespace kolt
