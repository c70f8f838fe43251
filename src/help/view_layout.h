// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELP_VIEW_LAYOUT_H_
#define KOLT_HELP_VIEW_LAYOUT_H_

#include "helpformat/topic_view.h"
#include "kolt/help_layout.h"

namespace kolt::help {

// LayOut for a topic as the help file layer views it, which the C interface
// holds.
TopicLayout LayOutView(const kolt::TopicView& topic, int width);

}  // namespace kolt::help

#endif  // KOLT_HELP_VIEW_LAYOUT_H_
