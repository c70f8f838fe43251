// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "kolt/help_topic.h"

#include "helpformat/help_file_format.h"

namespace kolt::help {

// The public header stands alone, so it names the placeholder itself; it is
// the one the format stores.
static_assert(kUnresolvedTarget == kUndefinedRefValue);

std::string Topic::Text() const {
  std::string text;
  for (const Paragraph& paragraph : Paragraphs) text += paragraph.Text;
  return text;
}

}  // namespace kolt::help
