// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_scan.h"

#include <algorithm>

#include "check/byte_scan.h"
#include "check/check_directives.h"
#include "common/text_encoding.h"

namespace kolt::check {
namespace {

// Goes through a source once and records line starts, odd line ends, the first TAB and NUL of each
// line, lines that may hold a directive, and the first UTF-8 and non-UTF-8 bytes. Bytes can arrive
// early through Feed, in order, and Finish reads the rest from the window; both hand pieces to
// Scan. Each piece comes with up to three bytes of lookahead, and resume_ carries over how far a
// stop reached beyond it, so nothing is counted twice.
std::int32_t Offset(std::size_t value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace

namespace {

// Whether the line at `at` of bytes may hold a directive.
bool MayHoldDirective(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size() || bytes[at] != ';') return false;
  std::size_t word = at + 1;
  while (word < bytes.size() && bytes[word] == ' ') ++word;
  std::string_view seen = bytes.substr(word, kDirectivePrefix.size());
  // The prefix is tested against the text, not the reverse, so text cut short by the end of the
  // view still passes. The answer is a "maybe": a ";" as the last visible byte counts.
  return kDirectivePrefix.starts_with(seen);
}

}  // namespace

void SourceScanner::LineStartsAt(std::string_view bytes, std::size_t base, std::size_t start) {
  // Taken before the push, so it is the index from 0 of the line being added.
  auto line = Offset(scanned_.LineStarts.size());
  scanned_.LineStarts.push_back(Offset(start));
  if (MayHoldDirective(bytes, start - base)) scanned_.DirectiveLines.push_back(line);
}

std::size_t SourceScanner::Take(std::string_view bytes, std::size_t base, std::size_t at) {
  auto byte = static_cast<unsigned char>(bytes[at]);
  switch (byte) {
    case '\r': {
      ++scanned_.CarriageReturns;
      sawCarriageReturn_ = true;
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
        ++scanned_.LineFeeds;
        LineStartsAt(bytes, base, base + at + 2);
        return at + 2;
      }
      // Only noted when a byte follows, since that is the byte kolt drops. A CR at the very end
      // still starts a line.
      if (at + 1 < bytes.size()) scanned_.AfterLoneCarriageReturns.push_back(Offset(base + at + 1));
      LineStartsAt(bytes, base, base + at + 1);
      return at + 1;
    }
    case '\n':
      ++scanned_.LineFeeds;
      // Until a CR is seen a count is enough, which spares a source with bare line feeds a second
      // list as long as its line starts.
      if (sawCarriageReturn_) {
        scanned_.AfterLoneLineFeeds.push_back(Offset(base + at + 1));
      } else {
        ++scanned_.LinesBeforeFirstCr;
      }
      LineStartsAt(bytes, base, base + at + 1);
      return at + 1;
    case '\t':
    case '\0': {
      auto line = Offset(scanned_.LineStarts.size());
      std::int32_t& last = byte == '\t' ? lastTabLine_ : lastNulLine_;
      // The number of lines begun so far tells lines apart, so a second TAB on the same line is
      // passed over; NULs have a memory of their own.
      if (line != last) {
        last = line;
        scanned_.TabsAndNuls.push_back({Offset(base + at), byte == '\0'});
      }
      return at + 1;
    }
    default:
      break;
  }
  // The other control bytes the stops take in are plain text here.
  if (byte < 0x80) return at + 1;
  std::size_t length = Utf8SequenceLength(bytes.substr(at, 4));
  if (length == 0) {
    if (!scanned_.FirstOther) scanned_.FirstOther = Offset(base + at);
    return at + 1;
  }
  if (!scanned_.FirstUtf8) scanned_.FirstUtf8 = Offset(base + at);
  return at + length;
}

void SourceScanner::Scan(std::string_view bytes, std::size_t base, std::size_t piece) {
  if (base == 0 && piece > 0 && MayHoldDirective(bytes, 0)) scanned_.DirectiveLines.push_back(0);
  // The piece before may have ended inside a CR LF or a character, whose remaining bytes are
  // skipped here.
  std::size_t at = resume_ > base ? resume_ - base : 0;
  std::size_t after = at;
  std::size_t pairs = 0;  // CR LF line ends, the most common stop by far
  while (at < piece) {
    std::uint32_t stops = ScanStops32(bytes, at);
    std::size_t next = at + 32;
    while (stops != 0) {
      std::size_t stop = at + static_cast<std::size_t>(__builtin_ctz(stops));
      if (stop >= piece) {
        next = piece;
        break;
      }
      // The same result as Take gives for CR LF, with the counts gathered in `pairs` and added
      // after the loop.
      if (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') {
        ++pairs;
        sawCarriageReturn_ = true;
        after = stop + 2;
        auto line = Offset(scanned_.LineStarts.size());
        scanned_.LineStarts.push_back(Offset(base + after));
        if (after < bytes.size() && bytes[after] == ';' && MayHoldDirective(bytes, after)) {
          scanned_.DirectiveLines.push_back(line);
        }
      } else {
        after = Take(bytes, base, stop);
      }
      // Leaving here also keeps the shift below under 32, beyond which it is undefined.
      if (after >= at + 32) {
        next = after;
        break;
      }
      // Clears the stops already consumed. With at 64 and CR LF at 70 and 71, after is 72 and the
      // low 8 bits go, so the LF is not met again.
      stops &= ~std::uint32_t{0} << (after - at);
    }
    at = next;
  }
  if (pairs != 0) {
    scanned_.CarriageReturns += pairs;
    scanned_.LineFeeds += pairs;
  }
  resume_ = base + std::max(after, piece);
}

void SourceScanner::Feed(std::size_t offset, std::string_view bytes) {
  // What a piece's last stop may need of the bytes after it.
  constexpr std::size_t kAhead = 3;
  if (detached_) return;
  std::size_t received = heldBase_ + held_.size();
  // A gap ends feeding for good; what was scanned stays, and Finish goes on from heldBase_.
  if (offset > received) {
    detached_ = true;
    return;
  }
  // Bytes received before are dropped, so overlapping pieces do no harm.
  bytes.remove_prefix(std::min(bytes.size(), received - offset));
  offset = received;
  if (bytes.size() <= kAhead) {
    held_.append(bytes);
    // With "abc" held and "de" arriving, two bytes are scanned and "cde" is held.
    if (held_.size() > kAhead) {
      std::size_t piece = held_.size() - kAhead;
      Scan(held_, heldBase_, piece);
      held_.erase(0, piece);
      heldBase_ += piece;
    }
    return;
  }
  if (!held_.empty()) {
    std::string joined = held_;
    // The held bytes are scanned on their own, with the first three new ones only as lookahead.
    joined.append(bytes.substr(0, kAhead));
    Scan(joined, heldBase_, held_.size());
  }
  std::size_t piece = bytes.size() - kAhead;
  Scan(bytes, offset, piece);
  held_.assign(bytes.substr(piece));
  heldBase_ = offset + piece;
}

ScannedSource SourceScanner::Finish(SourceWindow& source) {
  constexpr std::size_t kPiece = 60 * 1024;
  for (std::size_t base = heldBase_; base < source.Size(); base += kPiece) {
    // Three bytes more than the piece: the rest of a character at its end.
    std::string_view bytes = source.View(base, kPiece + 3);
    Scan(bytes, base, std::min(kPiece, bytes.size()));
  }
  held_.clear();
  heldBase_ = source.Size();
  // Moves the result out, so a scanner serves for one source only.
  return std::move(scanned_);
}

ScannedSource ScanSource(SourceWindow& source) {
  return SourceScanner().Finish(source);
}

}  // namespace kolt::check
