// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "kolt/help_topic.h"

#include "helpformat/help_file_format.h"
#include "kolt/help.h"

namespace kolt::help {

// The public headers, C++ and C, stand alone, so each names the placeholder
// itself; it is the one the format stores.
static_assert(kUnresolvedTarget == kUndefinedRefValue);
static_assert(KOLT_HELP_UNRESOLVED_TARGET == kUndefinedRefValue);

std::string Topic::Text() const {
  std::string text;
  for (const Paragraph& paragraph : Paragraphs) text += paragraph.Text;
  return text;
}

}  // namespace kolt::help
