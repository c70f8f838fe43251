// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/source_text.h"

#include <algorithm>
#include <limits>

#include "check/source_walk.h"
#include "common/short_string.h"
#include "common/text_encoding.h"
#include "helpformat/help_file_format.h"
#include "import/block_layout.h"
#include "source/paragraph_reader.h"
#include "source/source_file.h"

namespace kolt {
namespace {

// Writes topics as help source while keeping within the limits on lines, paragraphs and links.
// EscapeRun turns runs into chunks that carry both their source bytes and the count of text bytes
// they compile into. HelpSourceWriter packs these into lines: source size decides where a line
// breaks, compiled size where a paragraph must end and when links stop. StartTopic must come
// before a topic's text, as it sets the name and clears the counts; Gap opens a paragraph, and
// Account must run before the line it counts is written.
constexpr std::size_t kLongestLine = kLongestSourceLine;
constexpr std::size_t kParagraphLimit = ParagraphReader::kBufferSize;
// Where wrapped paragraphs are broken in the source, for people who read it.
constexpr std::size_t kSourceWidth = 78;
// A mark's offset is a signed 16-bit number.
constexpr std::size_t kLastMarkOffset = std::numeric_limits<std::int16_t>::max();
// Shown text longer than this is no link anyone clicks; with its braces, its
// colon and the longest name it fits a line after a blank.
constexpr std::size_t kLongestShownText = 150;
static_assert(kLongestShownText + kLongestTopicName + 4 < kLongestSourceLine);
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A length of 0 becomes 1, so that loops over the text move on at bytes that form no character.
std::size_t SequenceLength(std::string_view text) {
  std::size_t length = Utf8SequenceLength(text.substr(0, 4));
  return length == 0 ? 1 : length;
}

// How many bytes of the text, in whole UTF-8 characters, fit `room` bytes;
// at least one character.
std::size_t CharactersWithin(std::string_view text, std::size_t room) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = at + SequenceLength(text.substr(at));
    // For "éé", 4 bytes, and a room of 3, this stops after the first 2 bytes. The first character
    // is taken even if it does not fit, so a caller that cuts in a loop gets ahead.
    if (next > room && at > 0) break;
    at = next;
  }
  return at;
}

// Builds the chunks for EscapeRun. The state that matters is afterDoubled_: it is set while the
// last chunk is a "{{" with nothing after it, where a single "{" is plain text and a mark would
// not be read.
class Escaper {
 public:
  void Text(std::string_view text) {
    while (!text.empty()) {
      if (text.front() == '{') {
        text.remove_prefix(1);
        if (afterDoubled_) {
          // Three braces of text become "{{{" and "{{": the second joins the first chunk, which
          // then compiles into 2 bytes, and the third is doubled anew.
          chunks_.back().Source += '{';
          chunks_.back().Compiled += 1;
          afterDoubled_ = false;
        } else {
          afterDoubled_ = true;
          chunks_.push_back({"{{", 1, false, false});
        }
        continue;
      }
      // A run without a brace, whole characters (the text is UTF-8).
      std::size_t run = std::min(text.find('{'), text.size());
      afterDoubled_ = false;
      // Plain text joins just a breakable chunk, so "{{" and marks stay whole when a line is cut.
      if (chunks_.empty() || !chunks_.back().Breakable) chunks_.push_back({{}, 0, false, true});
      chunks_.back().Source.append(text.substr(0, run));
      chunks_.back().Compiled += run;
      text.remove_prefix(run);
    }
  }

  void Mark(const TextPiece& piece) {
    std::string full = CollapseWhiteSpace(piece.Text);
    // "Open: file" is shown as the link "Open", and ": file" follows it as plain text.
    std::string shown = full.substr(0, std::min(full.find_first_of(":}"), full.size()));
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    if (shown.empty() || shown.front() == '{' || shown.size() > kLongestShownText) {
      Text(full);
      return;
    }
    if (afterDoubled_) {
      // The byte after "{{" is never read as a mark's start.
      chunks_.back().Source += ' ';
      // The added blank is text the reader sees, so it counts.
      chunks_.back().Compiled += 1;
    }
    afterDoubled_ = false;
    std::string source = shown == *piece.Target ? JoinString({"{", shown, "}"})
                                                : JoinString({"{", shown, ":", *piece.Target, "}"});
    // Only the shown text compiles into text bytes; the target's name takes room in the source
    // line alone.
    chunks_.push_back({std::move(source), shown.size(), true, false});
    Text(std::string_view(full).substr(shown.size()));
  }

  std::vector<SourceChunk> Take() { return std::move(chunks_); }

 private:
  std::vector<SourceChunk> chunks_;
  bool afterDoubled_ = false;
};

// Adds to both counts without clearing them, so a caller starts them at 0.
std::string Joined(const std::vector<SourceChunk>& chunks, std::size_t& compiled,
                   std::size_t& marks) {
  std::string source;
  for (const SourceChunk& chunk : chunks) {
    source += chunk.Source;
    compiled += chunk.Compiled;
    marks += chunk.IsMark ? 1U : 0U;
  }
  return source;
}

// What cannot start a line of a wrapped paragraph: a header, a comment, or
// the end of the source.
bool CannotStartLine(std::string_view source) {
  return source.starts_with('.') || source.starts_with(';') || source == "\x1A";
}

}  // namespace

std::string CollapseWhiteSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool gap = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    bool white = IsWhite(text[at]);
    if (text[at] == kNoBreakSpace[0] && text.substr(at).starts_with(kNoBreakSpace)) {
      white = true;
      ++at;
    }
    if (white) {
      // A gap is noted only after some text and written only before more, which leaves no blank at
      // either end.
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += text[at];
  }
  return out;
}

bool HasNonWhiteSpace(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsWhite(text[at])) continue;
    if (text[at] == kNoBreakSpace[0] && text.substr(at).starts_with(kNoBreakSpace)) {
      ++at;
      continue;
    }
    return true;
  }
  return false;
}

std::vector<SourceChunk> EscapeRun(const TextRun& run) {
  // One Escaper for the whole run, so that a "{" ending one piece is still known when the next
  // piece is a link.
  Escaper escaper;
  for (const TextPiece& piece : run) {
    if (piece.Target) {
      escaper.Mark(piece);
    } else {
      escaper.Text(piece.Text);
    }
  }
  return escaper.Take();
}

void HelpSourceWriter::Line(std::string_view text) {
  out_ += text;
  out_ += "\r\n";
}

void HelpSourceWriter::Comment(std::string_view text) {
  Line(JoinString({"; ", text}));
}

// The counts of text and marks are per topic, so they start again here. The name is kept for marks
// that lead to the topic itself.
void HelpSourceWriter::StartTopic(std::string_view name, std::uint16_t number, int) {
  if (!out_.empty()) Line("");
  Line(JoinString({".topic ", name, "=", std::to_string(number)}));
  topicName_ = name;
  topicHasText_ = false;
  topicText_ = 0;
  topicMarks_ = 0;
  warnedMarks_ = false;
}

void HelpSourceWriter::Gap() {
  warnedSplit_ = false;
  if (topicHasText_) {
    Line("");
    // The empty line counts as one byte of the new paragraph; the first paragraph of a topic has
    // none before it.
    paragraphText_ = 1;
    topicText_ += 1;
  } else {
    paragraphText_ = 0;
  }
  topicHasText_ = true;
}

// Counts a line that is about to be written, plus one byte for its end. With the limit of 4096 and
// 4050 bytes so far, a line of 60 makes 4111, so an empty line goes out first and the count
// restarts at 1, then becomes 62.
void HelpSourceWriter::Account(std::size_t compiled, std::size_t marks, int line) {
  if (paragraphText_ + compiled + 1 > kParagraphLimit) {
    if (!warnedSplit_) {
      warnings_.push_back(
          {{}, line, "a paragraph of more than 4096 bytes goes on as a paragraph of its own"});
    }
    warnedSplit_ = true;
    Line("");
    paragraphText_ = 1;
    topicText_ += 1;
  }
  paragraphText_ += compiled + 1;
  topicText_ += compiled + 1;
  topicMarks_ += marks;
}

TextRun HelpSourceWriter::Linkable(const TextRun& run, int line) {
  std::size_t size = 0;
  std::size_t marks = 0;
  for (const TextPiece& piece : run) {
    // The extra byte a piece leaves room for the blank that Mark may add after "{{".
    size += piece.Text.size() + 1;
    marks += piece.Target ? 1U : 0U;
  }
  // The run keeps all its links or none. With 32700 bytes in the topic and a run of size 70, the
  // sum 32772 is past 32767, so the links become plain text.
  if (marks == 0 || (topicText_ + size + 2 < kLastMarkOffset &&
                     topicMarks_ + marks < static_cast<std::size_t>(kMaxCrossRefs))) {
    return run;
  }
  if (!warnedMarks_) {
    warnings_.push_back({{},
                         line,
                         "the topic is too long for more links: from here on links keep only "
                         "their text (a heading would start a new topic)"});
    warnedMarks_ = true;
  }
  TextRun plain;
  for (const TextPiece& piece : run) AppendText(plain, piece.Text);
  return plain;
}

// Splits the run into words and, at hard breaks, into paragraphs, then fills lines word by word.
// After a rejection, the lines already written stay in the output.
Status HelpSourceWriter::Wrapped(const TextRun& run, int line) {
  std::vector<TextRun> segment;
  std::vector<std::vector<TextRun>> paragraphs(1);
  for (TextRun& word : SplitWords(Linkable(run, line))) {
    if (word.size() == 1 && word[0].Text == kHardBreakText) {
      paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(std::move(word));
    }
  }
  for (std::vector<TextRun>& words : paragraphs) {
    // Hard breaks in a row, or at either end, write nothing.
    if (words.empty()) continue;
    // A paragraph that would start like a header or a comment starts with
    // that character as a mark that leads to the topic itself.
    TextPiece& lead = words.front().front();
    if (!lead.Target && CannotStartLine(lead.Text)) {
      // In the topic Intro, ".profile is read" becomes "{.:Intro}profile is read". The piece is
      // copied before the erase and the insert, and the insert ends the life of the reference
      // lead.
      TextPiece first{lead.Text.substr(0, 1), topicName_};
      lead.Text.erase(0, 1);
      if (lead.Text.empty()) {
        words.front().front() = first;
      } else {
        words.front().insert(words.front().begin(), first);
      }
    }
    Gap();
    std::string current;
    std::size_t compiled = 0;
    std::size_t marks = 0;
    std::string escaped;
    for (const TextRun& word : words) {
      std::size_t wordCompiled = 0;
      std::size_t wordMarks = 0;
      // Most words are text without a brace, which is its own source.
      std::string_view source = word[0].Text;
      if (word.size() > 1 || word[0].Target || source.find('{') != std::string_view::npos) {
        escaped = Joined(EscapeRun(word), wordCompiled, wordMarks);
        // A view into escaped, which must stay unchanged until the word has been added to the
        // line.
        source = escaped;
      } else {
        wordCompiled = source.size();
      }
      // Words are not cut in wrapped text, so there is no line this one could go on.
      if (source.size() > kLongestLine) {
        return Status{StatusCode::kRejected,
                      JoinString({"a word of ", std::to_string(source.size()),
                                  " bytes is longer than a line of a help source (253 bytes): \"",
                                  source.substr(0, 40), "...\""}),
                      0};
      }
      // A word such as ";" must stay on the line before it, so it may run past 78 bytes up to the
      // longest line. With 70 bytes on the line, an 8-byte word makes 79 and moves down, but a
      // glued one stays.
      bool glued = CannotStartLine(source);
      if (!current.empty() &&
          (current.size() + 1 + source.size() > (glued ? kLongestLine : kSourceWidth) ||
           paragraphText_ + compiled + 1 + wordCompiled + 1 > kParagraphLimit)) {
        if (glued) {
          return Status{
              StatusCode::kRejected,
              JoinString({"\"", source.substr(0, 40),
                          "\" cannot start a line and does not fit on the one before it"}),
              0};
        }
        // The test above counted the blank and the line end too, so the line goes out while it
        // still fits the paragraph; Account can then split before the next one.
        Account(compiled, marks, line);
        Line(current);
        current.clear();
        compiled = 0;
        marks = 0;
      }
      if (!current.empty()) {
        current += ' ';
        compiled += 1;
      }
      current += source;
      compiled += wordCompiled;
      marks += wordMarks;
    }
    Account(compiled, marks, line);
    Line(current);
  }
  return OkStatus();
}

void HelpSourceWriter::Unwrapped(const std::vector<TextRun>& lines, int line) {
  if (lines.empty()) return;
  Gap();
  // Room for the mark that may take the place of a leading "."; the same
  // for every topic, so that a line is cut where it was on the way back.
  constexpr std::size_t longest = kLongestLine - kLongestTopicName - 3;
  bool warnedLong = false;
  for (const TextRun& text : lines) {
    std::vector<SourceChunk> chunks = EscapeRun(Linkable(text, line));
    std::vector<std::vector<SourceChunk>> cut(1);
    std::size_t length = 0;
    for (SourceChunk& chunk : chunks) {
      // Every line of an unwrapped paragraph starts with a blank; so does
      // the rest of a line too long for one.
      if (cut.back().empty() && !chunk.Source.starts_with(' ')) {
        cut.back().push_back({" ", 1, false, false});
        length = 1;
      }
      // A chunk that may not be cut moves to a new line, unless the line holds just its blank:
      // then it goes in whole, or the loop would not end.
      while (length + chunk.Source.size() > longest && (chunk.Breakable || length > 1)) {
        if (!warnedLong) {
          warnings_.push_back({{}, line, "a line longer than 253 bytes goes on in the next line"});
          warnedLong = true;
        }
        if (chunk.Breakable) {
          // If longest were 200, a chunk of 500 ASCII bytes would be cut into 199, 199 and 102,
          // each after a blank.
          std::size_t fits = CharactersWithin(chunk.Source, longest - length);
          cut.back().push_back({chunk.Source.substr(0, fits), fits, false, true});
          chunk.Source.erase(0, fits);
          chunk.Compiled -= fits;
        }
        cut.push_back({{" ", 1, false, false}});
        length = 1;
      }
      length += chunk.Source.size();
      cut.back().push_back(std::move(chunk));
    }
    // An empty line would end the paragraph, so it is written as a single blank.
    if (cut.back().empty()) cut.back().push_back({" ", 1, false});
    for (std::vector<SourceChunk>& piece : cut) WriteUnwrappedLine(piece, line);
  }
}

void HelpSourceWriter::WriteUnwrappedLine(std::vector<SourceChunk>& chunks, int line) {
  std::size_t compiled = 0;
  std::size_t marks = 0;
  std::string source = Joined(chunks, compiled, marks);
  if (check::LooksLikeHeaderLine(source)) {
    // The "." as a mark that leads to the topic itself, so that nobody
    // reads the line as a header.
    auto dot = std::find_if(chunks.begin(), chunks.end(), [](const SourceChunk& chunk) {
      return chunk.Source.find_first_not_of(" \t\b") != std::string::npos;
    });
    std::size_t at = dot->Source.find('.');
    // In the topic Intro, "  .topic x" becomes "  ", "{.:Intro}" and "topic x". The parts are
    // copied, and the place kept as an index, because the erase below invalidates dot.
    SourceChunk rest{dot->Source.substr(at + 1), dot->Source.size() - at - 1, false, true};
    SourceChunk blanks{dot->Source.substr(0, at), at, false, true};
    // The mark is the name and 4 bytes in place of one ".", which is the room of the name and 3
    // that Unwrapped leaves.
    SourceChunk mark{JoinString({"{.:", topicName_, "}"}), 1, true, false};
    std::size_t place = static_cast<std::size_t>(dot - chunks.begin());
    chunks.erase(dot);
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(place), {blanks, mark, rest});
    // Joined adds to the counts, so they are cleared before the second call; the text size comes
    // out the same, with one mark more.
    compiled = 0;
    marks = 0;
    source = Joined(chunks, compiled, marks);
  }
  Account(compiled, marks, line);
  Line(source);
}

}  // namespace kolt
