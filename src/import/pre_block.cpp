// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/pre_block.h"

#include <charconv>

#include "common/text_encoding.h"

namespace kolt {
namespace {

// Turns the text between "<pre>" and "</pre>" into one run a line. PreBlockLines moves from one
// "<" or line end to the next, decodes the text between them and adds it to the last line, or to
// the link text while a link is open. The closing "/a" hands that text and the decoded address to
// the InlineRenderer.
constexpr std::string_view kOpen = "<pre>";
constexpr std::string_view kClose = "</pre>";

// A character reference at the start of the text, and how many bytes it
// takes; none when it is not one.
std::optional<std::pair<std::string, std::size_t>> CharacterReference(std::string_view text) {
  // The text must start with "&". The limit of 10 still lets in "&#x10FFFF;", whose ";" is at 9.
  std::size_t end = text.find(';');
  if (end == std::string_view::npos || end > 10) return std::nullopt;
  std::string_view name = text.substr(1, end - 1);
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  for (const auto& [known, value] : kNamed) {
    if (name == known) return std::make_pair(std::string(value), end + 1);
  }
  if (!name.starts_with('#') || name.size() < 2) return std::nullopt;
  bool hex = name[1] == 'x' || name[1] == 'X';
  std::string_view digits = name.substr(hex ? 2 : 1);
  std::uint32_t value = 0;
  auto [stop, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
  // Also rejects a reference without digits, such as "&#x;", since from_chars then reports an
  // error.
  if (error != std::errc() || stop != digits.data() + digits.size() || value == 0 ||
      value > 0x10FFFF) {
    return std::nullopt;
  }
  std::string out;
  AppendUtf8(out, static_cast<char32_t>(value));
  return std::make_pair(out, end + 1);
}

// Decodes once: "&amp;lt;" becomes "&lt;", not "<". An "&" that starts no known reference is kept
// as it is.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '&') {
      if (auto reference = CharacterReference(text.substr(at))) {
        out += reference->first;
        at += reference->second;
        continue;
      }
    }
    out += text[at++];
  }
  return out;
}

std::string HrefOf(std::string_view tag) {
  std::size_t found = tag.find("href=\"");
  if (found == std::string_view::npos) return {};
  std::size_t begin = found + 6;
  // The closing quote is looked for before decoding, so a "&quot;" in the address does not end it.
  std::size_t end = tag.find('"', begin);
  return end == std::string_view::npos ? std::string() : Decoded(tag.substr(begin, end - begin));
}

}  // namespace

std::optional<std::vector<TextRun>> PreBlockLines(std::string_view html, InlineRenderer& inlines,
                                                  int line) {
  while (html.ends_with('\n')) html.remove_suffix(1);
  if (!html.starts_with(kOpen) || !html.ends_with(kClose)) return std::nullopt;
  html = html.substr(kOpen.size(), html.size() - kOpen.size() - kClose.size());
  // There is a line from the start, so an empty block gives one empty line.
  std::vector<TextRun> lines(1);
  std::optional<std::string> href;
  std::string linkText;
  std::size_t at = 0;
  while (at < html.size()) {
    // Searches the undecoded text, so that "&lt;" is not taken for a tag.
    std::size_t next = html.find_first_of("<\n", at);
    std::string text = Decoded(html.substr(at, next - at));
    if (href) {
      linkText += text;
    } else {
      AppendText(lines.back(), text);
    }
    if (next == std::string_view::npos) break;
    if (html[next] == '\n') {
      lines.emplace_back();
      at = next + 1;
      continue;
    }
    std::size_t close = html.find('>', next);
    // A "<" without a ">" makes the whole block unreadable.
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = html.substr(next + 1, close - next - 1);
    at = close + 1;
    if (tag.starts_with("a ")) {
      href = HrefOf(tag);
      linkText.clear();
    } else if (tag == "/a" && href) {
      inlines.AppendLinkTo(*href, linkText, line, lines.back());
      href.reset();
    }
  }
  return lines;
}

}  // namespace kolt
