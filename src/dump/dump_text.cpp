// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "dump/dump_text.h"

#include <string_view>

#include "dump/dump_terms.h"
#include "dump/marked_text.h"
#include "helpformat/topic_text.h"

namespace kolt {
namespace {

// Renders the readable dump as strings and writes nothing itself. The three Render functions at
// the end append their parts to one string each and keep no state between calls, taking what they
// need from the survey and the topic. For a slot, a known record comes first; without one,
// WalkedTo tells a position that was reached and holds no record from one that the walk never got
// to.
std::string SlotTarget(const HelpFileSurvey& survey, const SurveyedSlot& slot) {
  if (slot.Record) return "topic record " + std::to_string(*slot.Record + 1);
  return survey.WalkedTo(slot.Position) ? "not a topic record" : "beyond the damage";
}

void AppendHeader(std::string& out, const HelpFileSurvey& survey) {
  out += "help file: " + std::to_string(survey.FileSize) + " bytes, " + DescribeSizeField(survey) +
         ", index at " + std::to_string(survey.IndexPosition) + "\n";
}

void AppendIndex(std::string& out, const HelpFileSurvey& survey) {
  out += "\nindex: " + std::to_string(survey.Slots.size()) + " of " +
         std::to_string(survey.IndexCapacity) + " slots in use\n";
  for (std::size_t i = 0; i < survey.Slots.size(); ++i) {
    // Slots holds the used slots only, so the numbers run from 1 without gaps, and the capacity
    // appears only in the line above.
    const SurveyedSlot& slot = survey.Slots[i];
    out += "  " + DescribeSlot(slot, i + 1) + ": " + SlotTarget(survey, slot) + "\n";
  }
}

std::string DescribeContextNumbers(const std::vector<std::uint16_t>& numbers) {
  // A record that no context number leads to is still listed, with this phrase in place of an
  // empty list.
  if (numbers.empty()) return "no context number";
  std::string text = numbers.size() == 1 ? "context " : "contexts ";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += ", ";
    text += DescribeContextNumber(numbers[i]);
  }
  return text;
}

// Each line of the rendered text after the bar; a text that ends with a line
// end has no further, empty line.
void AppendTextLines(std::string& out, std::string_view rendered) {
  while (!rendered.empty()) {
    std::size_t end = rendered.find('\n');
    std::string_view line = rendered.substr(0, end);
    // An empty line gets the bar without the space after it, so no line ends in a blank that the
    // text did not have. For "a\n\nb" the lines are "    | a", "    |" and "    | b".
    out += line.empty() ? "    |\n" : "    | " + std::string(line) + "\n";
    // Without a further line end the rest becomes empty and the loop stops. With one, the rest
    // starts just after it, so "a\n" leaves nothing and ends after a single line.
    rendered = end == std::string_view::npos ? std::string_view() : rendered.substr(end + 1);
  }
}

void AppendParagraphs(std::string& out, const HelpFileSurvey& survey, const TopicView& topic) {
  // Rendered for the whole topic at once; the result is matched to the paragraphs by index, so it
  // must hold one string for each at most, in the same order.
  std::vector<std::string> rendered = RenderMarkedParagraphs(survey, topic);
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const ParagraphView& paragraph = topic.Paragraphs[i];
    out += "  paragraph " + std::to_string(i + 1) + ": " +
           (paragraph.IsWrapped ? "wrapped, " : "unwrapped, ") +
           std::to_string(paragraph.Text.size()) + " bytes\n";
    AppendTextLines(out, rendered[i]);
  }
}

void AppendCrossRefs(std::string& out, const HelpFileSurvey& survey, const TopicView& topic) {
  std::size_t textLength = topic.Text.size();
  std::span<const CrossRefEntry> entries = topic.CrossRefs;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CrossRefEntry& entry = entries[i];
    out += "  cross-reference " + std::to_string(i + 1) + ": offset " +
           std::to_string(entry.Offset) + ", length " + std::to_string(entry.Length) + ", ";
    // Added in front of the target, not in its place: where the reference leads is worth showing
    // even if its shown text lies outside.
    if (!LiesInsideText(entry, textLength)) out += "outside the text, ";
    out += DescribeTarget(survey, entry.RefValue) + "\n";
  }
}

}  // namespace

std::string RenderDumpHead(const HelpFileSurvey& survey) {
  std::string out;
  AppendHeader(out, survey);
  AppendIndex(out, survey);
  return out;
}

std::string RenderDumpTopic(const HelpFileSurvey& survey, const SurveyedTopic& surveyed) {
  std::string out;
  // Each topic starts with its own blank line, so the pieces can be written one after another with
  // no separator between them.
  out.append("\n").append(DescribeRecord(surveyed.Record, surveyed.Position)).append(", ");
  out.append(std::to_string(surveyed.End - surveyed.Position)).append(" bytes, ");
  out.append(DescribeContextNumbers(surveyed.ContextNumbers)).append("\n");
  AppendParagraphs(out, survey, surveyed.Topic);
  AppendCrossRefs(out, survey, surveyed.Topic);
  return out;
}

std::string RenderDumpTail(const HelpFileSurvey& survey) {
  // Without damage the tail is an empty string. The test also guards DescribeDamage, which reads
  // the damage without checking for it.
  return survey.Damage ? "\ndamage: " + DescribeDamage(survey) + "\n" : std::string();
}

}  // namespace kolt
