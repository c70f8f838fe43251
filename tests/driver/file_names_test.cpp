// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "driver/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

// Input and result of one derivation, shared by the tests of the shown name and of the path on
// disk. Extension includes its dot. With Force it replaces the extension the name has; without, it
// is added to a name that has none.
struct DeriveCase {
  std::string Name;
  std::string_view Extension;
  bool Force;
  std::string Expected;
};

TEST(DeriveFileNameTest, DerivesTheNamesMessagesShow) {
  // A forced extension replaces everything from the first dot of the file name, so A.B.C becomes
  // A.HLP. An extension that is added is cut to three letters, .TEXT to .TEX, and the base before
  // it to eight. Upper-casing touches ASCII letters alone: the bytes \xe4 and \xfc stay. "notes."
  // and 100 z keep 79 - 6 = 73 of them. A directory of 70 letters is cut to 67, its separator
  // lost, so the file name follows directly.
  const DeriveCase cases[] = {
      {"readme", ".TXT", false, "README.TXT"},
      {"README.TXT", ".HLP", true, "README.HLP"},
      {"docs\\guide.src", ".TXT", false, "DOCS\\GUIDE.SRC"},
      {"DOCS\\GUIDE.SRC", ".HLP", true, "DOCS\\GUIDE.HLP"},
      {"d:\\help\\verylongname", ".TXT", false, "D:\\HELP\\VERYLONG.TXT"},
      {"verylongname.text", ".TXT", false, "VERYLONGNAME.TEXT"},
      {"VERYLONGNAME.TEXT", ".HLP", true, "VERYLONG.HLP"},
      {"a.b.c", ".TXT", false, "A.B.C"},
      {"A.B.C", ".HLP", true, "A.HLP"},
      {"dir.x\\file", ".TXT", false, "DIR.X\\FILE.TXT"},
      {"name.", ".TXT", false, "NAME."},
      {"NAME.", ".HLP", true, "NAME.HLP"},
      {"out", ".HLP", false, "OUT.HLP"},
      {"out.bin", ".HLP", false, "OUT.BIN"},
      {"/?", ".HLP", false, "/?.HLP"},
      {"c:name", ".TXT", false, "C:NAME.TXT"},
      {"docs/Guide.src", ".TXT", false, "DOCS/GUIDE.SRC"},
      {"DOCS/GUIDE.SRC", ".HLP", true, "DOCS/GUIDE.HLP"},
      {"dir.x/file", ".TXT", false, "DIR.X/FILE.TXT"},
      {"a", ".TEXT", false, "A.TEX"},
      {"\xe4t\xfc", ".TXT", false, "\xe4T\xfc.TXT"},
      // Longer than 79 bytes: only the first 79 count.
      {std::string(100, 'a'), ".TXT", false, "AAAAAAAA.TXT"},
      {"notes." + std::string(100, 'z'), ".TXT", false, "NOTES." + std::string(73, 'Z')},
      {std::string(70, 'd') + "\\f", ".TXT", false, std::string(67, 'D') + "F.TXT"},
  };
  for (const DeriveCase& c : cases) {
    ShortString derived = DeriveFileName(c.Name, c.Extension, c.Force);
    EXPECT_EQ(derived.view(), c.Expected) << "name " << c.Name << ", force " << c.Force;
    // The longest cut name just fits: 67 bytes of directory, 8 of base and 4 of extension with its
    // dot make 79.
    EXPECT_LE(derived.size(), kMaxFileName);
  }
}

TEST(DeriveFilePathTest, KeepsTheLetterCaseTyped) {
  // The added extension takes its letter case from the file name, not the directory: README gets
  // .TXT, while readme, ReadMe and DOCS/guide get .txt, as does 123, which has no letters. An
  // extension that was typed stays as it is. Backslashes become slashes here, unlike in the shown
  // names, but the cut to eight letters is the same.
  const DeriveCase cases[] = {
      {"readme", ".TXT", false, "readme.txt"},
      {"README", ".TXT", false, "README.TXT"},
      {"ReadMe", ".TXT", false, "ReadMe.txt"},
      {"123", ".TXT", false, "123.txt"},
      {"DOCS/guide", ".TXT", false, "DOCS/guide.txt"},
      {"docs\\Guide.src", ".TXT", false, "docs/Guide.src"},
      {"docs/Guide.src", ".HLP", true, "docs/Guide.hlp"},
      {"d:\\help\\VeryLongName", ".TXT", false, "d:/help/VeryLong.txt"},
      {"OUT.bin", ".HLP", false, "OUT.bin"},
  };
  for (const DeriveCase& c : cases) {
    EXPECT_EQ(DeriveFilePath(c.Name, c.Extension, c.Force), c.Expected) << c.Name;
  }
}

TEST(FileIsPresentTest, AnythingAtTheFirst79BytesIsPresent) {
  TempDir dir;
  // Joining an empty name gives the directory with its final slash. The next line pads that with f
  // to exactly kMaxFileName bytes, which needs a temporary directory whose path is shorter than
  // the limit, as the subtraction is unsigned.
  std::string name = dir / "";
  name.append(kMaxFileName - name.size(), 'f');
  WriteFileBytes(name, "");
  ::mkdir((dir / "sub").c_str(), 0755);

  EXPECT_TRUE(FileIsPresent(PosixFileSystem(), name));
  // The bytes past the limit are ignored, so this asks for the same file as the line above.
  EXPECT_TRUE(FileIsPresent(PosixFileSystem(), name + "beyond"));
  // A directory counts as present too, so presence does not promise that a source can be read.
  EXPECT_TRUE(FileIsPresent(PosixFileSystem(), dir / "sub"));
  EXPECT_FALSE(FileIsPresent(PosixFileSystem(), dir / "missing"));
}

// Which files a command line reaches: what is on disk decides the letter
// case of the files used, never that of the names shown.
struct LocateCase {
  // The paths are the ones to open, the names the ones for messages. All of these fields are
  // relative; the test puts its directory in front of them.
  std::vector<std::string> Arguments;
  std::vector<std::string> OnDisk;
  std::string SourcePath;
  std::string HelpPath;
  std::string SourceName;
  std::string HelpName;
};

TEST(LocateFilesTest, FindsFilesAsTypedOrByUpperCaseName) {
  // The name as typed wins when both letter cases exist, as with README.TXT and readme.txt.
  // Otherwise a file that differs only in letter case is taken, even ReadMe.Txt for readme. The
  // help file is searched for in the same way: GUIDE.HLP is reused although the source is
  // guide.txt. A typed backslash stays in the names but becomes a slash in the paths.
  const LocateCase cases[] = {
      {{"readme"}, {"readme.txt"}, "readme.txt", "readme.hlp", "README.TXT", "README.HLP"},
      {{"readme"}, {"README.TXT"}, "README.TXT", "README.HLP", "README.TXT", "README.HLP"},
      {{"docs/Guide.src"},
       {"docs/Guide.src"},
       "docs/Guide.src",
       "docs/Guide.hlp",
       "DOCS/GUIDE.SRC",
       "DOCS/GUIDE.HLP"},
      {{"guide", "out"}, {"guide.txt"}, "guide.txt", "out.hlp", "GUIDE.TXT", "OUT.HLP"},
      {{"guide", "OUT"}, {"guide.txt", "out.hlp"}, "guide.txt", "out.hlp", "GUIDE.TXT", "OUT.HLP"},
      {{"readme"}, {"ReadMe.Txt"}, "ReadMe.Txt", "ReadMe.hlp", "README.TXT", "README.HLP"},
      {{"readme"},
       {"README.TXT", "readme.txt"},
       "readme.txt",
       "readme.hlp",
       "README.TXT",
       "README.HLP"},
      {{"guide"}, {"guide.txt", "GUIDE.HLP"}, "guide.txt", "GUIDE.HLP", "GUIDE.TXT", "GUIDE.HLP"},
      {{"docs\\guide"},
       {"docs/GUIDE.TXT"},
       "docs/GUIDE.TXT",
       "docs/GUIDE.HLP",
       "DOCS\\GUIDE.TXT",
       "DOCS\\GUIDE.HLP"},
  };
  for (const LocateCase& c : cases) {
    TempDir dir;
    ::mkdir((dir / "docs").c_str(), 0755);
    for (const std::string& file : c.OnDisk) WriteFileBytes(dir / file, "");
    // Absolute paths, so that the test needs no working directory of its own.
    std::string prefix = dir / "";
    // The directory is part of the typed argument, so it appears upper-cased in the names and
    // unchanged in the paths.
    std::string shownPrefix = UpperCaseAsciiString(prefix);
    std::optional<std::string_view> helpArgument;
    // Declared outside the condition because helpArgument is a view into it and must stay valid
    // until LocateHelpFile is called. If no second argument is given, helpArgument stays empty and
    // the help file is named after the source.
    std::string helpTyped;
    if (c.Arguments.size() > 1) helpArgument = helpTyped = prefix + c.Arguments[1];

    NamedFile source = LocateSource(PosixFileSystem(), prefix + c.Arguments[0]);
    // Takes the source as located, not as typed: this is how readme with README.TXT on disk leads
    // to README.HLP.
    NamedFile help = LocateHelpFile(PosixFileSystem(), source, helpArgument);

    std::string row = c.Arguments[0] + " with " + c.OnDisk[0];
    EXPECT_EQ(source.Path, prefix + c.SourcePath) << row;
    EXPECT_EQ(help.Path, prefix + c.HelpPath) << row;
    EXPECT_EQ(source.Name, shownPrefix + c.SourceName) << row;
    EXPECT_EQ(help.Name, shownPrefix + c.HelpName) << row;
  }
}

// Locating reports no failure of its own. It returns the derived path, here with .txt because
// NotHere is in mixed case, and the caller learns from FileIsPresent that nothing is there.
TEST(LocateFilesTest, AMissingSourceKeepsItsTypedPath) {
  TempDir dir;
  NamedFile source = LocateSource(PosixFileSystem(), dir / "NotHere");
  EXPECT_EQ(source.Path, dir / "NotHere.txt");
  EXPECT_FALSE(FileIsPresent(PosixFileSystem(), source.Path));
}

}  // namespace
}  // namespace kolt
