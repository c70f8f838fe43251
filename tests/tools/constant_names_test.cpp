// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The one way topic names that are no identifiers become constant names.

#include "symbols/constant_names.h"

#include <gtest/gtest.h>

namespace kolt {
namespace {

// Checks ConstantName with a table: each row pairs a topic name, header language and prefix with
// the constant expected, and the single test walks the rows.
struct NameCase {
  const char* TopicName;
  HeaderLanguage Language;
  const char* Prefix;
  const char* Constant;
};

constexpr HeaderLanguage kCpp = HeaderLanguage::kCpp;
constexpr HeaderLanguage kC = HeaderLanguage::kC;

// A mangled name gets "Topic_", and characters that cannot stay become x and two capital hex
// digits: "," is 0x2C, so Topic_x2C. Underscores are escaped too once a name is mangled, though
// Save_As2 keeps its own. In the C rows the prefix is put in front and can make a name valid: "3D"
// becomes HELP_3D, but Topic_3D with an empty prefix. The C++ rows never show the prefix in the
// constant. Near misses mark the limits of the reserved patterns: ENOTHING is mangled but Edit is
// not, PRIu8 but not PRIVATE.
const NameCase kCases[] = {
    {"Intro", kCpp, "HelpContext", "Intro"},
    {"Save_As2", kCpp, "HelpContext", "Save_As2"},
    {"Intro", kC, "HELP_", "HELP_Intro"},
    {"Intro", kC, "", "Intro"},
    {",", kCpp, "HelpContext", "Topic_x2C"},
    {",", kC, "HELP_", "HELP_Topic_x2C"},
    {"\t", kCpp, "HelpContext", "Topic_x09"},
    {"\xE9", kCpp, "HelpContext", "Topic_xE9"},
    {"3D", kCpp, "HelpContext", "Topic_3D"},
    {"3D", kC, "HELP_", "HELP_3D"},
    {"3D", kC, "", "Topic_3D"},
    {"_intro", kCpp, "HelpContext", "Topic_x5Fintro"},
    {"_intro", kC, "HELP_", "HELP_Topic_x5Fintro"},
    {"a__b", kCpp, "HelpContext", "Topic_ax5Fx5Fb"},
    {"delete", kCpp, "HelpContext", "Topic_delete"},
    {"and", kCpp, "HelpContext", "Topic_and"},
    {"restrict", kC, "", "Topic_restrict"},
    {"new", kC, "", "Topic_new"},
    {"new", kC, "HELP_", "HELP_new"},
    {"Delete", kCpp, "HelpContext", "Delete"},
    // Names the standard libraries and POSIX define or reserve.
    {"EOF", kCpp, "HelpContext", "Topic_EOF"},
    {"EOF", kC, "", "Topic_EOF"},
    {"EOF", kC, "HELP_", "HELP_EOF"},
    {"NULL", kCpp, "HelpContext", "Topic_NULL"},
    {"errno", kCpp, "HelpContext", "Topic_errno"},
    {"assert", kC, "", "Topic_assert"},
    {"SIGINT", kCpp, "HelpContext", "Topic_SIGINT"},
    {"ENOTHING", kCpp, "HelpContext", "Topic_ENOTHING"},
    {"Edit", kCpp, "HelpContext", "Edit"},
    {"E", kCpp, "HelpContext", "E"},
    {"strange", kCpp, "HelpContext", "Topic_strange"},
    {"Strange", kCpp, "HelpContext", "Strange"},
    {"index_t", kCpp, "HelpContext", "Topic_indexx5Ft"},
    {"PAGE_MAX", kCpp, "HelpContext", "Topic_PAGEx5FMAX"},
    {"LC_ALL", kCpp, "HelpContext", "Topic_LCx5FALL"},
    {"PRIu8", kCpp, "HelpContext", "Topic_PRIu8"},
    {"PRIVATE", kCpp, "HelpContext", "PRIVATE"},
};

TEST(ConstantNamesTest, NamesThatAreNoIdentifiersAreMangled) {
  for (const NameCase& c : kCases) {
    // Several rows share a topic name, "3D" for one, so the trace alone may not identify the
    // failing row.
    SCOPED_TRACE(c.TopicName);
    EXPECT_EQ(ConstantName(c.TopicName, c.Language, c.Prefix), c.Constant);
  }
}

}  // namespace
}  // namespace kolt
