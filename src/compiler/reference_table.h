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
  static constexpr std::uint32_t kNoPatchSite = 0xFFFFFFFF;

  std::string Name;  // as first given to the table
  // Its first and last eight bytes as the table compares them.
  std::uint64_t FoldedPrefix = 0;
  std::uint64_t FoldedSuffix = 0;
  bool Resolved = false;
  std::uint16_t Value = 0;  // the context number, once resolved
  // The most recent of the placeholders still waiting for the number, in the
  // table's list of fix-ups; each leads to the next older one.
  std::uint32_t NewestPatchSite = kNoPatchSite;

  bool HasPatchSites() const { return NewestPatchSite != kNoPatchSite; }
};

// The bridge between cross-references and the topics they name, across the
// single pass: a reference to a name not yet defined is written as FF FF and
// its position remembered; defining the name patches every such place.
class ReferenceTable {
 public:
  // Writes exactly 2 bytes at the stream's position: the name's context
  // number, or the placeholder with a fix-up for later.
  void RecordReference(std::string_view name, ObjectStream& stream);
  // Defines the name, patching its placeholders in place, most recent first,
  // and returning the stream to where it was. A second definition is fatal.
  void ResolveReference(std::string_view name, std::uint16_t value, ObjectStream& stream,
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
  struct FoldedKey {
    std::uint64_t Prefix;
    std::uint64_t Suffix;  // 0 for a name of up to eight bytes
    std::uint32_t Hash;
  };
  static FoldedKey KeyOf(std::string_view name);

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

  // Every entry's fix-ups in one pool, each a file position and the index
  // of the next older one of its name: a forward reference costs no
  // allocation of its own, and the places of a name once patched serve
  // later names (through the chain of free ones).
  struct PatchSite {
    std::int32_t Position;
    std::uint32_t Next;
  };
  std::vector<PatchSite> patchSites_;
  std::uint32_t freePatchSite_ = ReferenceEntry::kNoPatchSite;
  // The positions of the name being defined, most recent first.
  std::vector<std::int32_t> patching_;
};

}  // namespace kolt

#endif  // KOLT_COMPILER_REFERENCE_TABLE_H_
