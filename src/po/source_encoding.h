// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_SOURCE_ENCODING_H_
#define KOLT_PO_SOURCE_ENCODING_H_

#include <vector>

#include "common/input_encoding.h"
#include "po/po_catalog.h"
#include "po/po_translation.h"
#include "po/source_paragraphs.h"

namespace kolt {

// PO files are UTF-8 whatever the source's encoding: the template's texts
// are the source's converted, and the translations go back into the
// source's bytes in its own encoding, so that the translated help file
// reads as the original does.

// The paragraphs' texts, topic names and comments as UTF-8.
void DecodeParagraphs(SourceParagraphs& paragraphs, InputEncoding encoding);

// The catalogue's contexts, originals and translations in the source's
// encoding, so that they compare with the source's bytes. A translation
// with a character that the encoding has no byte for is a finding at its
// line, and is left out; a context or original with one matches nothing.
std::vector<TranslationFinding> EncodeCatalog(PoCatalog& catalog, InputEncoding encoding);

}  // namespace kolt

#endif  // KOLT_PO_SOURCE_ENCODING_H_
