// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <string>
#include <vector>

#include "export/document_export.h"
#include "export/export_topic.h"
#include "export/shown_text.h"

namespace kolt {
namespace {

// A fence longer than any run of backticks in the text. A byte that is
// not a backtick never shows as one, so the runs of the bytes are those of
// the text as it shows.
std::string Fence(std::string_view bytes) {
  // For "a``b`c" the longest run is 2 and the fence has the minimum of three backticks; a run of
  // four needs a fence of five.
  std::size_t longest = 0;
  for (std::size_t at = bytes.find('`'); at != std::string_view::npos;) {
    // A run that reaches the end of the text finds no other byte, so the result is clamped to the
    // size before the length is taken.
    std::size_t end = std::min(bytes.find_first_not_of('`', at), bytes.size());
    longest = std::max(longest, end - at);
    at = bytes.find('`', end);
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

// Contents is called first, then Topic for each topic of the walk. Both build their text in page_,
// which they clear on entry, so its storage is reused from topic to topic.
class MarkdownWriter {
 public:
  MarkdownWriter(const TopicCatalog& catalog, Console& out) : catalog_(catalog), out_(out) {}

  // Written out a piece at a time, never more than a block waiting.
  void Contents(const std::string& title) {
    page_.clear();
    page_ += "# ";
    AppendMarkdownText(page_, title, true);
    page_ += "\n\n";
    for (std::size_t topic = 0; topic < catalog_.Entries().size(); ++topic) {
      page_ += "- [";
      AppendMarkdownText(page_, catalog_.ShownTitle(topic), true);
      page_ += "](#";
      page_ += catalog_.Entries()[topic].Slug;
      page_ += ")\n";
      if (page_.size() >= kContentsBlock) {
        out_.Write(page_);
        page_.clear();
      }
    }
    page_ += "\n";
    out_.Write(page_);
  }

  // Writes the topic out whole: what waits is never more than one topic.
  void Topic(std::size_t topic, const TopicView& read) {
    const CatalogEntry& entry = catalog_.Entries()[topic];
    page_.clear();
    // Writes an explicit anchor, so the "#slug" links from the contents and from other topics do
    // not depend on how a Markdown renderer names its headings.
    page_ += "<a id=\"";
    page_ += entry.Slug;
    page_ += "\"></a>\n\n## ";
    AppendMarkdownText(page_, catalog_.ShownTitle(topic), true);
    page_ += "\n\n";
    std::string_view text = read.Text;
    std::vector<LinkRange> ranges = LinkRanges(read);
    std::int32_t start = 0;
    for (const ParagraphView& paragraph : read.Paragraphs) {
      auto end = start + static_cast<std::int32_t>(paragraph.Text.size());
      // Moves past leading carriage returns, since blank lines already separate the blocks; a
      // paragraph with nothing else writes nothing.
      std::int32_t at = start;
      while (at < end && text[static_cast<std::size_t>(at)] == '\r') ++at;
      if (at < end) {
        if (paragraph.IsWrapped) {
          Inline(read, text, ranges, at, end, false);
          page_ += "\n\n";
        } else {
          // The fence or closing tag ends the last line, so one closing carriage return is
          // dropped.
          std::int32_t shownEnd = text[static_cast<std::size_t>(end - 1)] == '\r' ? end - 1 : end;
          Preformatted(read, text, ranges, at, shownEnd);
        }
      }
      start = end;
    }
    out_.Write(page_);
  }

 private:
  static constexpr std::size_t kContentsBlock = 64 * 1024;

  // Both ranges are half-open: a link 5..9 counts for text 8..20 but not for text 9..20.
  // Unresolved references count too, as they are shown emphasised.
  static bool HasLinks(const std::vector<LinkRange>& ranges, std::int32_t first, std::int32_t end) {
    for (const LinkRange& range : ranges) {
      if (!range.Empty() && range.First < end && range.End > first) return true;
    }
    return false;
  }

  // Markdown inside a fenced block is shown literally, so a link there would not work. Text
  // without links gets the fence; the rest goes out as HTML.
  void Preformatted(const TopicView& read, std::string_view text,
                    const std::vector<LinkRange>& ranges, std::int32_t first, std::int32_t end) {
    std::string_view lines = TextSlice(text, first, end);
    if (!HasLinks(ranges, first, end)) {
      std::string fence = Fence(lines);
      page_ += fence;
      page_ += "text\n";
      AppendPlainText(page_, lines);
      page_ += "\n";
      page_ += fence;
      page_ += "\n\n";
      return;
    }
    // An HTML block keeps the links; it ends at the line with "</pre>".
    page_ += "<pre>";
    Inline(read, text, ranges, first, end, true);
    page_ += "</pre>\n\n";
  }

  // Wrapped text as Markdown inline text, or preformatted text as HTML,
  // onto the page.
  void Inline(const TopicView& read, std::string_view text, const std::vector<LinkRange>& ranges,
              std::int32_t first, std::int32_t end, bool html) {
    // Passes true to AppendMarkdownText for a piece that begins where this stretch begins, as the
    // titles above do, and false for later pieces.
    auto render = [&](std::int32_t from, std::int32_t to) {
      std::string_view bytes = TextSlice(text, from, to);
      if (html) {
        AppendHtmlText(page_, bytes, true);
      } else {
        AppendMarkdownText(page_, bytes, from == first);
      }
    };
    std::int32_t at = first;
    for (std::size_t j = 0; j < ranges.size(); ++j) {
      LinkRange range = ranges[j];
      // Skips ranges whose bytes are already written as well as those outside the stretch. With
      // `at` at 12, a range 5..12 is passed over and 10..15 is cut to 12..15.
      if (range.Empty() || range.End <= at || range.First >= end) continue;
      range.First = std::max(range.First, at);
      range.End = std::min(range.End, end);
      render(at, range.First);
      std::uint16_t target = read.CrossRefs[j].RefValue;
      std::optional<std::size_t> to = catalog_.TopicOf(target);
      // A reference that leads to no topic is only emphasised here; unlike the HTML site, no list
      // of them is kept.
      if (!to || !read.CrossRefs[j].Resolved()) {
        page_ += html ? "<em>" : "*";
        render(range.First, range.End);
        page_ += html ? "</em>" : "*";
      } else if (html) {
        // Uses a tag rather than brackets, because Markdown is not interpreted inside the "<pre>"
        // block.
        page_ += "<a href=\"#";
        page_ += catalog_.Entries()[*to].Slug;
        page_ += "\">";
        render(range.First, range.End);
        page_ += "</a>";
      } else {
        page_ += '[';
        render(range.First, range.End);
        page_ += "](#";
        page_ += catalog_.Entries()[*to].Slug;
        page_ += ')';
      }
      at = range.End;
    }
    // Writes what follows the last link, or the whole stretch when it has none.
    render(at, end);
  }

  const TopicCatalog& catalog_;
  Console& out_;
  std::string page_;
};

}  // namespace

// The contents and the topics before a failure have already gone to `out` when a read error is
// returned, so the caller must not treat that output as complete.
help::ReadResult<bool> WriteMarkdown(help::HelpFile& file, const TopicCatalog& catalog,
                                     const ExportOptions& options, Console& out) {
  MarkdownWriter writer(catalog, out);
  writer.Contents(options.Title);
  return ForEachTopic(file, catalog,
                      [&](std::size_t topic, const TopicView& view) { writer.Topic(topic, view); });
}

}  // namespace kolt
