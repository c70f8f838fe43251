// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The numbers kolt-symbols gives the topic names are the numbers in the index
// of the help file that kolt makes from the same source: checked on the
// bundled example and on generated sources, compiled by the real kolt and
// read back with the help file reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/short_string.h"
#include "helpformat/help_file_survey.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/predefined_contexts.h"
#include "stream/object_stream.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "symbols/topic_symbols.h"

namespace kolt {
namespace {

using testing::ReadFileBytes;
using testing::RunKolt;
using testing::TempDir;
using testing::WriteFileBytes;

std::vector<TopicSymbol> SymbolsOf(const std::string& path) {
  ObjectStream source(PosixFileSystem());
  source.Initialise(path, ModeOpenRead, 4096);
  LineEnds lineEnds = ExamineSource(source, PosixFileSystem());
  CapturingConsole console;
  Messages messages(console);
  std::vector<TopicSymbol> symbols = CollectTopicSymbols(source, lineEnds, messages);
  EXPECT_EQ(console.text(), "");
  return symbols;
}

// Compiles the source with kolt and surveys the help file it makes.
HelpFileSurvey Compile(const TempDir& dir, const std::string& source) {
  WriteFileBytes(dir / "source.txt", source);
  testing::ProcessResult compiled = RunKolt(dir.path(), {"source.txt", "help.hlp"});
  EXPECT_EQ(compiled.ExitCode, 0) << compiled.StandardOutput;
  Result<HelpFileSurvey> survey = SurveyHelpFile(PosixFileSystem(), dir / "help.hlp");
  EXPECT_TRUE(survey.Ok());
  return survey.Ok() ? std::move(survey.Value()) : HelpFileSurvey{};
}

std::set<std::uint16_t> IndexNumbers(const HelpFileSurvey& survey) {
  std::set<std::uint16_t> numbers;
  for (const SurveyedSlot& slot : survey.Slots) numbers.insert(slot.ContextNumber);
  return numbers;
}

std::set<std::uint16_t> SymbolNumbers(const std::vector<TopicSymbol>& symbols) {
  std::set<std::uint16_t> numbers;
  for (const TopicSymbol& symbol : symbols) numbers.insert(symbol.Value);
  return numbers;
}

TEST(SymbolsIndexTest, BundledSourcesGiveTheNumbersOfTheirIndex) {
  for (const std::string source : {"/examples/inkpad.txt", "/examples/kolt-guide.txt"}) {
    SCOPED_TRACE(source);
    TempDir dir;
    HelpFileSurvey survey = Compile(dir, ReadFileBytes(KOLT_SOURCE_ROOT + source));
    std::vector<TopicSymbol> symbols = SymbolsOf(dir / "source.txt");
    EXPECT_FALSE(symbols.empty());
    EXPECT_EQ(SymbolNumbers(symbols), IndexNumbers(survey));
  }
}

// What a generated source is meant to hold, topic by topic in file order.
struct ModelTopic {
  std::vector<std::string> Names;
  std::vector<std::string> Targets;  // of its cross-references, in text order
};

struct GeneratedSource {
  std::string Bytes;
  std::vector<ModelTopic> Topics;
};

// Help sources with every way of numbering names and every trap that a
// reader which does not walk the source as kolt does would fall into: "."
// lines inside text, comments that look like headers, lines so long that
// kolt cuts them and reads what follows as a header, LF line ends, a
// byte-order mark, a first line that is no header.
class SourceGenerator {
 public:
  explicit SourceGenerator(unsigned seed) : random_(seed) {}

  GeneratedSource Generate() {
    GeneratedSource source;
    if (Chance(4)) source.Bytes += "\xEF\xBB\xBF";
    if (Chance(4)) {
      source.Bytes += "This first line is no header and is lost.\r\n";
      source.Topics.push_back({});
      AddText(source);
    }
    for (int topics = 2 + static_cast<int>(Below(14)); topics > 0; --topics) AddTopic(source);
    if (Chance(3)) EndWithoutLineEnd(source);
    if (Chance(4)) source.Bytes = WithLineFeedsOnly(source.Bytes);
    return source;
  }

 private:
  // A last line without its line end is read whole, but only where no
  // reader has to push it back: the end of the source has been reached by
  // then, and a line pushed back after it is never read again. So text that
  // continues a paragraph is kept; a header, or a line that starts a new
  // paragraph, is lost.
  void EndWithoutLineEnd(GeneratedSource& source) {
    if (Chance(2)) {
      source.Bytes += "Closing text.\r\nwithout a line end";
      return;
    }
    std::vector<std::string> lostNames;
    source.Bytes += HeaderLine(lostNames, false);
    source.Bytes.resize(source.Bytes.size() - 2);
  }

  bool Chance(unsigned in) { return random_() % in == 0; }
  unsigned Below(unsigned bound) { return static_cast<unsigned>(random_() % bound); }

  std::string FreshName() {
    static constexpr std::string_view kPunctuation = "$+-!";
    for (;;) {
      std::string name;
      unsigned kind = Below(12);
      if (kind == 0) {
        name = PredefinedContexts[Below(PredefinedContexts.size())].Name;
      } else if (kind == 1) {
        name = std::string(1, kPunctuation[Below(kPunctuation.size())]);
      } else {
        name = std::string(1, static_cast<char>((Chance(2) ? 'a' : 'A') + Below(26)));
        for (unsigned length = Below(7); length > 0; --length) {
          name += "abcXYZ_019"[Below(10)];
        }
      }
      if (defined_.insert(UpperCaseAsciiString(name)).second) return name;
    }
  }

  // Blanks before the "." are allowed only where a topic starts: at the
  // start of the source (anywhere else the line is text).
  std::string HeaderLine(std::vector<std::string>& names, bool startsSource) {
    std::string line = startsSource && Chance(2) ? " . TOPIC " : ".topic ";
    for (int count = 1 + static_cast<int>(Chance(3) ? Below(3) : 0); count > 0; --count) {
      names.push_back(FreshName());
      if (names.size() > 1) line += Chance(2) ? ", " : ",";
      line += names.back();
      if (Chance(4)) line += " = " + std::to_string(Chance(5) ? 65535 : Below(70000));
    }
    if (Chance(6)) line += " ignored words";
    return line + "\r\n";
  }

  void AddTopic(GeneratedSource& source) {
    ModelTopic topic;
    source.Bytes += HeaderLine(topic.Names, source.Topics.empty());
    source.Topics.push_back(topic);
    AddText(source);
  }

  // A target: a name of this source, maybe not yet defined, in capitals or
  // small letters, or a name that no topic has.
  std::string Target() {
    if (defined_.empty() || Chance(5)) return "Nowhere" + std::to_string(Below(3));
    auto name = defined_.begin();
    std::advance(name, Below(static_cast<unsigned>(defined_.size())));
    std::string target = *name;
    if (Chance(2)) {
      std::ranges::transform(target, target.begin(),
                             [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return target;
  }

  std::string MarkedLine(ModelTopic& topic) {
    std::string line = "Text";
    for (int marks = static_cast<int>(Below(3)); marks > 0; --marks) {
      std::string target = Target();
      topic.Targets.push_back(target);
      line += Chance(2) ? " {shown text:" + target + "}" : " see {" + target + "}";
    }
    return line + (Chance(4) ? " and {{ a brace" : "") + ".\r\n";
  }

  void AddText(GeneratedSource& source) {
    for (int lines = static_cast<int>(Below(7)); lines > 0; --lines) {
      ModelTopic& topic = source.Topics.back();
      switch (Below(7)) {
        case 0:
          source.Bytes += "\r\n";
          break;
        case 1:
          source.Bytes += ";.topic Commented\r\n";
          break;
        case 2:
          source.Bytes += Chance(2) ? "  indented text\r\n  .topic NotAHeader\r\n"
                                    : " . TOPIC NotAHeaderEither\r\n";
          break;
        case 3:
          source.Bytes += "  " + MarkedLine(topic);
          break;
        case 4:
          if (Chance(3)) {
            // 253 bytes are the line, the 254th is cut, the 255th dropped:
            // the header after them starts a line of its own.
            source.Bytes += std::string(255, 'x');
            AddTopic(source);
            return;
          }
          [[fallthrough]];
        default:
          source.Bytes += MarkedLine(topic);
          break;
      }
    }
  }

  static std::string WithLineFeedsOnly(const std::string& bytes) {
    std::string converted;
    for (char c : bytes) {
      if (c != '\r') converted += c;
    }
    return converted;
  }

  std::mt19937 random_;
  std::set<std::string> defined_;  // upper-cased, as the compiler compares names
};

TEST(SymbolsIndexTest, GeneratedSourcesGiveTheNumbersOfTheirIndex) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GeneratedSource generated = SourceGenerator(seed).Generate();
    TempDir dir;
    HelpFileSurvey survey = Compile(dir, generated.Bytes);
    std::vector<TopicSymbol> symbols = SymbolsOf(dir / "source.txt");

    std::vector<std::string> expectedNames;
    for (const ModelTopic& topic : generated.Topics) {
      expectedNames.insert(expectedNames.end(), topic.Names.begin(), topic.Names.end());
    }
    std::vector<std::string> names;
    std::map<std::string, std::uint16_t> valueOf;
    for (const TopicSymbol& symbol : symbols) {
      names.push_back(symbol.Name);
      valueOf[UpperCaseAsciiString(symbol.Name)] = symbol.Value;
    }
    ASSERT_EQ(names, expectedNames);
    EXPECT_EQ(SymbolNumbers(symbols), IndexNumbers(survey));
    ASSERT_EQ(survey.RecordCount(), generated.Topics.size());

    for (std::size_t record = 0; record < generated.Topics.size(); ++record) {
      SCOPED_TRACE("topic record " + std::to_string(record + 1));
      // A number given again by a later topic leads there instead.
      std::set<std::uint16_t> leadingHere;
      for (const std::string& name : generated.Topics[record].Names) {
        std::uint16_t value = valueOf[UpperCaseAsciiString(name)];
        bool givenLater =
            std::any_of(generated.Topics.begin() + static_cast<std::ptrdiff_t>(record) + 1,
                        generated.Topics.end(), [&](const ModelTopic& later) {
                          return std::ranges::any_of(later.Names, [&](const std::string& other) {
                            return valueOf[UpperCaseAsciiString(other)] == value;
                          });
                        });
        if (!givenLater) leadingHere.insert(value);
      }
      Result<HelpFileReader> reader = HelpFileReader::Open(PosixFileSystem(), dir / "help.hlp");
      ASSERT_TRUE(reader.Ok());
      TopicRecord held;
      Result<SurveyedTopic> loaded = LoadSurveyedTopic(reader.Value(), survey, record, held);
      ASSERT_TRUE(loaded.Ok());
      const SurveyedTopic& surveyed = loaded.Value();
      EXPECT_EQ(
          std::set<std::uint16_t>(surveyed.ContextNumbers.begin(), surveyed.ContextNumbers.end()),
          leadingHere);

      std::vector<std::uint16_t> expectedRefs;
      for (const std::string& target : generated.Topics[record].Targets) {
        auto found = valueOf.find(UpperCaseAsciiString(target));
        expectedRefs.push_back(found == valueOf.end() ? 0xFFFF : found->second);
      }
      std::vector<std::uint16_t> refs;
      for (const CrossRefEntry& entry : surveyed.Topic.CrossRefs) {
        refs.push_back(entry.RefValue);
      }
      EXPECT_EQ(refs, expectedRefs);
    }
  }
}

}  // namespace
}  // namespace kolt
