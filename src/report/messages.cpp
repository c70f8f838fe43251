#include "report/messages.h"

namespace kolt {

std::string ComposeMessage(std::string_view prefix, std::string_view location,
                           std::int16_t sourceLineCount, std::string_view text) {
  // Texts are joined as short strings, so a text keeps its first 255 bytes.
  std::string_view shortText = text.substr(0, ShortString::kCapacity);
  std::string line;
  line.reserve(prefix.size() + location.size() + shortText.size() + 16);
  line.append(prefix).append(": ").append(location);
  if (sourceLineCount > 0) {
    line.append("(").append(std::to_string(sourceLineCount)).append("): ");
    line.append(shortText).append("\r\n");
  } else {
    line.append(" ").append(shortText);
  }
  return line;
}

void Messages::PrintMessage(std::string_view prefix, std::string_view text) {
  std::int16_t count = lineCount_ != nullptr ? *lineCount_ : 0;
  console_.Write(ComposeMessage(prefix, location_, count, text));
}

void Messages::ReportError(std::string_view text) {
  PrintMessage("Error", text);
  exitCode_ = 1;
  throw FatalExit{1};
}

void Messages::ReportWarning(std::string_view text) {
  PrintMessage("Warning", text);
}

}  // namespace kolt
