// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/output_target.h"

#include <algorithm>
#include <set>

#include "platform/process.h"

namespace kolt {
namespace {

// Decides where an export's output goes, standard output, one file or a directory, and keeps it
// staged until it is committed. Stage must succeed before anything is written: a directory then
// takes WriteFile or BeginFile with FinishFile, a single file the console from FileOutput.
// CommitDirectory and CommitFile run Check again, since the path may have changed in the meantime.
// A manifest inside the directory names the files an export wrote, which is how a later forced
// export tells them from the reader's own.
bool IsStandardOutput(const std::string& path, bool directory) {
  return !directory && path == "-";
}

// "out//" becomes "out", but a lone "/" stays, as the root has no shorter name.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// What the export tells its user when the output cannot go where asked.
Status Refused(std::string why) {
  return {StatusCode::kRefused, std::move(why), 0};
}

}  // namespace

// The path is resolved once, so checking, staging and committing use the same one. A "-" that
// means standard output is kept as it is.
OutputTarget::OutputTarget(FileSystem& fileSystem, std::string path, bool directory,
                           std::vector<std::string> inputs)
    : fileSystem_(fileSystem),
      path_(IsStandardOutput(path, directory)
                ? path
                : FindOutputFile(fileSystem, WithoutTrailingSlashes(std::move(path)))),
      directory_(directory),
      inputs_(std::move(inputs)) {}

bool OutputTarget::Holds(const std::string& name) const {
  return fileSystem_.KindOf(path_ + "/" + name, false) != PathKind::kNothing;
}

// Passes when nothing exists at the path yet. The inputs are compared first, so even force cannot
// make an export replace its own source.
Status OutputTarget::Check(bool force) const {
  if (IsStandardOutput(path_, directory_)) return OkStatus();
  for (const std::string& input : inputs_) {
    // SameFile catches an input that is reached by a different path.
    if (input == path_ || fileSystem_.SameFile(input, path_)) {
      return Refused("the output would overwrite the input " + input);
    }
  }
  PathKind kind = fileSystem_.KindOf(path_, false);
  if (kind == PathKind::kNothing) return OkStatus();
  if (directory_) {
    if (kind != PathKind::kDirectory) return Refused("exists and is no directory");
    if (!force) return Refused("exists (--force replaces what an earlier export wrote)");
    std::vector<std::string> entries = fileSystem_.ListDirectory(path_);
    bool empty = std::all_of(entries.begin(), entries.end(),
                             [](const std::string& name) { return name == "." || name == ".."; });
    // Force alone is not enough for a directory: it must also be empty or hold a manifest. An
    // empty one is still refused without force.
    if (!empty && !Holds(kManifestName)) {
      return Refused("holds files that no earlier export wrote; not replaced");
    }
    return OkStatus();
  }
  // Refused only if neither way of asking KindOf reports a regular file.
  if (kind != PathKind::kFile && fileSystem_.KindOf(path_, true) != PathKind::kFile) {
    return Refused("exists and is no regular file");
  }
  if (!force) return Refused("exists (--force replaces it)");
  return OkStatus();
}

Status OutputTarget::Stage() {
  if (!directory_) {
    if (IsStandardOutput(path_, directory_)) return OkStatus();
    Result<StagedFile> staged = StagedFile::Create(fileSystem_, path_, inputs_);
    if (!staged) return staged.Error();
    stagedFile_.emplace(std::move(staged).Value());
    return OkStatus();
  }
  Result<StagedDirectory> staged = StagedDirectory::Create(fileSystem_, path_);
  if (!staged) {
    Status why = staged.Error();
    why.Message = "cannot make a directory beside it: " + why.Message;
    return why;
  }
  staged_.emplace(std::move(staged).Value());
  return OkStatus();
}

// Needs a staged directory. A stop request is looked for before each file, so an interrupted
// export ends at the next one.
Status OutputTarget::WriteFile(const std::string& name, std::string_view bytes) {
  if (StopSignalsHeld::StopAsked()) return Refused("interrupted");
  Status written = staged_->WriteFile(name, bytes);
  if (!written) written.Message = "cannot write " + name + ": " + written.Message;
  return written;
}

Result<std::unique_ptr<CheckedOutput>> OutputTarget::BeginFile(const std::string& name) {
  if (StopSignalsHeld::StopAsked()) return Refused("interrupted");
  Result<FileHandle> made = staged_->CreateFile(name);
  if (!made) {
    Status why = made.Error();
    why.Message = "cannot write " + name + ": " + why.Message;
    return why;
  }
  return std::make_unique<CheckedOutput>(fileSystem_, made.Value());
}

Status OutputTarget::FinishFile(const std::string& name, CheckedOutput& file) {
  // Finished before the stop request is looked at, so the output is completed even when the export
  // is interrupted.
  Status written = file.Finish();
  if (StopSignalsHeld::StopAsked()) return Refused("interrupted");
  if (!written) written.Message = "cannot write " + name + ": " + written.Message;
  return written;
}

// The list is read only for plain names inside the directory: a list that
// was tampered with cannot make an export move or delete anything elsewhere.
std::vector<std::string> OutputTarget::ReadManifest() const {
  std::vector<std::string> names;
  Result<MappedFile> manifest = fileSystem_.Map(path_ + "/" + kManifestName);
  if (!manifest) return names;
  std::span<const unsigned char> bytes = manifest.Value().Bytes();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    // A last line without a newline ends at the end of the text. For "a\nb" the first pass removes
    // two bytes, the second only the one left.
    std::size_t end = std::min(text.find('\n'), text.size());
    std::string name(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
      names.push_back(name);
    }
  }
  return names;
}

// Writes the manifest into the staged directory, then compares the directory already at the path
// with the new files before Commit puts the new one in place. The manifest does not list itself,
// so it is skipped by name below.
Status OutputTarget::CommitDirectory(const std::vector<std::string>& files, bool force) {
  std::string manifest;
  for (const std::string& name : files) manifest += name + "\n";
  if (Status written = WriteFile(kManifestName, manifest); !written) return written;
  std::vector<std::string> carried;
  if (fileSystem_.KindOf(path_, false) != PathKind::kNothing) {
    if (Status refused = Check(force); !refused) return refused;
    std::vector<std::string> listed = ReadManifest();
    std::set<std::string> earlier(listed.begin(), listed.end());
    for (const std::string& name : files) {
      // If the reader added notes.html and the new export also makes a notes.html, the commit is
      // refused rather than losing the reader's file.
      if (Holds(name) && !earlier.contains(name)) {
        return Refused("holds " + name + ", which no earlier export wrote; not replaced");
      }
    }
    // The reader's own files move into the new site.
    for (const std::string& name : fileSystem_.ListDirectory(path_)) {
      // Files an earlier export listed are not carried over, so pages of topics that no longer
      // exist do not linger among the new ones.
      if (name == "." || name == ".." || name == kManifestName || earlier.contains(name)) continue;
      carried.push_back(name);
    }
  }
  if (Status placed = staged_->Commit(carried); !placed) return placed;
  return OkStatus();
}

// Before Stage, or when the output is "-", this is the standard output; afterwards it is the
// staged file, which this object owns.
Console& OutputTarget::FileOutput(Console& standardOutput) {
  if (stagedFile_) return *stagedFile_;
  return standardOutput;
}

Status OutputTarget::CommitFile(bool force) {
  if (IsStandardOutput(path_, directory_)) return OkStatus();
  if (StopSignalsHeld::StopAsked()) return Refused("interrupted");
  // Checked again just before the commit, because a file may have appeared at the path while the
  // export was being written.
  if (Status refused = Check(force); !refused) return refused;
  return stagedFile_->Commit();
}

}  // namespace kolt
