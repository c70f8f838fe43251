// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The PO reader on arbitrary bytes, and what it reads held against a small
// source: a catalogue that the review finds nothing wrong with gives a
// translated source that kolt compiles, with the same topics and every
// paragraph in its place.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "po/po_catalog.h"
#include "po/po_translation.h"
#include "po/source_paragraphs.h"

namespace kolt::fuzzing {
namespace {

constexpr std::string_view kSource =
    ".topic Intro=1, Start\r\n"
    "Welcome to {the index:Index}. A wrapped paragraph\r\n"
    "of two lines.\r\n"
    "\r\n"
    "  An unwrapped line\r\n"
    "  and another {{ one\r\n"
    ".topic Index\r\n"
    "Back to {Intro}.\r\n";

const SourceParagraphs& Paragraphs() {
  static const SourceParagraphs paragraphs = ReadSourceParagraphs(kSource, "fuzz.txt").Value();
  return paragraphs;
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolt;
  using namespace kolt::fuzzing;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Result<PoCatalog> catalog = ReadPoCatalog(text, "fuzz.po");
  if (!catalog) {
    Require(catalog.Error().Message.starts_with("fuzz.po:"), "a syntax error names its place");
    return 0;
  }
  for (const PoEntry& entry : catalog.Value().Entries) {
    std::string back;
    std::size_t at = 0;
    Require(UnescapePoString(EscapePoString(entry.Id), back, at) && back == entry.Id,
            "escaping gives back the text");
  }
  const SourceParagraphs& paragraphs = Paragraphs();
  TranslationReview review = ReviewTranslations(paragraphs, catalog.Value());
  Require(review.Counts.Total() == 3, "every message of the source is counted once");
  if (review.HasErrors()) return 0;
  std::string translated = TranslateSource(kSource, paragraphs, review);
  Result<SourceParagraphs> again = ReadSourceParagraphs(translated, "fuzz.de.txt");
  Require(again.Ok(), "a translation without findings compiles");
  Require(again.Value().TopicCount == paragraphs.TopicCount, "the topics stay");
  Require(again.Value().Paragraphs.size() == paragraphs.Paragraphs.size(),
          "every paragraph stays a paragraph");
  for (std::size_t i = 0; i < paragraphs.Paragraphs.size(); ++i) {
    Require(again.Value().Paragraphs[i].Wrapped == paragraphs.Paragraphs[i].Wrapped,
            "a paragraph keeps its kind");
  }
  return 0;
}
