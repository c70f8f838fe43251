// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/po_catalog.h"

#include <optional>
#include <utility>

namespace kolt {
namespace {

// Turns the text of a PO file into a catalog of entries, and converts single strings to and from
// their escaped form. The reader cuts the text into lines and sends each to a comment, keyword or
// string reader, which fill one open entry. An entry has no end mark of its own: it is closed by a
// later comment or keyword, or by the end of the text, and only then joins the catalog. Reading
// stops at the first syntax error, and the entries read so far are not returned.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Gives -1 for other characters, so callers test for >= 0 and a '0' still counts as a digit.
int OctalDigit(char c) {
  return c >= '0' && c <= '7' ? c - '0' : -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a PO file line by line: each line is a comment, a keyword with its
// first string, a string that continues the one before, or blank.
class PoReader {
 public:
  PoReader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

  Result<PoCatalog> Read();

 private:
  // Which text a quoted string is added to. kPlural and kOtherTranslation strings have their
  // syntax checked like the rest, but their text is dropped.
  enum class Field { kNone, kContext, kId, kPlural, kTranslation, kOtherTranslation };

  bool NextLine();
  Status Fail(std::size_t column, std::string_view expected) const;
  // This and the three functions below give no value on success and the refusal otherwise, which
  // callers must pass on.
  std::optional<Status> ReadComment(std::string_view line);
  std::optional<Status> ReadKeyword(std::string_view line);
  std::optional<Status> ReadString(std::string_view line, std::size_t from, std::string& into);
  std::optional<Status> Finish();
  std::string* FieldText();

  std::string_view text_;
  std::string_view name_;
  // Start of the next line; it may end up one past the end of text_.
  std::size_t next_ = 0;
  // The current line from its first column, leading blanks included, since error columns are
  // counted in it.
  std::string_view line_;
  int lineNumber_ = 0;

  PoCatalog catalog_;
  PoEntry entry_;
  bool started_ = false;  // entry_ has a keyword
  // With hasTranslation_, keeps the order of keywords: a msgid comes before its msgstr, and an
  // entry needs both to be finished.
  bool hasId_ = false;
  bool hasTranslation_ = false;
  Field field_ = Field::kNone;
  std::string ignored_;
};

// Moves to the next line, without its line feed and one carriage return before it. A line feed at
// the very end of the text starts no further line. Counting after the cut makes the first line
// number 1.
bool PoReader::NextLine() {
  if (next_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', next_);
  if (end == std::string_view::npos) end = text_.size();
  line_ = text_.substr(next_, end - next_);
  if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
  next_ = end + 1;
  ++lineNumber_;
  return true;
}

// Takes a column counted from 0 and reports it from 1: column 0 in the third line of a.po gives
// "a.po:3:1: ".
Status PoReader::Fail(std::size_t column, std::string_view expected) const {
  return Status{StatusCode::kRefused,
                std::string(name_) + ":" + std::to_string(lineNumber_) + ":" +
                    std::to_string(column + 1) + ": " + std::string(expected),
                0};
}

Result<PoCatalog> PoReader::Read() {
  while (NextLine()) {
    std::size_t first = 0;
    while (first < line_.size() && IsBlank(line_[first])) ++first;
    std::string_view line = line_.substr(first);
    std::optional<Status> failure;
    if (line.empty()) {
      // A blank line does not close the entry, so a string after it still continues the field
      // above.
      continue;
    } else if (line.front() == '#') {
      failure = ReadComment(line);
    } else if (line.front() == '"') {
      // Finish resets field_, so a string that follows a comment is refused here, not added to the
      // entry before.
      if (field_ == Field::kNone) return Fail(first, "a string with no keyword before it");
      failure = ReadString(line_, first, *FieldText());
    } else {
      // Gets the uncut line, as ReadString does, so that columns in errors count the leading
      // blanks.
      failure = ReadKeyword(line_);
    }
    if (failure) return *failure;
  }
  // No later line closes the last entry, so it is done here.
  if (std::optional<Status> failure = Finish()) return *failure;
  // Moves the catalog out of the reader, which therefore serves for one Read.
  return std::move(catalog_);
}

std::optional<Status> PoReader::ReadComment(std::string_view line) {
  // A comment after the keywords of an entry starts the next one.
  if (started_) {
    if (std::optional<Status> failure = Finish()) return failure;
  }
  // Tested after Finish, so an obsolete line too closes the entry above it.
  if (line.starts_with("#~")) return std::nullopt;  // obsolete: not part of the catalog
  auto rest = [&](std::size_t from) {
    std::string_view text = line.substr(std::min(from, line.size()));
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(text);
  };
  if (line.starts_with("#.")) {
    entry_.ExtractedComments.push_back(rest(2));
  } else if (line.starts_with("#:")) {
    std::string places = rest(2);
    std::size_t at = 0;
    while (at < places.size()) {
      std::size_t end = places.find(' ', at);
      if (end == std::string::npos) end = places.size();
      // Skips the empty pieces that doubled blanks make: "a.c:1  b.c:2" gives two places.
      if (end > at) entry_.References.push_back(places.substr(at, end - at));
      at = end + 1;
    }
  } else if (line.starts_with("#,")) {
    std::string flags = rest(2);
    std::size_t at = 0;
    // Pieces are cut at commas and trimmed, so "fuzzy, no-wrap" sets both flags. An empty piece,
    // such as one after a last comma, matches neither.
    while (at <= flags.size()) {
      std::size_t end = flags.find(',', at);
      if (end == std::string::npos) end = flags.size();
      std::string_view flag = std::string_view(flags).substr(at, end - at);
      while (!flag.empty() && flag.front() == ' ') flag.remove_prefix(1);
      while (!flag.empty() && flag.back() == ' ') flag.remove_suffix(1);
      if (flag == "fuzzy") entry_.Fuzzy = true;
      if (flag == "no-wrap") entry_.NoWrap = true;
      at = end + 1;
    }
  } else if (line.starts_with("#|")) {
    // The previous original that msgmerge keeps beside a fuzzy entry.
  } else {
    entry_.TranslatorComments.push_back(rest(1));
  }
  return std::nullopt;
}

std::optional<Status> PoReader::ReadKeyword(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  // A quote ends the keyword too, so no blank is needed before the string.
  std::size_t end = first;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != '"') ++end;
  std::string_view keyword = line.substr(first, end - first);
  Field field = Field::kNone;
  if (keyword == "msgctxt") {
    if (started_) {
      if (std::optional<Status> failure = Finish()) return failure;
    }
    field = Field::kContext;
    // Set even when the string is empty: an entry with an empty context is not the same as one
    // without, and is not taken for the header.
    entry_.HasContext = true;
  } else if (keyword == "msgid") {
    if (hasId_ && !hasTranslation_) return Fail(first, "\"msgstr\" before another \"msgid\"");
    // Only a translated entry is closed here. After a msgctxt or comments alone, the open entry is
    // the one this msgid belongs to and must be kept.
    if (hasTranslation_) {
      if (std::optional<Status> failure = Finish()) return failure;
    }
    field = Field::kId;
    hasId_ = true;
    // Must follow Finish, which replaces entry_ with a new one.
    entry_.Line = lineNumber_;
  } else if (keyword == "msgid_plural") {
    if (!hasId_ || hasTranslation_) return Fail(first, "\"msgid_plural\" right after a \"msgid\"");
    field = Field::kPlural;
    entry_.HasPlural = true;
  } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
    if (!hasId_) return Fail(first, "\"msgid\" before \"msgstr\"");
    bool indexed = keyword != "msgstr";
    // The shortest form let through, "msgstr[0]", has 9 characters; "msgstr[]" has 8 and is
    // refused.
    if (indexed && (keyword.back() != ']' || keyword.size() < 9)) {
      return Fail(first, "\"msgstr[N]\" with a number N");
    }
    if (!indexed && hasTranslation_) return Fail(first, "one \"msgstr\" to an entry");
    // Without a plural, a plain msgstr is the translation. Of the indexed ones only msgstr[0] is
    // kept as such; msgstr[1] and later go to kOtherTranslation.
    field = !indexed && !entry_.HasPlural ? Field::kTranslation : Field::kOtherTranslation;
    if (indexed && keyword == "msgstr[0]") field = Field::kTranslation;
    hasTranslation_ = true;
    entry_.TranslationLine = lineNumber_;
  } else {
    return Fail(first, "a keyword (msgctxt, msgid, msgid_plural, msgstr), a comment or a string");
  }
  started_ = true;
  // Set before FieldText, which chooses by it, and left standing so that strings on the following
  // lines join the same field.
  field_ = field;
  std::size_t quote = end;
  while (quote < line.size() && IsBlank(line[quote])) ++quote;
  if (quote >= line.size() || line[quote] != '"') {
    return Fail(quote, "a string in double quotes after \"" + std::string(keyword) + "\"");
  }
  return ReadString(line, quote, *FieldText());
}

std::string* PoReader::FieldText() {
  switch (field_) {
    case Field::kContext:
      return &entry_.Context;
    case Field::kId:
      return &entry_.Id;
    case Field::kTranslation:
      return &entry_.Translation;
    case Field::kNone:
    case Field::kPlural:
    case Field::kOtherTranslation:
      break;
  }
  // Emptied at each request, so dropped strings do not pile up.
  ignored_.clear();
  return &ignored_;
}

std::optional<Status> PoReader::ReadString(std::string_view line, std::size_t from,
                                           std::string& into) {
  // from: the opening quote. The string runs to the last quote of the line;
  // only blanks may follow it.
  std::size_t close = line.size();
  while (close > from + 1 && IsBlank(line[close - 1])) --close;
  // The test on close refuses a lone quote, which would otherwise serve as both opening and
  // closing one. For "ab" in quotes at from 0, close is 4 and the contents are 4 - 0 - 2 = 2 bytes
  // long.
  if (close <= from + 1 || line[close - 1] != '"') return Fail(line.size(), "a closing '\"'");
  std::string_view quoted = line.substr(from + 1, close - from - 2);
  std::size_t at = 0;
  std::string text;
  // A bare quote inside the contents fails here too. `at` counts from after the opening quote,
  // hence from + 1.
  if (!UnescapePoString(quoted, text, at)) return Fail(from + 1 + at, "a valid escape sequence");
  // Appends, since a field may be spread over several lines.
  into += text;
  return std::nullopt;
}

std::optional<Status> PoReader::Finish() {
  // True only at the end of the text, as the other callers first check that an entry is open.
  if (!started_ && !hasId_) {
    // Comments with no entry after them belong to nothing.
    entry_ = PoEntry{};
    return std::nullopt;
  }
  if (!hasId_) return Fail(0, "\"msgid\" after \"msgctxt\"");
  if (!hasTranslation_) return Fail(0, "\"msgstr\" after \"msgid\"");
  // The first header that names a charset decides. The text is already unescaped, so a real line
  // feed ends the name: "text/plain; charset=UTF-8\n" gives "UTF-8".
  if (entry_.IsHeader() && catalog_.Charset.empty()) {
    std::size_t at = entry_.Translation.find("charset=");
    if (at != std::string::npos) {
      at += 8;
      std::size_t end = at;
      while (end < entry_.Translation.size() && entry_.Translation[end] != '\n' &&
             entry_.Translation[end] != ' ' && entry_.Translation[end] != ';') {
        ++end;
      }
      catalog_.Charset = entry_.Translation.substr(at, end - at);
    }
  }
  catalog_.Entries.push_back(std::move(entry_));
  // The moved-from entry is replaced, so no flag, comment or line number leaks into the next one.
  entry_ = PoEntry{};
  started_ = hasId_ = hasTranslation_ = false;
  field_ = Field::kNone;
  return std::nullopt;
}

}  // namespace

// The catalog holds its own strings, so `text` need not outlive the call.
Result<PoCatalog> ReadPoCatalog(std::string_view text, std::string_view name) {
  return PoReader(text, name).Read();
}

// Adds to `text` without clearing it, and on failure leaves there what was read before the fault.
// In the loop `at` stays on the backslash until its escape is known to be good, then moves to the
// last character of it; the loop's own step goes past that.
bool UnescapePoString(std::string_view quoted, std::string& text, std::size_t& at) {
  for (at = 0; at < quoted.size(); ++at) {
    char c = quoted[at];
    if (c == '"') return false;
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash at the end has nothing to escape.
    if (at + 1 >= quoted.size()) return false;
    char e = quoted[at + 1];
    switch (e) {
      case 'n':
        text += '\n';
        ++at;
        continue;
      case 't':
        text += '\t';
        ++at;
        continue;
      case 'r':
        text += '\r';
        ++at;
        continue;
      case 'a':
        text += '\a';
        ++at;
        continue;
      case 'b':
        text += '\b';
        ++at;
        continue;
      case 'f':
        text += '\f';
        ++at;
        continue;
      case 'v':
        text += '\v';
        ++at;
        continue;
      case '\\':
      case '"':
      case '\'':
      case '?':
        text += e;
        ++at;
        continue;
      default:
        break;
    }
    if (OctalDigit(e) >= 0) {
      int value = 0;
      std::size_t digits = 0;
      // Takes at most three digits: "\101" is 64 + 0 + 1 = 65, an 'A', and a fourth digit would be
      // plain text. "\777" is 511, of which the low byte, 255, is kept.
      while (digits < 3 && at + 1 + digits < quoted.size() &&
             OctalDigit(quoted[at + 1 + digits]) >= 0) {
        value = value * 8 + OctalDigit(quoted[at + 1 + digits]);
        ++digits;
      }
      text += static_cast<char>(value & 0xFF);
      at += digits;
      continue;
    }
    if (e == 'x') {
      int value = 0;
      std::size_t digits = 0;
      // Takes as many hex digits as follow, keeping the low byte at each step so that a long run
      // can't overflow: "\x141" gives 0x41.
      while (at + 2 + digits < quoted.size() && HexDigit(quoted[at + 2 + digits]) >= 0) {
        value = (value * 16 + HexDigit(quoted[at + 2 + digits])) & 0xFF;
        ++digits;
      }
      if (digits == 0) return false;
      text += static_cast<char>(value);
      at += 1 + digits;
      continue;
    }
    return false;
  }
  return true;
}

// Gives text that UnescapePoString turns back into the same bytes. Bytes from 0x80 up pass
// unchanged, so UTF-8 stays readable.
std::string EscapePoString(std::string_view text) {
  static constexpr char kOctal[] = "01234567";
  std::string escaped;
  escaped.reserve(text.size() + 8);
  for (char c : text) {
    // char may be signed; as such, bytes from 0x80 up would be negative and count as control
    // characters below.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '"':
        escaped += "\\\"";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          // Writes three digits even for small values, so that a digit following in the text is
          // not read as part of the escape: byte 27 gives "\033".
          escaped += '\\';
          escaped += kOctal[(byte >> 6) & 7];
          escaped += kOctal[(byte >> 3) & 7];
          escaped += kOctal[byte & 7];
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

}  // namespace kolt
