// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/source_encoding.h"

#include <cstdio>
#include <string>
#include <variant>

#include "common/short_string.h"

namespace kolt {
namespace {

// Carries text between the source's own encoding and the UTF-8 of PO files, changing the strings
// in place. DecodeParagraphs takes paragraphs read from the source to UTF-8; EncodeCatalog takes a
// catalog's entries the other way and gives a finding for each translation that does not fit. Both
// return at once for a UTF-8 source, which is the condition Decode relies on.
void Decode(std::string& text, InputEncoding encoding) {
  // Only UTF-8 is refused, and the source's encoding is never UTF-8 here.
  text = DecodeInput(text, encoding, "").Value();
}

// Whether the text could be put in the encoding; it is changed only then.
std::variant<std::monostate, UnencodableCharacter> Encode(std::string& text,
                                                          InputEncoding encoding) {
  auto encoded = EncodeText(text, encoding);
  if (auto* missing = std::get_if<UnencodableCharacter>(&encoded)) return *missing;
  text = std::get<0>(std::move(encoded));
  return std::monostate{};
}

std::string CodePoint(char32_t character) {
  // Wide enough for any 32-bit value: "U+", at most eight digits and the final zero. The euro sign
  // gives U+20AC.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace

void DecodeParagraphs(SourceParagraphs& paragraphs, InputEncoding encoding) {
  if (encoding == InputEncoding::kUtf8) return;
  for (SourceParagraph& paragraph : paragraphs.Paragraphs) {
    Decode(paragraph.Context, encoding);
    Decode(paragraph.Text, encoding);
    for (std::string& comment : paragraph.Comments) Decode(comment, encoding);
  }
}

std::vector<TranslationFinding> EncodeCatalog(PoCatalog& catalog, InputEncoding encoding) {
  std::vector<TranslationFinding> findings;
  if (encoding == InputEncoding::kUtf8) return findings;
  for (PoEntry& entry : catalog.Entries) {
    if (entry.IsHeader()) continue;
    // A failure in the context or the original gives no finding: Encode leaves that text as its
    // UTF-8 bytes.
    Encode(entry.Context, encoding);
    Encode(entry.Id, encoding);
    auto missing = Encode(entry.Translation, encoding);
    if (const auto* character = std::get_if<UnencodableCharacter>(&missing)) {
      // U+FFFD is told as malformed bytes; any other character is named by its code point.
      std::string what = character->Character == U'\uFFFD'
                             ? std::string("bytes that are not UTF-8")
                             : JoinString({"the character ", CodePoint(character->Character)});
      findings.push_back(
          {"unencodable", true, entry.TranslationLine,
           JoinString({"the translation has ", what, " at byte ",
                       std::to_string(character->Offset + 1), ", which ",
                       InputEncodingTitle(encoding), ", the source's encoding, cannot hold"})});
      // Encode left the UTF-8 text standing, which must not get among the source's bytes. An empty
      // translation is how PO marks an entry as untranslated.
      entry.Translation.clear();
    }
  }
  return findings;
}

}  // namespace kolt
