// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/checked_source.h"

#include <optional>
#include <string>

namespace kolt {
namespace {

// Makes the whole source with the names as they are, writing it nowhere.
std::optional<help::Error> MakeUnwritten(SourceRenderer& renderer) {
  std::string piece;
  for (;;) {
    piece.clear();
    help::ReadResult<bool> more = renderer.Next(piece);
    if (!more) return more.Error();
    if (!more.Value()) return std::nullopt;
  }
}

// Makes sources written nowhere until the names no longer change, and
// begins the source again with them.
std::optional<help::Error> SettleNames(SourceRenderer& renderer, int& round) {
  do {
    if (std::optional<help::Error> failed = MakeUnwritten(renderer)) return failed;
  } while (renderer.Rename(round++));
  renderer.Restart();
  return std::nullopt;
}

}  // namespace

help::ReadResult<std::vector<SourceProblem>> WriteCheckedSource(SourceRenderer& renderer,
                                                                const SourceOutput& output,
                                                                HelpFileBytes& original) {
  int round = 1;
  // Without a way back, the names are settled before a byte goes out.
  bool settled = !output.Restart;
  if (settled) {
    if (std::optional<help::Error> failed = SettleNames(renderer, round)) return *failed;
  }
  for (;;) {
    std::optional<help::Error> failed;
    SourcePieces pieces = [&](std::string& into) {
      if (failed) return false;
      std::size_t from = into.size();
      help::ReadResult<bool> more = renderer.Next(into);
      if (!more) {
        failed = more.Error();
        return false;
      }
      output.Out.Write(std::string_view(into).substr(from));
      return more.Value();
    };
    Status same = CheckCompiledSource(pieces, original);
    // kolt may stop reading early, when it refuses the source: the rest is
    // written all the same.
    std::string rest;
    while (!failed && pieces(rest)) rest.clear();
    if (failed) return *failed;
    if (same.Code != StatusCode::kOk && same.Code != StatusCode::kRejected) {
      return help::Error{help::ErrorKind::kCannotRead, same.Message, same.SystemError};
    }
    if (settled || !renderer.Rename(round++)) {
      std::vector<SourceProblem> problems = renderer.Problems();
      if (problems.empty() && !same) problems.push_back({std::nullopt, same.Message});
      return problems;
    }
    output.Restart();
    if (std::optional<help::Error> unsettled = SettleNames(renderer, round)) return *unsettled;
    settled = true;
  }
}

}  // namespace kolt
