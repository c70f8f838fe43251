// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "dump/dump_json.h"

#include <string_view>

#include "common/json_writer.h"
#include "dump/dump_terms.h"
#include "helpformat/topic_text.h"

namespace kolt {
namespace {

// Builds the JSON dump piece by piece in a single JsonWriter. Head opens the document and its
// topics array, each Topic appends one element, and Tail closes both, so the calls must come in
// that order, with Head and Tail once each. Finished text leaves the writer when it reaches
// kPieceSize, or at once through Flush or Tail. RenderDamageJson and RenderErrorJson use a writer
// of their own and return a complete small document in place of the dump.
std::string_view TargetName(CrossRefTarget target) {
  switch (target) {
    case CrossRefTarget::kTopic:
      return "topic";
    case CrossRefTarget::kPlaceholder:
      return "unresolved";
    case CrossRefTarget::kNotInIndex:
      return "not in index";
    case CrossRefTarget::kNoRecord:
      break;
  }
  return "no record";
}

// Records are counted from 0 inside and from 1 in the document, so record 0 is written as 1, and
// null cannot be mistaken for the first record.
void WriteRecordNumber(JsonWriter& json, const std::optional<std::size_t>& record) {
  if (record) {
    json.Number(static_cast<std::int64_t>(*record + 1));
  } else {
    json.Null();
  }
}

// A text as its JSON string and, where that cannot give the bytes back (they
// are not UTF-8), the bytes in hexadecimal as `hexKey` ("<key>Hex") beside it.
void WriteText(JsonWriter& json, JsonKey key, JsonKey hexKey, std::string_view bytes) {
  json.Key(key);
  // The string is written in either case; the result only tells whether the hexadecimal member has
  // to follow. Scripts can therefore rely on the plain key being there.
  if (json.String(bytes)) return;
  json.Key(hexKey);
  json.HexString(bytes);
}

void WriteSlots(JsonWriter& json, const HelpFileSurvey& survey) {
  json.Key("slots");
  json.BeginArray();
  for (const SurveyedSlot& slot : survey.Slots) {
    json.BeginObject(JsonWriter::kInline);
    json.Key("contextNumber");
    json.Number(slot.ContextNumber);
    json.Key("hex");
    json.String(HexContextNumber(slot.ContextNumber));
    json.Key("position");
    json.Number(slot.Position);
    json.Key("record");
    WriteRecordNumber(json, slot.Record);
    json.EndObject();
  }
  json.EndArray();
}

void WriteParagraphs(JsonWriter& json, const TopicView& topic) {
  json.Key("paragraphs");
  json.BeginArray();
  for (const ParagraphView& paragraph : topic.Paragraphs) {
    json.BeginObject(JsonWriter::kInline);
    json.Key("wrapped");
    json.Bool(paragraph.IsWrapped);
    json.Key("size");
    // Counts stored bytes, not characters of the JSON string: a character of two UTF-8 bytes adds
    // 2.
    json.Number(static_cast<std::int64_t>(paragraph.Text.size()));
    WriteText(json, "text", "textHex", paragraph.Text);
    json.EndObject();
  }
  json.EndArray();
}

void WriteCrossRef(JsonWriter& json, const HelpFileSurvey& survey, std::size_t number,
                   const CrossRefEntry& entry, std::string_view text) {
  json.BeginObject(JsonWriter::kInline);
  json.Key("number");
  json.Number(static_cast<std::int64_t>(number));
  json.Key("value");
  json.Number(entry.RefValue);
  json.Key("offset");
  json.Number(entry.Offset);
  json.Key("length");
  json.Number(entry.Length);
  // A missing range and one that is not Whole are treated alike and give null, so a partly shown
  // text is never passed off as the full one. substr takes a length, hence the subtraction: Begin
  // 4 and End 9 give 5 bytes.
  if (auto range = ShownRangeOf(entry, text.size()); range && range->Whole) {
    WriteText(json, "shown", "shownHex", text.substr(range->Begin, range->End - range->Begin));
  } else {
    json.Key("shown");
    json.Null();
  }
  CrossRefTarget target = survey.TargetOf(entry.RefValue);
  json.Key("target");
  json.String(TargetName(target));
  json.Key("record");
  const SurveyedSlot* slot = survey.FindSlot(entry.RefValue);
  // The slot is read only for kTopic. A value that is not in the index has no slot to read, so the
  // target must be tested first.
  WriteRecordNumber(json, target == CrossRefTarget::kTopic ? slot->Record : std::nullopt);
  json.EndObject();
}

void WriteCrossRefs(JsonWriter& json, const HelpFileSurvey& survey, const TopicView& topic) {
  json.Key("crossReferences");
  json.BeginArray();
  for (std::size_t i = 0; i < topic.CrossRefs.size(); ++i) {
    // Cross-references are numbered from 1, as in the text dump, so that both outputs name the
    // same one by the same number.
    WriteCrossRef(json, survey, i + 1, topic.CrossRefs[i], topic.Text);
  }
  json.EndArray();
}

void WriteTopic(JsonWriter& json, const HelpFileSurvey& survey, const SurveyedTopic& surveyed) {
  json.BeginObject();
  json.Key("record");
  json.Number(static_cast<std::int64_t>(surveyed.Record + 1));
  json.Key("position");
  json.Number(surveyed.Position);
  json.Key("size");
  // End lies one past the record's last byte: position 52 and end 100 give a size of 48.
  json.Number(surveyed.End - surveyed.Position);
  json.Key("contextNumbers");
  json.BeginArray(JsonWriter::kInline);
  for (std::uint16_t number : surveyed.ContextNumbers) json.Number(number);
  json.EndArray();
  WriteParagraphs(json, surveyed.Topic);
  WriteCrossRefs(json, survey, surveyed.Topic);
  json.EndObject();
}

void WriteDamage(JsonWriter& json, const HelpFileSurvey& survey) {
  json.Key("damage");
  // The key is written even without damage, so a script can test for null instead of for a missing
  // member.
  if (!survey.Damage) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::kInline);
  json.Key("position");
  // WalkEnd is the position at which the walk of the records stopped, not the end of the file.
  json.Number(survey.WalkEnd);
  json.Key("text");
  json.String(survey.Damage->Message);
  json.EndObject();
}

}  // namespace

void JsonDump::WriteOutPiece(Console& out) {
  // Tested only between whole topics, so a piece may be much larger than the limit: 65535 bytes
  // wait, and a topic of 10000 more makes one piece of 75535.
  if (json_.WrittenSize() < kPieceSize) return;
  out.Write(json_.Written());
  json_.ClearWritten();
}

// Hands on the waiting text whatever its size and closes nothing: after it the document is still
// open, which suits a run that is about to fail.
void JsonDump::Flush(Console& out) {
  out.Write(json_.Written());
  json_.ClearWritten();
}

// Leaves the outer object and the topics array open on return; Tail closes them.
void JsonDump::Head(const HelpFileSurvey& survey, Console& out) {
  json_.BeginObject();
  json_.Key("fileSize");
  json_.Number(survey.FileSize);
  json_.Key("sizeField");
  json_.Number(survey.StoredSize);
  json_.Key("indexPosition");
  json_.Number(survey.IndexPosition);
  json_.Key("indexCapacity");
  json_.Number(survey.IndexCapacity);
  WriteSlots(json_, survey);
  json_.Key("topics");
  json_.BeginArray();
  WriteOutPiece(out);
}

void JsonDump::Topic(const HelpFileSurvey& survey, const SurveyedTopic& topic, Console& out) {
  WriteTopic(json_, survey, topic);
  WriteOutPiece(out);
}

// The array must be closed before the damage is written, because that is a member of the outer
// object. What is left goes out without regard to kPieceSize.
void JsonDump::Tail(const HelpFileSurvey& survey, Console& out) {
  json_.EndArray();
  WriteDamage(json_, survey);
  json_.EndObject();
  out.Write(json_.Take());
}

std::string RenderDamageJson(const std::string& text) {
  JsonWriter json;
  json.BeginObject();
  json.Key("damage");
  json.BeginObject(JsonWriter::kInline);
  json.Key("position");
  // Null because damage to the header or index ends the run before any walk of the records could
  // give a position.
  json.Null();
  json.Key("text");
  json.String(text);
  json.EndObject();
  json.EndObject();
  return json.Take();
}

// Both members are present in either case, so a reader of the document need not check which kind
// of failure it was.
std::string RenderErrorJson(std::optional<std::string_view> file, std::string_view text) {
  JsonWriter json;
  json.BeginObject();
  json.Key("error");
  json.BeginObject(JsonWriter::kInline);
  json.Key("file");
  if (file) {
    json.String(*file);
  } else {
    json.Null();
  }
  json.Key("text");
  json.String(text);
  json.EndObject();
  json.EndObject();
  return json.Take();
}

}  // namespace kolt
