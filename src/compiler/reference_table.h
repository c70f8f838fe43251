// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_REFERENCE_TABLE_H_
#define KOLT_COMPILER_REFERENCE_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpformat/help_file_format.h"
#include "report/messages.h"
#include "stream/object_stream.h"

namespace kolt {

// Orders names as the table does: ASCII letters folded to capitals, then
// byte by byte as unsigned bytes, a prefix before the longer name. Bytes
// above 127 are not folded. Returns -1, 0 or +1.
int CompareReferenceNames(std::string_view a, std::string_view b);
// A hash of the name that is the same in any letter case, and whether two
// names are one in that sense, as the table looks names up.
std::uint32_t FoldedHash(std::string_view name);
bool FoldedEqual(std::string_view a, std::string_view b);

// For hash containers keyed by names as the table compares them; looked up
// by any string_view, without a folded copy.
struct FoldedNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return FoldedHash(name); }
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return FoldedEqual(a, b); }
};

// One topic name seen so far, from a header or only from a cross-reference.
struct ReferenceEntry {
  std::string Name;  // as first given to the table
  bool Resolved = false;
  std::uint16_t Value = 0;  // the context number, once resolved
  // File positions of placeholders still waiting for the number, oldest
  // first (they are patched most recent first).
  std::vector<std::int32_t> PatchSites;
};

// The bridge between cross-references and the topics they name, across the
// single pass: a reference to a name not yet defined is written as FF FF and
// its position remembered; defining the name patches every such place.
class ReferenceTable {
 public:
  // Writes exactly 2 bytes at the stream's position: the name's context
  // number, or the placeholder with a fix-up for later.
  void RecordReference(std::string_view name, ObjectStream& stream);
  // Defines the name, patching its placeholders in place and returning the
  // stream to where it was. A second definition is fatal.
  void ResolveReference(std::string_view name, std::uint16_t value, ObjectStream& stream,
                        Messages& messages);
  // Defines the name and hands back the places of the placeholders that
  // waited for it, still to be patched. A second definition is fatal.
  std::vector<std::int32_t> DefineReference(std::string_view name, std::uint16_t value,
                                            Messages& messages);
  // Warns, in table order, about every name referenced and never defined.
  void WarnUndefinedReferences(Messages& messages) const;

  // The entry stays where it is until the next name is added.
  ReferenceEntry& FindOrAddReference(std::string_view name);
  // The entries in table order, for tests and tools.
  std::vector<const ReferenceEntry*> Entries() const;

 private:
  // The entries, or only those not resolved, in table order.
  std::vector<const ReferenceEntry*> InTableOrder(bool unresolvedOnly) const;
  void Grow();

  // An open-addressing table over the entries, looked up whatever the
  // letter case without building a folded copy: a lookup per
  // cross-reference is the hot path, and a source may hold some 16,000
  // names. A slot holds an entry's index plus one (0: empty) and its hash,
  // so that most probes that miss compare no name. The table's order is
  // only needed at the end, and is taken then.
  struct Slot {
    std::uint32_t Entry = 0;
    std::uint32_t Hash = 0;
  };
  std::vector<ReferenceEntry> entries_;
  std::vector<Slot> slots_;
};

// Overwrites each placeholder with the value, most recent first, and seeks
// back to where the stream was (which writes out what the stream holds).
void ApplyPatches(const std::vector<std::int32_t>& patchSites, std::uint16_t value,
                  ObjectStream& stream);

}  // namespace kolt

#endif  // KOLT_COMPILER_REFERENCE_TABLE_H_
