// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "format/streamed_format.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "compiler/memory_compile.h"
#include "format/source_format.h"
#include "format/source_plan.h"
#include "tool/checked_output.h"
#include "tool/file_contents.h"
#include "tool/text_source.h"

namespace kolt {
namespace {

// Lays out a source file window by window and hands on a changed layout only after compiling has
// proved it. FormatSourceFile writes the filled layout to a temporary file through WriteLayout,
// compiles it and the source, and compares messages and help files; on a mismatch it may try the
// tidied layout before falling back to the source as it is. WriteLayout and the final pass both
// use LayOut over ForEachWindow, so equal arguments and an unchanged source give the same windows
// and bytes. Without temporary files, FormatInMemory works on the whole source at once.
constexpr std::size_t kReadPiece = 64 * 1024;
constexpr std::string_view kTemporaryTag = "format";
constexpr std::string_view kHelpName = "SOURCE.HLP";

// Files made beside the source for the proof, removed at the end.
class ProofFiles {
 public:
  explicit ProofFiles(FileSystem& files) : files_(files) {}
  ProofFiles(const ProofFiles&) = delete;
  ProofFiles& operator=(const ProofFiles&) = delete;
  ~ProofFiles() {
    for (const std::string& path : paths_) files_.Remove(path);
  }

  // The file is created only to claim its name: its handle is closed at once so that later steps
  // can open the path themselves. The path is recorded before it is handed back, so the destructor
  // removes the file however the caller ends.
  Result<std::string> Make(const std::string& beside) {
    Result<TemporaryFile> made = files_.CreateTemporaryFile(beside, kTemporaryTag);
    if (!made) return made.Error();
    files_.Close(made.Value().Handle);
    paths_.push_back(made.Value().Path);
    return made.Value().Path;
  }

 private:
  FileSystem& files_;
  std::vector<std::string> paths_;
};

// An open file, closed at the end.
class ScopedFile {
 public:
  // Takes over a handle that is already open, so a failed open has to be ruled out first. Copying
  // is deleted because two owners would close the handle twice.
  ScopedFile(FileSystem& files, FileHandle handle) : files_(files), handle_(handle) {}
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
  ~ScopedFile() { files_.Close(handle_); }
  FileHandle Handle() const { return handle_; }

 private:
  FileSystem& files_;
  FileHandle handle_;
};

// Up to `into.size()` bytes, fewer only at the end of the file.
IoResult ReadPiece(FileSystem& files, FileHandle file, std::span<std::byte> into) {
  IoResult total;
  // One Read may stop short, so reads repeat until the span is full or a read gives 0 bytes.
  // Callers rely on this: a count below the size asked for means the end of the file.
  while (total.Count < into.size()) {
    IoResult read = files.Read(file, into.subspan(total.Count));
    // This is the failing read's own result, so its Count is not the total; callers look at
    // Outcome first.
    if (read.Outcome != IoOutcome::kDone) return read;
    if (read.Count == 0) break;
    total.Count += read.Count;
  }
  return total;
}

// The header that the last topic of the window starts with: the first of
// the last run of header lines with nothing but line ends between them,
// when it is not at the window's start.
std::optional<std::size_t> LastTopicStart(std::string_view window, const SourcePlan& plan) {
  if (plan.Headers.empty()) return std::nullopt;
  // Walks back from the last header until something other than line ends separates two of them.
  // With 6-byte headers at 0, 500 and 508 and CR LF at 506, k falls from 2 to 1, and the text
  // before 500 stops it there, giving 500.
  std::size_t k = plan.Headers.size() - 1;
  while (k > 0) {
    const LinePlace& before = plan.Headers[k - 1];
    std::size_t end = before.Start + before.Length;
    std::string_view between = window.substr(end, plan.Headers[k].Start - end);
    if (between.find_first_not_of("\r\n") != std::string_view::npos) break;
    --k;
  }
  // Cutting at 0 would give an empty window and no progress; returning nothing makes ForEachWindow
  // read further instead.
  if (plan.Headers[k].Start == 0) return std::nullopt;
  return plan.Headers[k].Start;
}

// What the plan has before `end`.
void KeepBefore(SourcePlan& plan, std::size_t end) {
  // A paragraph goes by where its first line starts and is kept or dropped whole. One without
  // lines has no place to compare, so it is dropped too.
  std::erase_if(plan.Paragraphs, [end](const ReadParagraph& p) {
    return p.Lines.empty() || p.Lines[0].Start >= end;
  });
  std::erase_if(plan.Headers, [end](const LinePlace& line) { return line.Start >= end; });
  std::erase_if(plan.Comments, [end](const LinePlace& line) { return line.Start >= end; });
}

using WindowAction =
    std::function<Status(std::string_view window, const SourcePlan* plan, std::size_t offset)>;

// The source's windows of whole topics, each with its plan (none where the
// compiler's loop does not read it through), in order. A window ends before
// the header of the last topic that starts in about `windowSize` bytes.
Status ForEachWindow(FileSystem& files, const std::string& path, bool lineFeedEndsLines,
                     std::size_t windowSize, const WindowAction& each) {
  Result<FileHandle> opened = files.OpenRead(path);
  if (!opened) return WithPath(path, opened.Error());
  ScopedFile file(files, opened.Value());
  std::string pending;
  std::size_t offset = 0;
  bool end = false;
  std::size_t want = windowSize;
  const std::size_t piece = std::min(kReadPiece, windowSize);
  while (true) {
    while (!end && pending.size() < want) {
      std::size_t had = pending.size();
      pending.resize(had + piece);
      IoResult read =
          ReadPiece(files, file.Handle(),
                    std::as_writable_bytes(std::span<char>(pending.data() + had, piece)));
      if (read.Outcome != IoOutcome::kDone) {
        return WithPath(path, SystemStatus(StatusCode::kCannotRead, read.SystemError));
      }
      pending.resize(had + read.Count);
      // A file whose size is a multiple of piece is found to end only by one more read, which
      // gives 0 bytes.
      end = read.Count < piece;
    }
    // Reached once the last window has been erased, and straight away for an empty source, for
    // which `each` is not called.
    if (pending.empty()) return OkStatus();
    std::size_t cut = pending.size();
    if (!end) {
      // The bytes after the last line end may be half a line, so they stay out of the plan until
      // more is read. At the end of the file they are a whole line and are taken.
      std::size_t lastEnd = pending.find_last_of("\r\n");
      if (lastEnd == std::string::npos) {
        want *= 2;
        continue;
      }
      cut = lastEnd + 1;
    }
    std::string_view chunk(pending.data(), cut);
    std::optional<SourcePlan> plan = ReadPlan(chunk, lineFeedEndsLines, offset == 0);
    std::size_t windowEnd = cut;
    if (!end) {
      std::optional<std::size_t> last = plan ? LastTopicStart(chunk, *plan) : std::nullopt;
      // The last topic may run on past what was read, so it is held back. With no topic before it
      // to hand out, the same start is tried again with twice as much: 1 MiB, 2 MiB, 4 MiB. A
      // chunk without a plan grows the same way, so a null plan reaches `each` only with a window
      // that runs to the end of the source.
      if (!last) {
        want *= 2;
        continue;
      }
      windowEnd = *last;
      KeepBefore(*plan, windowEnd);
    }
    // The window is a view into `pending`, which the erase below changes, so `each` must not keep
    // it.
    if (Status done = each(chunk.substr(0, windowEnd), plan ? &*plan : nullptr, offset); !done) {
      return done;
    }
    pending.erase(0, windowEnd);
    offset += windowEnd;
    // A long topic may have doubled this; the next window starts from the normal size again.
    want = windowSize;
  }
}

enum class Layout { kFilled, kTidied, kAsItIs };

// Gathered over all windows of one pass. LayOut only turns fields on, so each pass needs a fresh
// one.
struct PassFindings {
  bool AnyEdit = false;
  bool AnyFill = false;
  bool Changed = false;
};

using LaidOutAction = std::function<Status(std::string_view before, std::string_view after)>;

// Every window laid out as `layout` says, in order.
Status LayOut(FileSystem& files, const std::string& path, bool lineFeedEndsLines, std::size_t width,
              std::size_t windowSize, Layout layout, bool checkText, PassFindings& findings,
              const LaidOutAction& each) {
  return ForEachWindow(
      files, path, lineFeedEndsLines, windowSize,
      [&](std::string_view window, const SourcePlan* plan, std::size_t offset) -> Status {
        if (checkText) {
          if (Status text = RequireRewritableText(window, offset); !text) return text;
        }
        // Without a plan the window goes on unchanged whatever the layout, and adds nothing to the
        // findings.
        if (plan == nullptr || layout == Layout::kAsItIs) return each(window, window);
        std::vector<Edit> edits = PlanEdits(window, *plan, width, std::nullopt);
        findings.AnyEdit = findings.AnyEdit || !edits.empty();
        for (const Edit& edit : edits) findings.AnyFill = findings.AnyFill || edit.Fill;
        std::string laidOut = Apply(window, edits, layout == Layout::kFilled);
        // Goes by the bytes, not by whether edits were planned.
        findings.Changed = findings.Changed || laidOut != window;
        return each(window, laidOut);
      });
}

// Whether two files hold the same bytes.
Result<bool> SameBytes(FileSystem& files, const std::string& a, const std::string& b) {
  Result<FileHandle> openedA = files.OpenRead(a);
  if (!openedA) return WithPath(a, openedA.Error());
  ScopedFile fileA(files, openedA.Value());
  Result<FileHandle> openedB = files.OpenRead(b);
  if (!openedB) return WithPath(b, openedB.Error());
  ScopedFile fileB(files, openedB.Value());
  std::vector<std::byte> pieceA(kReadPiece);
  std::vector<std::byte> pieceB(kReadPiece);
  while (true) {
    IoResult readA = ReadPiece(files, fileA.Handle(), pieceA);
    IoResult readB = ReadPiece(files, fileB.Handle(), pieceB);
    if (readA.Outcome != IoOutcome::kDone) {
      return WithPath(a, SystemStatus(StatusCode::kCannotRead, readA.SystemError));
    }
    if (readB.Outcome != IoOutcome::kDone) {
      return WithPath(b, SystemStatus(StatusCode::kCannotRead, readB.SystemError));
    }
    if (readA.Count != readB.Count ||
        !std::equal(pieceA.begin(), pieceA.begin() + static_cast<std::ptrdiff_t>(readA.Count),
                    pieceB.begin())) {
      return false;
    }
    // Both counts are equal here, so a short piece ends both files. Two equal files of exactly 64
    // KiB need a second round, where both reads give 0.
    if (readA.Count < kReadPiece) return true;
  }
}

// The source laid out in memory, as one window: where no file can be made
// beside it for the proof.
Result<StreamedLayout> FormatInMemory(FileSystem& files, const std::string& path, std::size_t width,
                                      LayoutWindows& out) {
  Result<std::string> bytes = ReadFileContents(files, path);
  if (!bytes) return bytes.Error();
  Result<FormattedSource> formatted = FormatSource(bytes.Value(), width);
  if (!formatted) return formatted.Error();
  // Everything that can fail comes before Start, so a refusal leaves `out` without a call.
  StreamedLayout layout{formatted.Value().Bytes != bytes.Value(), formatted.Value().ParagraphsKept};
  out.Start(layout);
  out.Window(bytes.Value(), formatted.Value().Bytes);
  return layout;
}

// The layout written to the file at `path`.
Result<PassFindings> WriteLayout(FileSystem& files, const std::string& source,
                                 const std::string& target, std::size_t width,
                                 std::size_t windowSize, bool lineFeedEndsLines, Layout layout,
                                 bool checkText) {
  Result<FileHandle> created = files.Create(target);
  if (!created) return WithPath(target, created.Error());
  PassFindings findings;
  Status written;
  {
    // The inner scope closes the target before the function returns, so that the caller can
    // compile it or write it again by its path.
    ScopedFile file(files, created.Value());
    written = LayOut(files, source, lineFeedEndsLines, width, windowSize, layout, checkText,
                     findings, [&](std::string_view, std::string_view after) -> Status {
                       Status put = WriteAll(files, file.Handle(), after);
                       return put ? put : WithPath(target, put);
                     });
  }
  if (!written) return written;
  return findings;
}

}  // namespace

Result<StreamedLayout> FormatSourceFile(FileSystem& files, const std::string& path,
                                        std::size_t width, LayoutWindows& out,
                                        std::size_t windowSize) {
  Result<bool> lineFeedEndsLines = SourceLineFeedEndsLines(files, path);
  if (!lineFeedEndsLines) return lineFeedEndsLines.Error();
  bool lineFeed = lineFeedEndsLines.Value();
  // Declared before every handle opened on these files, so it is destroyed after them: the files
  // are closed first, then removed.
  ProofFiles proof(files);
  Result<std::string> laidOutPath = proof.Make(path);
  Result<std::string> originalHelp = proof.Make(path);
  Result<std::string> laidOutHelp = proof.Make(path);
  if (!laidOutPath || !originalHelp || !laidOutHelp) {
    return FormatInMemory(files, path, width, out);
  }
  // Filled and tidied first; where that changes what kolt makes of it, only
  // tidied; where that does too, as it is.
  Result<PassFindings> first = WriteLayout(files, path, laidOutPath.Value(), width, windowSize,
                                           lineFeed, Layout::kFilled, true);
  if (!first) return first.Error();
  // Stays so when the first pass planned no edit; then there is nothing to prove and the layout's
  // compile is skipped.
  Layout chosen = Layout::kAsItIs;
  bool kept = false;
  bool tidiedChanged = false;
  Result<std::string> original = CompileFile(files, path, originalHelp.Value(), kHelpName);
  if (!original) return NotCompiledRefusal(original.Error().Message);
  if (first.Value().AnyEdit) {
    // Compiles whatever the layout file holds at the time, so it serves both attempts. The help
    // files are read only when the compile results already agree.
    auto proved = [&]() -> Result<bool> {
      Result<std::string> laidOut =
          CompileFile(files, laidOutPath.Value(), laidOutHelp.Value(), kHelpName);
      if (laidOut != original) return false;
      return SameBytes(files, originalHelp.Value(), laidOutHelp.Value());
    };
    Result<bool> same = proved();
    if (!same) return same.Error();
    if (same.Value()) {
      chosen = Layout::kFilled;
    } else if (first.Value().AnyFill) {
      Result<PassFindings> second = WriteLayout(files, path, laidOutPath.Value(), width, windowSize,
                                                lineFeed, Layout::kTidied, false);
      if (!second) return second.Error();
      tidiedChanged = second.Value().Changed;
      same = proved();
      if (!same) return same.Error();
      kept = true;
      if (same.Value()) chosen = Layout::kTidied;
    } else {
      kept = true;
    }
  }
  // Each layout reports its own pass: if filling fails the proof and tidying passes it without
  // changing a byte, Changed is false and ParagraphsKept is true.
  StreamedLayout layout{chosen == Layout::kFilled && first.Value().Changed, kept};
  if (chosen == Layout::kTidied) layout.Changed = tidiedChanged;
  // A failed read or a changed source can still end the call in an error after this, so the
  // windows count only once it has succeeded.
  out.Start(layout);
  if (!out.NeedsSource()) {
    // For kAsItIs the temporary file may hold a layout that failed the proof, so the source itself
    // is read.
    Result<FileHandle> opened =
        files.OpenRead(chosen == Layout::kAsItIs ? path : laidOutPath.Value());
    if (!opened)
      return WithPath(chosen == Layout::kAsItIs ? path : laidOutPath.Value(), opened.Error());
    ScopedFile laidOut(files, opened.Value());
    std::vector<std::byte> piece(kReadPiece);
    while (true) {
      IoResult read = ReadPiece(files, laidOut.Handle(), piece);
      if (read.Outcome != IoOutcome::kDone) {
        return WithPath(path, SystemStatus(StatusCode::kCannotRead, read.SystemError));
      }
      // Keeps a file of exactly 64 KiB from ending in an empty window; one of 70000 bytes gives
      // windows of 65536 and 4464.
      if (read.Count == 0) break;
      out.Window({}, std::string_view(reinterpret_cast<const char*>(piece.data()), read.Count));
      if (read.Count < kReadPiece) break;
    }
    return layout;
  }
  // The windows again, each checked against the layout that was proved, so
  // that a source changed meanwhile gives nothing unproved.
  Result<FileHandle> opened = files.OpenRead(laidOutPath.Value());
  if (!opened) return WithPath(laidOutPath.Value(), opened.Error());
  ScopedFile provedFile(files, opened.Value());
  std::vector<std::byte> piece;
  auto changedMeanwhile = [] {
    return Status{StatusCode::kRefused, "the source changed while it was laid out", 0};
  };
  PassFindings findings;
  // Width, window size and line ends must be those of the proved pass, or the windows would not
  // match the file even for an unchanged source.
  Status shown = LayOut(files, path, lineFeed, width, windowSize, chosen, false, findings,
                        [&](std::string_view before, std::string_view after) -> Status {
                          if (chosen != Layout::kAsItIs) {
                            // Reads just as many bytes as this window has, so the proved file
                            // moves on in step with the windows.
                            piece.resize(after.size());
                            IoResult read = ReadPiece(files, provedFile.Handle(), piece);
                            if (read.Outcome != IoOutcome::kDone || read.Count != after.size() ||
                                !std::equal(after.begin(), after.end(),
                                            reinterpret_cast<const char*>(piece.data()))) {
                              return changedMeanwhile();
                            }
                          }
                          out.Window(before, after);
                          return OkStatus();
                        });
  if (!shown) return shown;
  if (chosen != Layout::kAsItIs) {
    // A source that has shrunk could match the proved file as far as it goes; a byte left over
    // there shows it.
    std::array<std::byte, 1> more;
    IoResult read = ReadPiece(files, provedFile.Handle(), more);
    if (read.Outcome != IoOutcome::kDone || read.Count != 0) return changedMeanwhile();
  }
  return layout;
}

}  // namespace kolt
