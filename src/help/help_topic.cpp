// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "kolt/help_topic.h"

namespace kolt::help {

std::string Topic::Text() const {
  std::string text;
  for (const Paragraph& paragraph : Paragraphs) text += paragraph.Text;
  return text;
}

}  // namespace kolt::help
