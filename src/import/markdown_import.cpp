// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/markdown_import.h"

#include "common/short_string.h"
#include "import/block_layout.h"
#include "import/markdown_tree.h"
#include "import/pre_block.h"
#include "import/source_text.h"
#include "import/text_runs.h"
#include "import/topic_plan.h"

namespace kolt {
namespace {

// kolt-export shortens a long first line to this many characters for its
// headings.
constexpr std::size_t kLongestExportedTitle = 78;
// U+2026 is three bytes in UTF-8, so HeadingRepeats takes off its size and not one byte.
constexpr std::string_view kEllipsis = "\u2026";

// A block as help text: a wrapped run or the lines of an unwrapped paragraph.
struct RenderedBlock {
  // Tells which member is filled: Run when true, Lines when false.
  bool Wrapped = false;
  TextRun Run;
  std::vector<TextRun> Lines;
  // Counted in the parsed window, not the file, until WriteTopic adds the lines before it.
  int Line = 0;
};

// Stops at the first hard break, since what follows it is a new paragraph. A cross-reference
// counts with its shown text.
std::string PlainOf(const TextRun& run) {
  std::string plain;
  for (const TextPiece& piece : run) {
    if (piece.Text == kHardBreakText) break;
    plain += piece.Text;
  }
  return CollapseWhiteSpace(plain);
}

// Whether PlainOf the run is not empty, without making it.
bool ShowsText(const TextRun& run) {
  for (const TextPiece& piece : run) {
    if (piece.Text == kHardBreakText) break;
    if (HasNonWhiteSpace(piece.Text)) return true;
  }
  return false;
}

// For unwrapped blocks, lines that show nothing are passed over; the result is empty when no line
// shows text.
std::string FirstLineOf(const RenderedBlock& block) {
  if (block.Wrapped) return PlainOf(block.Run);
  for (const TextRun& line : block.Lines) {
    std::string plain = PlainOf(line);
    if (!plain.empty()) return plain;
  }
  return {};
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" is one
// character.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Whether a heading only names the text that follows it: the same words,
// or the shortened first line that kolt-export makes a heading of. The
// text is then the topic's first line, and the heading is not repeated.
bool HeadingRepeats(const std::string& heading, const std::string& first) {
  if (heading == first) return true;
  // A first line of 78 characters or less has no shortened form, so only equality counts for it.
  // An empty heading must leave here, before back() is called on it.
  if (CharacterCount(first) <= kLongestExportedTitle || heading.empty()) return false;
  if (heading.ends_with(kEllipsis)) {
    // The cut must fall at the end of a word: for a long line starting "Open the file", the
    // heading "Open the…" repeats it, but "Open th…" does not, because the next byte is 'e' and
    // not a blank.
    std::string_view start = std::string_view(heading).substr(0, heading.size() - kEllipsis.size());
    return first.starts_with(start) && first.size() > start.size() && first[start.size()] == ' ';
  }
  // The heading may be the line's whole first sentence: "Stop here." repeats "Stop here. Then
  // wait", if that line is long enough.
  char last = heading.back();
  if ((last == '.' || last == '?' || last == '!') && first.starts_with(heading)) {
    return first.size() > heading.size() && first[heading.size()] == ' ';
  }
  // What remains is a term set off by a colon: the heading "Width" for a long line "Width: the
  // number of columns".
  return first.starts_with(heading + ": ");
}

bool IsLaidOutText(cmark_node* code) {
  const char* info = cmark_node_get_fence_info(code);
  // The info string must be exactly "text"; a fence with further words after it does not count.
  if (info == nullptr || std::string_view(info) != "text") return false;
  for (std::string_view line : CodeLines(LiteralOf(code))) {
    if (!line.empty() && line.front() != ' ') return false;
  }
  return true;
}

// Makes one topic's blocks, with the heading first unless the text already repeats it. It keeps
// references to the topic, the window and the warnings, so it must not outlive them.
class TopicRenderer {
 public:
  // The topic's blocks are the top-level blocks of its window's tree.
  TopicRenderer(const TopicPlan& plan, const PlannedTopic& topic,
                const std::vector<cmark_node*>& window, const ImportOptions& options,
                std::vector<ImportMessage>& warnings)
      : topic_(topic),
        window_(window),
        inlines_(plan, topic.File, warnings),
        layout_(inlines_, options.Width, warnings),
        warnings_(warnings) {}

  std::vector<RenderedBlock> Render() {
    std::vector<RenderedBlock> blocks;
    // The body comes first, because whether the heading is shown depends on the text of the first
    // block.
    for (std::size_t block : topic_.Blocks) Add(window_[block], blocks);
    if (!topic_.Heading) return blocks;
    cmark_node* heading = window_[*topic_.Heading];
    TextRun title = inlines_.Render(heading);
    StripAttribute(title);
    std::string shown = CollapseWhiteSpace(topic_.Title);
    if (!blocks.empty() && HeadingRepeats(shown, FirstLineOf(blocks.front()))) return blocks;
    blocks.insert(blocks.begin(), RenderedBlock{true, std::move(title), {}, LineOf(heading)});
    return blocks;
  }

 private:
  // Looks at the last piece alone, and not at a cross-reference. TrailingAttribute works on a
  // copy, which replaces the text just when an attribute is found.
  static void StripAttribute(TextRun& run) {
    if (run.empty() || run.back().Target) return;
    std::string& last = run.back().Text;
    std::string text = last;
    if (TrailingAttribute(text)) last = text;
  }

  // Adds at most one block for a top-level node, so a node that shows nothing leaves no gap.
  void Add(cmark_node* block, std::vector<RenderedBlock>& blocks) {
    int line = LineOf(block);
    switch (cmark_node_get_type(block)) {
      case CMARK_NODE_PARAGRAPH: {
        TextRun run = inlines_.Render(block);
        // No piece, or a single blank one, makes no paragraph; two pieces or more are kept without
        // looking at their text.
        if (run.size() > 1 || ShowsText(run)) blocks.push_back({true, std::move(run), {}, line});
        return;
      }
      case CMARK_NODE_HEADING: {
        RenderedBlock heading{false, {}, {}, line};
        layout_.LayHeading(block, cmark_node_get_heading_level(block), " ", heading.Lines);
        blocks.push_back(std::move(heading));
        return;
      }
      case CMARK_NODE_CODE_BLOCK: {
        RenderedBlock code{false, {}, {}, line};
        // Decided for the whole block, so its lines keep their alignment to one another. If one
        // line starts at the margin, each non-empty line moves four blanks in: "ls" becomes "
        // ls". Empty lines stay empty.
        bool asIs = IsLaidOutText(block);
        for (std::string_view text : CodeLines(LiteralOf(block))) {
          std::string shown = asIs || text.empty() ? std::string(text) : "    " + std::string(text);
          code.Lines.push_back({{shown, std::nullopt}});
        }
        // An empty code block still stands as one empty line.
        if (code.Lines.empty()) code.Lines.push_back({});
        blocks.push_back(std::move(code));
        return;
      }
      case CMARK_NODE_HTML_BLOCK:
        AddHtml(block, blocks);
        return;
      default:
        break;
    }
    RenderedBlock laid{false, {}, {}, line};
    layout_.Lay(block, "  ", "  ", laid.Lines);
    if (!laid.Lines.empty()) blocks.push_back(std::move(laid));
  }

  void AddHtml(cmark_node* block, std::vector<RenderedBlock>& blocks) {
    std::string_view html = LiteralOf(block);
    if (std::optional<std::vector<TextRun>> lines = PreBlockLines(html, inlines_, LineOf(block))) {
      blocks.push_back({false, {}, std::move(*lines), LineOf(block)});
      return;
    }
    // Called for its flag; the ids it returns are not needed here. HTML that holds just anchors,
    // or a kolt comment, goes without a warning.
    bool onlyAnchors = false;
    AnchorIdsIn(html, onlyAnchors);
    if (onlyAnchors || KoltComment(html)) return;
    // The file name is left empty as a mark for WriteTopic, which fills it in and shifts the line.
    warnings_.push_back({{}, LineOf(block), "raw HTML is dropped"});
  }

  const PlannedTopic& topic_;
  const std::vector<cmark_node*>& window_;
  // Must stay declared before layout_, which is constructed with it.
  InlineRenderer inlines_;
  BlockLayout layout_;
  std::vector<ImportMessage>& warnings_;
};

std::string FileList(const std::vector<MarkdownFile>& files) {
  std::string list;
  for (const MarkdownFile& file : files) {
    // The length is checked before a name is added, so the list can pass 160 bytes by one name; ",
    // ..." appears only when files are left over.
    if (list.size() > 160) return list + ", ...";
    list += list.empty() ? file.Name : ", " + file.Name;
  }
  return list;
}

// The second pass: each window of each file parsed again and its topics
// written, their lines (counted in the window) made the file's.
class TopicWriter {
 public:
  TopicWriter(const std::vector<MarkdownFile>& files, TopicPlan& plan, const ImportOptions& options,
              ImportResult& result)
      : files_(files),
        plan_(plan),
        options_(options),
        result_(result),
        writer_(result.Source, result.Warnings) {}

  void Write() {
    writer_.Comment(JoinString({"Made by kolt-import from ", FileList(files_)}));
    const std::vector<PlannedTopic>& topics = plan_.Topics();
    std::optional<WindowParser> parser;
    std::size_t parsedFile = 0;
    // Goes window by window. The inner loop takes the run of topics that share a file and window,
    // so topics must stand grouped that way for a window to be parsed once. It writes at least one
    // topic, so the outer loop moves on.
    for (std::size_t next = 0; next < topics.size() && !result_.Error;) {
      const PlannedTopic& first = topics[next];
      if (!parser || parsedFile != first.File) {
        parser.emplace(files_[first.File].Text, plan_.Document(first.File));
        parsedFile = first.File;
      }
      int linesBefore = 0;
      const MarkdownTree& tree = parser->Parse(first.Window, linesBefore);
      // These nodes belong to the parser's tree, which the next Parse may free, so the window's
      // topics are written before then.
      std::vector<cmark_node*> window = ChildrenOf(tree.Root());
      for (; next < topics.size() && topics[next].File == first.File &&
             topics[next].Window == first.Window && !result_.Error;
           ++next) {
        WriteTopic(topics[next], window, linesBefore);
      }
    }
  }

 private:
  void WriteTopic(const PlannedTopic& topic, const std::vector<cmark_node*>& window,
                  int linesBefore) {
    // Warnings from this index on belong to this topic; earlier ones already have their file and
    // line.
    std::size_t firstWarning = result_.Warnings.size();
    writer_.StartTopic(topic.Name, topic.Number, topic.Line);
    for (const RenderedBlock& block :
         TopicRenderer(plan_, topic, window, options_, result_.Warnings).Render()) {
      if (!block.Wrapped) {
        writer_.Unwrapped(block.Lines, block.Line);
        continue;
      }
      if (Status wrapped = writer_.Wrapped(block.Run, block.Line); !wrapped) {
        result_.Error =
            ImportMessage{files_[topic.File].Name, block.Line + linesBefore, wrapped.Message};
        return;
      }
    }
    for (std::size_t i = firstWarning; i < result_.Warnings.size(); ++i) {
      ImportMessage& warning = result_.Warnings[i];
      if (!warning.File.empty()) continue;
      warning.File = files_[topic.File].Name;
      if (warning.Line > 0) warning.Line += linesBefore;
    }
  }

  const std::vector<MarkdownFile>& files_;
  TopicPlan& plan_;
  const ImportOptions& options_;
  // The writer appends straight to this result's Source and Warnings, so it must outlive the
  // TopicWriter.
  ImportResult& result_;
  HelpSourceWriter writer_;
};

}  // namespace

// Plans the topics of the files first and then writes them, so the plan is complete when the first
// topic is rendered. Warnings gathered before an error stay in the result.
ImportResult ImportMarkdown(const std::vector<MarkdownFile>& files, const ImportOptions& options) {
  ImportResult result;
  TopicPlan plan(files, options, result.Warnings);
  if (plan.Error()) {
    result.Error = plan.Error();
    return result;
  }
  if (plan.Topics().empty()) {
    result.Error = ImportMessage{files.empty() ? std::string() : files.front().Name, 0,
                                 "no text to make a topic of"};
    return result;
  }
  // The source is a little longer than the Markdown: room made once, of
  // which what is not written costs no memory.
  std::size_t markdown = 0;
  for (const MarkdownFile& file : files) markdown += file.Text.size();
  result.Source.reserve(2 * markdown + 4096);
  TopicWriter(files, plan, options, result).Write();
  if (result.Error) {
    // Topics written before the error are dropped, so a result with an error carries no half-made
    // source.
    result.Source.clear();
    return result;
  }
  result.TopicCount = plan.Topics().size();
  return result;
}

}  // namespace kolt
