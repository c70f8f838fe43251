// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_VIEWER_START_H_
#define KOLT_VIEWER_VIEWER_START_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "viewer/help_document.h"

namespace kolt {

inline constexpr std::string_view kViewerName = "kolt-view";
inline constexpr std::string_view kViewerUsage = "usage: kolt-view FILE [CONTEXT]";

// What the viewer's command line asks for.
struct ViewerArguments {
  std::string HelpFile;
  std::optional<std::uint16_t> StartContext;  // none: the file's first topic record
};

// The arguments after the program name: a help file and optionally a
// context number in decimal. A wrong command line gives kUsage with the
// one-line text to show for it (kViewerUsage for a wrong count).
Result<ViewerArguments> ParseViewerArguments(std::span<const std::string_view> arguments);

// The topic to open first: the one the context number names, else the
// file's first topic record. Gives kNoSuchTopic with the text to show when
// there is none.
Result<std::size_t> ChooseStartTopic(const HelpDocument& document,
                                     std::optional<std::uint16_t> context);

// A line for standard error: the program's name, the file and the text.
std::string ViewerErrorLine(std::string_view file, std::string_view text);

}  // namespace kolt

#endif  // KOLT_VIEWER_VIEWER_START_H_
