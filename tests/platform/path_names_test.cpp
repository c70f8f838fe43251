// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The path helpers against the standard library's path class, which the
// tools used before: the same answers for every path of the table.

#include "platform/path_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kolt {
namespace {

const std::vector<std::string> kPaths = {
    "",        "a",        "a.txt",    "a/b.txt",       "a/b/",
    "/",       "/a",       "//a",      "a//b",          ".",
    "..",      "./",       "../",      "./a",           "a/.",
    "a/./b",   "a/..",     "a/../",    "a/b/..",        "a/b/../",
    "../a",    "../..",    "a/../..",  "/..",           "/../a",
    "/a/..",   ".profile", "a/.rc",    "b.tar.gz",      "a.b/c",
    "a/b/.",   "x/./../y", "a//..//b", "/a/b/../../..", "a/b//",
    "..a/b..", "a/..b/.c", "./../a/./"};

TEST(PathNames, AgreeWithTheStandardPathClass) {
  for (const std::string& text : kPaths) {
    std::filesystem::path path(text);
    SCOPED_TRACE("path \"" + text + "\"");
    EXPECT_EQ(PathFileName(text), path.filename().string());
    EXPECT_EQ(PathStem(text), path.stem().string());
    EXPECT_EQ(ParentPath(text), path.parent_path().string());
    EXPECT_EQ(NormalPath(text), path.lexically_normal().string());
    EXPECT_EQ(PathWithExtension(text, ".hlp"),
              std::filesystem::path(text).replace_extension(".hlp").string());
    for (const char* relative : {"c", "c/d", "/c", "../c", ""}) {
      EXPECT_EQ(JoinPath(text, relative), (path / relative).string()) << "joined with " << relative;
    }
  }
}

}  // namespace
}  // namespace kolt
