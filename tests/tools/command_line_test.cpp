// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt {
namespace {

// Checks ParseCommandLine against a small option table whose entries give the long name, the short
// letter (0 for none) and whether a value is needed. Parse flattens a result or a refusal into one
// string, so a table row can state the whole outcome; the second test queries the parsed
// CommandLine directly.
constexpr KnownOption kOptions[] = {
    {"--all", 'a'}, {"--brief", 'b'}, {"--output", 'o', true}, {"--to", 0, true}};

// The parse as text: each option "name=value", then "|" and the operands;
// or the refusal.
std::string Parse(std::vector<std::string_view> arguments) {
  auto parsed = ParseCommandLine(arguments, kOptions);
  if (!parsed) {
    // Checked in the helper, so every refused row also proves the status code.
    EXPECT_EQ(parsed.Error().Code, StatusCode::kUsage);
    return "refused: " + parsed.Error().Message;
  }
  const CommandLine& line = parsed.Value();
  std::string text;
  for (const GivenOption& option : line.Options) {
    // Short letters come out under their long names. A missing value and an empty one look alike
    // here: "--all" gives "--all=" and "--to=" gives "--to=".
    text += std::string(option.Name) + "=" + std::string(option.Value) + " ";
  }
  text += "|";
  for (std::string_view operand : line.Operands) text += " " + std::string(operand);
  return text;
}

TEST(CommandLineTest, TakesArgumentsApartTheGnuWay) {
  struct Case {
    std::vector<std::string_view> Arguments;
    std::string Parsed;
  };
  // In "-aofile" the a takes no value, so parsing goes on to o, which takes the rest, "file". A
  // value may itself contain "=", and a lone "-" is an operand or a value. The first "--" is
  // dropped and makes everything after it an operand, even a second "--".
  const std::vector<Case> cases = {
      {{"f", "--to", "html", "g"}, "--to=html | f g"},
      {{"--to=html", "--to="}, "--to=html --to= |"},
      {{"--output=a=b"}, "--output=a=b |"},
      {{"-ab", "f"}, "--all= --brief= | f"},
      {{"-aofile"}, "--all= --output=file |"},
      {{"-o", "-"}, "--output=- |"},
      {{"-", "--", "--all", "-b"}, "| - --all -b"},
      {{"--", "--"}, "| --"},
      {{""}, "| "},
      {{"--bogus"}, "refused: unknown option --bogus"},
      {{"--bogus=1"}, "refused: unknown option --bogus"},
      {{"-ax"}, "refused: unknown option -x"},
      {{"--al"}, "refused: unknown option --al"},
      {{"--all=yes"}, "refused: --all takes no value"},
      {{"--to"}, "refused: --to needs a value"},
      {{"-o"}, "refused: -o needs a value"},
      {{"-ba", "-o"}, "refused: -o needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Parsed);
    EXPECT_EQ(Parse(c.Arguments), c.Parsed);
  }
}

TEST(CommandLineTest, TheLastValueOfAnOptionCounts) {
  std::vector<std::string_view> arguments = {"--to", "a", "-o", "x", "--to=b"};
  auto parsed = ParseCommandLine(arguments, kOptions);
  ASSERT_TRUE(parsed);
  const CommandLine& line = parsed.Value();
  EXPECT_EQ(line.Last("--to"), "b");
  EXPECT_EQ(line.Last("--output"), "x");
  // An option that was not given yields nullopt, not an empty string.
  EXPECT_EQ(line.Last("--all"), std::nullopt);
  EXPECT_TRUE(line.Has("--output"));
  EXPECT_FALSE(line.Has("--brief"));
}

}  // namespace
}  // namespace kolt
