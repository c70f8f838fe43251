// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "source/source_fixture.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::Letters;
using testing::SourceFixture;

// Checks how source text is cut into lines and counted, first against a table of expected calls
// and then against ByteLoopReader, a simple model that takes one byte at a time. SourceFixture
// supplies the stream and reader over a text, with a choice of buffer size, because the result
// must not depend on where a buffer ends. Other tests cover the state that pushing a line back
// shares with reading: the held line, the line count and the end of the source. Random sources and
// a named pipe complete the picture.
const std::string kEnd(EndMarker);

struct Call {
  std::string Line;
  // The line count right after the call, not the number of the call: EndMarker does not raise it.
  std::int16_t Count;
};

struct LineCase {
  const char* Name;
  std::string Source;
  std::vector<Call> Calls;  // every call until EndMarker has come twice
};

std::vector<LineCase> LineCases() {
  // The lengths surround the limit. A line holds 253 bytes and the reader consumes two more,
  // normally CR and LF. With 254 letters these are the last letter and the CR, so the LF starts
  // the next line; with 255 they are two letters, and the CR LF left over reads as an empty line.
  std::string l253 = Letters(253), l254 = Letters(254), l255 = Letters(255), l300 = Letters(300);
  const std::string bom = "\xEF\xBB\xBF";
  return {
      {"CrThenLetterLosesTheLetter",
       "a\rb\r\n",
       {{"a", 1}, {"", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"BareLfIsText", "a\nb\r\n", {{"a\nb", 1}, {"", 2}, {kEnd, 2}, {kEnd, 2}}},
      {"Exactly253", l253 + "\r\nx\r\n", {{l253, 1}, {"x", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"Line254KeepsItsLf",
       l254 + "\r\nx\r\n",
       {{l253, 1}, {"\nx", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"Line255GivesAnEmptyLine",
       l255 + "\r\nx\r\n",
       {{l253, 1}, {"", 2}, {"x", 3}, {"", 4}, {kEnd, 4}, {kEnd, 4}}},
      {"Line300GoesOnAt256",
       l300 + "\r\n",
       {{l253, 1}, {l300.substr(255), 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"CommentsComeBackEmpty",
       ";note\r\n;\r\n ;text\r\n",
       {{"", 1}, {"", 2}, {" ;text", 3}, {"", 4}, {kEnd, 4}, {kEnd, 4}}},
      {"TwoLines", "ab\r\ncd\r\n", {{"ab", 1}, {"cd", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"LastLineWithoutLineEnd", "a", {{"a", 1}, {kEnd, 1}, {kEnd, 1}}},
      {"EndsWithBareCr", "ab\r", {{"ab", 1}, {kEnd, 1}, {kEnd, 1}}},
      {"EmptySource", "", {{"", 1}, {kEnd, 1}, {kEnd, 1}}},
      {"Byte26LineLooksLikeTheEnd", "\x1A\r\nx", {{kEnd, 1}, {"x", 2}, {kEnd, 2}, {kEnd, 2}}},
      {"OtherBytesAreText",
       std::string("a\0\t\x1A"
                   "b\r\n",
                   7),
       {{std::string("a\0\t\x1A"
                     "b",
                     5),
         1},
        {"", 2},
        {kEnd, 2},
        {kEnd, 2}}},
      // No CR anywhere: every LF is read as CR LF.
      {"UnixLines", "ab\ncd\n", {{"ab", 1}, {"cd", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"UnixLastLineWithoutLineEnd", "ab\ncd", {{"ab", 1}, {"cd", 2}, {kEnd, 2}, {kEnd, 2}}},
      {"UnixLine254KeepsItsLf",
       l254 + "\nx\n",
       {{l253, 1}, {"\nx", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"UnixLine255",
       l255 + "\nx\n",
       {{l253, 1}, {"", 2}, {"x", 3}, {"", 4}, {kEnd, 4}, {kEnd, 4}}},
      {"UnixEmptyLine", "\n", {{"", 1}, {"", 2}, {kEnd, 2}, {kEnd, 2}}},
      // One CR anywhere: a bare LF is text again.
      {"MixedLineEnds", "a\nb\r\nc\n", {{"a\nb", 1}, {"c\n", 2}, {kEnd, 2}, {kEnd, 2}}},
      {"ByteOrderMarkSkipped", bom + "ab\r\n", {{"ab", 1}, {"", 2}, {kEnd, 2}, {kEnd, 2}}},
      {"ByteOrderMarkUnix", bom + ";c\nx\n", {{"", 1}, {"x", 2}, {"", 3}, {kEnd, 3}, {kEnd, 3}}},
      {"ByteOrderMarkAlone", bom, {{"", 1}, {kEnd, 1}, {kEnd, 1}}},
      {"ByteOrderMarkLaterIsText",
       "x" + bom + "\r\n",
       {{"x" + bom, 1}, {"", 2}, {kEnd, 2}, {kEnd, 2}}},
      {"HalfAByteOrderMarkIsText", "\xEF\xBB", {{"\xEF\xBB", 1}, {kEnd, 1}, {kEnd, 1}}},
  };
}

TEST(LineReaderTest, ReadsEveryCaseAlikeWhateverTheBufferSize) {
  for (const LineCase& c : LineCases()) {
    // Tiny buffers force refills in the middle of lines, line ends and byte-order marks; 1024
    // bytes hold any of the table's sources whole.
    for (std::size_t bufferSize : {1u, 2u, 7u, 1024u}) {
      SCOPED_TRACE(::testing::Message() << c.Name << ", buffer " << bufferSize);
      SourceFixture source(c.Source, bufferSize);
      // The calls run on one reader in order, since each starts where the one before it stopped.
      for (std::size_t i = 0; i < c.Calls.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "call " << i + 1);
        EXPECT_EQ(source.lines().ReadSourceLine().str(), c.Calls[i].Line);
        EXPECT_EQ(source.lines().SourceLineCount(), c.Calls[i].Count);
      }
    }
  }
}

TEST(LineReaderTest, PushedBackLineComesBackAndIsCountedOnce) {
  SourceFixture source("ab\r\ncd\r\n");
  LineReader& lines = source.lines();
  ShortString first = lines.ReadSourceLine();
  // Pushing back takes one off the count and reading the line again adds it back, so a line read
  // twice counts once.
  lines.PushBackLine(first);
  EXPECT_EQ(lines.SourceLineCount(), 0);
  EXPECT_EQ(lines.ReadSourceLine(), "ab");
  EXPECT_EQ(lines.SourceLineCount(), 1);
  lines.PushBackLine(ShortString("x"));
  // There is room for one line only. Both calls take one off, so the count goes 1, 0, -1, and then
  // reading "y" and "cd" brings it back to 1.
  lines.PushBackLine(ShortString("y"));  // replaces the x, and counts again
  EXPECT_EQ(lines.SourceLineCount(), -1);
  EXPECT_EQ(lines.ReadSourceLine(), "y");
  EXPECT_EQ(lines.ReadSourceLine(), "cd");
  EXPECT_EQ(lines.SourceLineCount(), 1);
}

TEST(LineReaderTest, LinePushedBackAfterTheEndIsNeverReturned) {
  SourceFixture source("ab");
  LineReader& lines = source.lines();
  // Without a line end after "ab", reading it already runs into the end of the source.
  ShortString last = lines.ReadSourceLine();
  lines.PushBackLine(last);
  // The end of the source wins over the held line. EndMarker is not counted, so the count stays at
  // the 0 that the push-back left.
  EXPECT_EQ(lines.ReadSourceLine().str(), kEnd);
  EXPECT_EQ(lines.SourceLineCount(), 0);
}

TEST(LineReaderTest, SkipEmptyLinesStopsAtTheFirstOtherLine) {
  SourceFixture source("\r\n;c\r\n\r\nx\r\n");
  source.lines().SkipEmptyLines();
  // Four lines were read, the comment among the empty ones, and pushing back the "x" took the
  // count from 4 to 3.
  EXPECT_EQ(source.lines().SourceLineCount(), 3);
  EXPECT_EQ(source.lines().ReadSourceLine(), "x");
  EXPECT_EQ(source.lines().SourceLineCount(), 4);
}

TEST(LineReaderTest, SkipEmptyLinesAtTheEndLeavesEndMarkerPushedBack) {
  SourceFixture source("\r\n;c\r\n");
  source.lines().SkipEmptyLines();  // two lines, the empty one at the end, then EndMarker
  // The three empty lines give 3 and EndMarker adds nothing, but pushing it back still takes one
  // off, which leaves 2. Reading it again does not restore the one.
  EXPECT_EQ(source.lines().SourceLineCount(), 2);
  EXPECT_EQ(source.lines().ReadSourceLine().str(), kEnd);
  EXPECT_EQ(source.lines().SourceLineCount(), 2);
}

// The views the paragraph reader pushes back: a line still in the stream's
// buffer (or, with a tiny buffer, in the reader's own) survives skips of
// empty lines and comes back once.
TEST(LineReaderTest, AViewPushedBackComesBackThroughSkipsOfEmptyLines) {
  for (std::size_t bufferSize : {1u, 3u, 1024u}) {
    SCOPED_TRACE(::testing::Message() << "buffer " << bufferSize);
    SourceFixture source("\r\nab\r\n;c\r\n\r\ncd\r\n", bufferSize);
    LineReader& lines = source.lines();
    lines.SkipEmptyLines();
    EXPECT_EQ(lines.SourceLineCount(), 1);
    std::string_view line = lines.NextSourceLine();
    EXPECT_EQ(line, "ab");
    lines.PushBackLine(line);
    // The skip reads the held line, finds it not empty and holds it again. Doing so twice must
    // neither lose the line nor shift the count.
    lines.SkipEmptyLines();
    lines.SkipEmptyLines();
    EXPECT_EQ(lines.SourceLineCount(), 1);
    EXPECT_EQ(lines.NextSourceLine(), "ab");
    EXPECT_EQ(lines.SourceLineCount(), 2);
    lines.SkipEmptyLines();  // the comment and the empty line
    EXPECT_EQ(lines.SourceLineCount(), 4);
    line = lines.NextSourceLine();
    EXPECT_EQ(line, "cd");
    lines.PushBackLine(line);
    EXPECT_EQ(lines.NextSourceLine(), "cd");
    EXPECT_EQ(lines.SourceLineCount(), 5);
    EXPECT_EQ(lines.NextSourceLine(), "");
    EXPECT_EQ(lines.NextSourceLine(), EndMarker);
  }
}

TEST(LineReaderTest, LineCountWrapsLikeASigned16BitNumber) {
  std::string source;
  for (int i = 0; i < 32768; ++i) source += "\r\n";
  SourceFixture fixture(source);
  // One read short of the wrap, so that both sides of the step from 32767 to -32768 are seen.
  for (int i = 0; i < 32767; ++i) fixture.lines().ReadSourceLine();
  EXPECT_EQ(fixture.lines().SourceLineCount(), 32767);
  fixture.lines().ReadSourceLine();
  EXPECT_EQ(fixture.lines().SourceLineCount(), -32768);
}

// The reader as a loop that reads one byte at a time, on a source in memory.
class ByteLoopReader {
 public:
  // Keeps a view only, so the source text must outlive the model.
  explicit ByteLoopReader(std::string_view source) : source_(source) {}

  std::string ReadSourceLine() {
    // Once a read has met the end, further calls return the marker and leave the count alone.
    if (!ok_) return kEnd;
    std::string stored;
    do {
      stored += ReadByte();
    } while (stored.back() != '\r' && stored.size() < 254 && ok_);
    // Drops the last byte whatever it is: the CR, the 254th byte of a long line, or the 0 that
    // stands for the end.
    stored.pop_back();
    // Skips the byte after the line unseen, normally the LF. In "a\rb" it is the "b", which is
    // lost. If there is no byte left, this read is what ends the source.
    ReadByte();
    ++count_;
    // A comment line is emptied only after it was counted, so line numbers stay right.
    if (!stored.empty() && stored[0] == ';') stored.clear();
    return stored;
  }
  bool ok() const { return ok_; }
  std::int16_t count() const { return count_; }

 private:
  char ReadByte() {
    // Running out of bytes is noticed only by trying to read one more; having read the last byte
    // does not clear ok_ yet.
    if (ok_ && next_ < source_.size()) return source_[next_++];
    ok_ = false;
    return 0;
  }

  std::string_view source_;
  std::size_t next_ = 0;
  bool ok_ = true;
  std::int16_t count_ = 0;
};

// Joins up to 39 pieces. About a quarter are runs of 250 to 257 letters, the others single bytes
// from the alphabet; a repeated byte in the alphabet comes up more often.
std::string RandomSource(std::mt19937& random, std::string_view alphabet) {
  std::string source;
  std::size_t pieces = random() % 40;
  for (std::size_t i = 0; i < pieces; ++i) {
    if (random() % 4 == 0) {
      source += Letters(250 + random() % 8);  // around the line length limit
    } else {
      source += alphabet[random() % alphabet.size()];
    }
  }
  return source;
}

std::string WithCrLf(std::string_view unixText) {
  std::string text;
  // Only for text without CR: an existing CR LF would become CR CR LF.
  for (char c : unixText) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

// Compares lines, counts and the moment the stream's Status leaves StreamOk.
void ExpectReadsLikeByteLoop(std::string_view source, std::string_view modelSource,
                             std::size_t bufferSize) {
  SourceFixture fixture(source, bufferSize);
  ByteLoopReader model(modelSource);
  for (int call = 1; model.ok() || call < 3; ++call) {
    SCOPED_TRACE(::testing::Message() << "call " << call);
    // Stops at the first difference, because reader and model would be out of step from then on.
    ASSERT_EQ(fixture.lines().ReadSourceLine().str(), model.ReadSourceLine());
    ASSERT_EQ(fixture.lines().SourceLineCount(), model.count());
    // Reading in bulk must not reveal the end of the source earlier or later than reading single
    // bytes does.
    ASSERT_EQ(fixture.stream().Status() == StreamOk, model.ok());
    if (!model.ok()) break;
  }
}

// A source without CR but with LF reads as its CR LF twin; any other source
// reads as it stands.
std::string AsReadByteByByte(const std::string& source) {
  bool unix = source.find('\r') == std::string::npos && source.find('\n') != std::string::npos;
  return unix ? WithCrLf(source) : source;
}

TEST(LineReaderTest, BulkReadingGivesWhatReadingByteByByteGives) {
  // The fixed seed makes the sources the same in every run, so a failing round can be repeated.
  std::mt19937 random(20240611);
  // The second alphabet has no CR, so its sources with an LF take the path where LF ends a line.
  for (std::string_view alphabet : {"ab;\r\n\r \x1A", "ab;\n\n "}) {
    for (int round = 0; round < 120; ++round) {
      std::string source = RandomSource(random, alphabet);
      for (std::size_t bufferSize : {1u, 5u, 1024u}) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", buffer " << bufferSize);
        ExpectReadsLikeByteLoop(source, AsReadByteByByte(source), bufferSize);
      }
    }
  }
}

// A pipe cannot be scanned and read again: it keeps CR as the only line end,
// but loses its byte-order mark all the same.
TEST(LineReaderTest, PipeSourceIsReadWithCrLineEnds) {
  testing::TempDir dir;
  std::string path = dir / "HELP.TXT";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until someone opens it for reading, so the writer needs its
  // own thread while the stream is opened below.
  std::thread writer([&] {
    int fd = ::open(path.c_str(), O_WRONLY);
    std::string_view bytes =
        "\xEF\xBB\xBF"
        "ab\ncd\n";
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  });
  CapturingConsole console;
  Messages messages(console);
  NamedFileStream stream(messages, PosixFileSystem(), "HELP.TXT", path, ModeOpenRead, 1024);
  // The few bytes fit into the pipe, so the writer can finish before anything is read. With its
  // end closed, the reader meets the end of the source after them.
  writer.join();
  LineReader lines(stream, ExamineSource(stream, PosixFileSystem()));
  EXPECT_EQ(lines.ReadSourceLine(), "ab\ncd\n");
  EXPECT_EQ(lines.ReadSourceLine().str(), kEnd);
  EXPECT_EQ(lines.SourceLineCount(), 1);
}

}  // namespace
}  // namespace kolt
