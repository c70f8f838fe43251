// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/named_file_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/memory_file_system.h"

namespace kolt {
namespace {

// A source file of ten bytes and a help file to be in a folder on a disk in
// memory, with the messages they would print.
struct StreamScene {
  // The members are already initialised when this body runs. The source goes straight onto the
  // disk, past the file system that injects faults, so setting up neither uses up a fault nor adds
  // to the counted calls.
  StreamScene() { Disk.Put(SourcePath, "0123456789"); }

  NamedFileStream Open(std::string_view name, const std::string& path, OpenMode mode) {
    // The name is what messages show and the path is what gets opened, so a test can tell the two
    // apart. The four-byte buffer lets a write of five bytes reach the file without a close.
    return NamedFileStream(MessageLog, Files, name, path, mode, 4);
  }
  NamedFileStream OpenSource() { return Open("SOURCE.TXT", SourcePath, ModeOpenRead); }
  NamedFileStream CreateOutput() { return Open("OUT.HLP", OutputPath, ModeCreate); }

  MemoryFileSystem Disk;
  std::string Folder = "/scene";
  // Built from the folder, which must therefore stay declared above it; in the same way the
  // console comes before the messages and the disk before the faulty file system that wraps it.
  std::string SourcePath = Folder + "/source.txt";
  std::string OutputPath = Folder + "/out.hlp";
  CapturingConsole Console;
  Messages MessageLog{Console};
  FaultyFileSystem Files{Disk};
};

// Runs what should end the program; the exit code it ended with, if it did.
std::optional<int> ExitCodeOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const FatalExit& exit) {
    return exit.ExitCode;
  }
  // Returning normally gives no value, which keeps it distinct from a run that ended with code 0.
  // Exceptions of other types pass through to the test framework.
  return std::nullopt;
}

struct MessageCase {
  const char* What;
  std::vector<Fault> Faults;
  std::function<void(StreamScene&)> Act;
  // Compared with the whole console text, so a second message or a trailing line end would fail
  // the case.
  std::string Message;
};

TEST(NamedFileStreamTest, EveryFailureButTheEndIsAFatalMessageNamingTheFile) {
  using FO = FileOperation;
  // Five bytes into a four-byte buffer: the fifth finds it full.
  auto overflowBuffer = [](StreamScene& s) { s.CreateOutput().Write("abcde", 5); };
  const MessageCase cases[] = {
      {"missing source",
       {},
       [](StreamScene& s) { s.Open("NOTHERE.TXT", s.Folder + "/nothere.txt", ModeOpenRead); },
       "Error:  Could not find NOTHERE.TXT"},
      {"source that is a directory",
       {},
       [](StreamScene& s) { s.Open("DOCS.TXT", s.Folder, ModeOpenRead); },
       "Error:  Could not find DOCS.TXT"},
      {"help file in a missing directory",
       {},
       [](StreamScene& s) { s.Open("NO\\OUT.HLP", s.Folder + "/no/out.hlp", ModeCreate); },
       "Error:  Could not create NO\\OUT.HLP"},
      {"a long missing name shows its first 79 bytes",
       {},
       [](StreamScene& s) { s.Open(std::string(100, 'N'), "", ModeOpenRead); },
       "Error:  Could not find " + std::string(79, 'N')},
      {"read refused",
       {{.Operation = FO::kRead}},
       [](StreamScene& s) { s.OpenSource().ReadU8(); },
       "Error:  Error encountered in file SOURCE.TXT"},
      {"seek refused",
       {{.Operation = FO::kSeek}},
       [](StreamScene& s) {
         // The first read takes bytes 0 to 3 into the buffer and leaves the file at 4. Position 8
         // lies outside both, so getting there needs a real seek, which is refused.
         NamedFileStream stream = s.OpenSource();
         stream.ReadU8();
         stream.Seek(8);
         stream.ReadU8();
       },
       "Error:  Error encountered in file SOURCE.TXT"},
      {"size refused",
       {{.Operation = FO::kSize}},
       [](StreamScene& s) { s.OpenSource().Size(); },
       "Error:  Error encountered in file SOURCE.TXT"},
      {"write refused",
       {{.Operation = FO::kWrite}},
       overflowBuffer,
       "Error:  Error encountered in file OUT.HLP"},
      {"disk full when a write finds the buffer full",
       {{.Operation = FO::kWrite, .Kind = FaultKind::kDiskFull}},
       overflowBuffer,
       "Error:  Disk full encountered writting file OUT.HLP"},
      {"short write at close",
       {{.Operation = FO::kWrite, .Kind = FaultKind::kShort}},
       [](StreamScene& s) {
         NamedFileStream stream = s.CreateOutput();
         // Three bytes fit in the buffer, so nothing reaches the file until the close writes them
         // out. The short write is then reported as a full disk.
         stream.Write("abc", 3);
         stream.Close();
       },
       "Error:  Disk full encountered writting file OUT.HLP"},
      {"a failure of no other kind",
       {},
       [](StreamScene& s) { s.CreateOutput().OnError(static_cast<StreamStatus>(-5), 0); },
       "Error:  Internal error."},
  };
  for (const MessageCase& c : cases) {
    StreamScene scene;
    // Faults go in before the stream is opened, and the scene is new for each case, so neither
    // faults nor printed text carry over.
    for (const Fault& fault : c.Faults) scene.Files.Inject(fault);
    EXPECT_EQ(ExitCodeOf([&] { c.Act(scene); }), 1) << c.What;
    EXPECT_EQ(scene.Console.text(), c.Message) << c.What;
  }
}

TEST(NamedFileStreamTest, ReadingPastTheEndOnlySetsTheStatus) {
  StreamScene scene;
  NamedFileStream stream = scene.OpenSource();
  char bytes[12];
  // Asks for twelve bytes where the file has ten. The ten that exist are not delivered either: the
  // whole destination becomes zero.
  stream.Read(bytes, sizeof bytes);
  EXPECT_EQ(stream.Status(), StreamReadError);
  // No system error lies behind reaching the end, so the detail is 0. This is the one failure here
  // that neither prints nor throws.
  EXPECT_EQ(stream.ErrorDetail(), 0);
  EXPECT_EQ(std::string(bytes, sizeof bytes), std::string(sizeof bytes, '\0'));
  EXPECT_EQ(stream.ReadU16(), 0);
  EXPECT_EQ(scene.Console.text(), "");
}

struct CloseCase {
  OpenMode Mode;
  bool ReadPastTheEnd;
  bool ProgramFailing;
  bool Deleted;
};

// Close deletes a created file only after a failure of the stream itself; a
// failure elsewhere in the program leaves the choice to the stream's owner.
TEST(NamedFileStreamTest, CloseDeletesACreatedFileOnlyAfterAFailureOfItsOwn) {
  const CloseCase cases[] = {
      {ModeCreate, false, false, false},  {ModeCreate, true, false, true},
      {ModeCreate, false, true, false},   {ModeOpenRead, false, false, false},
      {ModeOpenRead, true, false, false}, {ModeOpenRead, false, true, false},
  };
  for (const CloseCase& c : cases) {
    StreamScene scene;
    NamedFileStream stream = scene.Open("SOURCE.TXT", scene.SourcePath, c.Mode);
    // A newly created file is empty, so reading a single byte from it already runs past the end
    // and sets the stream's own status.
    if (c.ReadPastTheEnd) stream.ReadU8();
    if (c.ProgramFailing) {
      // Reporting throws, and catching it here lets the test go on to close a stream that has not
      // failed itself while the messages have recorded an error.
      EXPECT_THROW(scene.MessageLog.ReportError(MessageKind::kInternalError), FatalExit);
    }
    stream.Close();
    EXPECT_EQ(scene.Disk.Contents(scene.SourcePath).has_value(), !c.Deleted)
        << "mode " << c.Mode << ", read past the end " << c.ReadPastTheEnd << ", program failing "
        << c.ProgramFailing;
    EXPECT_FALSE(stream.IsOpen());
  }
}

TEST(NamedFileStreamTest, AFailedDeletionEndsWithTheSystemsErrorCodeAndNoMessage) {
  StreamScene scene;
  scene.Files.Inject({.Operation = FileOperation::kRemove, .Error = EACCES});
  NamedFileStream stream = scene.CreateOutput();
  // Fails on the empty new file, so that the close below tries to delete it and meets the injected
  // refusal.
  stream.ReadU8();
  // The exit code is the system's own error number, unlike the 1 that the fatal messages above end
  // with.
  EXPECT_EQ(ExitCodeOf([&] { stream.Close(); }), EACCES);
  EXPECT_EQ(scene.Console.text(), "");
  EXPECT_EQ(scene.Files.Calls(FileOperation::kClose), 1) << "the file is closed all the same";
}

}  // namespace
}  // namespace kolt
