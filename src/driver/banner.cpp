// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "driver/banner.h"

namespace kolt {

// Fixed console texts, held as views of string literals that last for the whole run; the header's
// extern declarations give these const objects external linkage.
const std::string_view kBanner =
    "Help Compiler  Version 1a  Compiles help source text into indexed help files\r\n"
    "                 for the help viewer of a text-mode application\r\n";

const std::string_view kSyntaxMessage =
    "\r\n"
    "  Syntax:  KOLT <Help text>[.TXT] [<Help file>[.HLP] ]\r\n"
    "\r\n"
    "           Help text = Help file source\r\n"
    "           Help file = Compiled help file\r\n";

}  // namespace kolt
