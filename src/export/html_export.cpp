// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/html_export.h"

#include <stdexcept>

#include "common/json_writer.h"
#include "common/short_string.h"
#include "export/export_topic.h"
#include "export/shown_text.h"
#include "export/site_assets.h"

namespace kolt {
namespace {

// Renders a help file as a static HTML site and hands its files to an OutputTarget. The stylesheet
// and search script go out first; then one walk over the topics adds a search entry for each and
// either a page of its own or an article in the single page. Rendering a topic also collects its
// cross-references that lead nowhere, so the list of them can only be written after the walk. A
// failed write leaves as an exception, while a topic that cannot be read comes back as an error
// result.
constexpr const char* kIndexPage = "index.html";
constexpr const char* kStylesheet = "style.css";
constexpr const char* kSearchScript = "search.js";
constexpr const char* kSearchIndex = "search-index.js";

// A file of the site, written whole when it is closed; a failed write ends
// the export.
class SiteFile {
 public:
  SiteFile(OutputTarget& target, std::string name) : target_(target), name_(std::move(name)) {}
  SiteFile& operator<<(std::string_view text) {
    text_ += text;
    return *this;
  }
  // Nothing reaches the target before this call; a SiteFile dropped without it writes nothing.
  void Close() {
    Status written = target_.WriteFile(name_, text_);
    if (!written) throw std::runtime_error(written.Message);
    text_.clear();
  }

 private:
  OutputTarget& target_;
  std::string name_;
  std::string text_;
};

// A file of the site that grows with the text (the single page, the search
// index), written a piece at a time as it is made; a failed write ends the
// export when it is closed.
class StreamedSiteFile {
 public:
  // When the file cannot be begun this throws before out_ is set. The destructor does not run for
  // an object whose constructor threw, so it can count on out_.
  StreamedSiteFile(OutputTarget& target, std::string name)
      : target_(target), name_(std::move(name)) {
    Result<std::unique_ptr<CheckedOutput>> begun = target_.BeginFile(name_);
    if (!begun) throw std::runtime_error(begun.Error().Message);
    out_ = std::move(begun).Value();
  }
  StreamedSiteFile(const StreamedSiteFile&) = delete;
  StreamedSiteFile& operator=(const StreamedSiteFile&) = delete;
  // One that a failure leaves unfinished still gives its handle back.
  ~StreamedSiteFile() {
    if (!closed_) out_->Finish();
  }
  StreamedSiteFile& operator<<(std::string_view text) {
    out_->Write(text);
    return *this;
  }
  void Close() {
    // Set before finishing, since FinishFile already finishes the output: if the throw below
    // unwinds, the destructor must not finish it a second time.
    closed_ = true;
    Status written = target_.FinishFile(name_, *out_);
    if (!written) throw std::runtime_error(written.Message);
  }

 private:
  OutputTarget& target_;
  std::string name_;
  std::unique_ptr<CheckedOutput> out_;
  bool closed_ = false;
};

// A cross-reference that leads to no topic, for the index page's list.
struct Unresolved {
  // 0-based index into the catalog, unlike Entry.
  std::size_t Topic = 0;
  std::size_t Entry = 0;  // 1-based
  // Already escaped, so the list adds it as it stands; empty when the reference shows no text.
  std::string ShownHtml;
  std::uint16_t Target = 0;
};

// The numbers 3 and 7 give "3, 7"; an empty list gives an empty string.
std::string NumbersText(const std::vector<std::uint16_t>& numbers) {
  std::string text;
  for (std::uint16_t number : numbers) {
    if (!text.empty()) text += ", ";
    text += std::to_string(number);
  }
  return text;
}

// Keeps references to the file, catalog, options and target, which must outlive it. The unresolved
// list is not cleared between runs, so one writer serves one Write.
class SiteWriter {
 public:
  SiteWriter(help::HelpFile& file, const TopicCatalog& catalog, const ExportOptions& options,
             OutputTarget& target)
      : file_(file),
        catalog_(catalog),
        options_(options),
        target_(target),
        single_(options.SinglePage),
        siteTitle_(HtmlText(options.Title, false)) {}

  // Gives the four fixed names first, then the topic pages in the order of the walk; a single-page
  // site has just the four. These names become the manifest when the caller commits them, so a
  // file written here must also be listed.
  help::ReadResult<std::vector<std::string>> Write() {
    std::vector<std::string> files = {kIndexPage, kStylesheet, kSearchScript, kSearchIndex};
    WriteAsset(kStylesheet, kSiteStylesheet);
    WriteAsset(kSearchScript, kSiteSearchScript);
    // Stays open for the whole walk, because each topic adds its own entry as it is read.
    StreamedSiteFile searchIndex(target_, kSearchIndex);
    searchIndex << "window.koltSearchIndex = [\n";
    std::optional<StreamedSiteFile> single;
    if (single_) {
      // Built in place, since a StreamedSiteFile cannot be copied. The topic list can already be
      // written here because it needs only the catalog, not the topics' text.
      single.emplace(target_, kIndexPage);
      *single << PageStart(options_.Title) << "<h1>" << siteTitle_ << "</h1>\n"
              << TopicList(2) << "<main>\n";
    }
    const std::vector<CatalogEntry>& entries = catalog_.Entries();
    help::ReadResult<bool> walked =
        ForEachTopic(file_, catalog_, [&](std::size_t topic, const TopicView& read) {
          searchIndex << SearchEntry(topic, read);
          if (single_) {
            *single << "<article id=\"" << entries[topic].Slug << "\">\n<h2>"
                    << HtmlText(catalog_.ShownTitle(topic), false) << "</h2>\n"
                    << TopicBody(topic, read) << Steps(topic) << "</article>\n";
            return;
          }
          std::string name = entries[topic].Slug + ".html";
          files.push_back(name);
          SiteFile page(target_, name);
          page << PageStart(catalog_.ShownTitle(topic) + " - " + options_.Title) << "<main>\n<h1>"
               << HtmlText(catalog_.ShownTitle(topic), false) << "</h1>\n"
               << TopicBody(topic, read) << "</main>\n"
               << Steps(topic) << PageEnd();
          page.Close();
        });
    // Leaves with the streamed files still open; their destructors finish them.
    if (!walked) return walked.Error();
    // The last entry also ends in a comma. That is valid in a JavaScript array but would not be in
    // JSON, so this file has to stay a script.
    searchIndex << "];\n";
    searchIndex.Close();
    if (single_) {
      *single << "</main>\n" << UnresolvedList(2) << PageEnd();
      single->Close();
    } else {
      // Written after the topic pages, because UnresolvedList is complete only once their bodies
      // have been rendered.
      SiteFile index(target_, kIndexPage);
      index << PageStart(options_.Title) << "<main>\n<h1>" << siteTitle_ << "</h1>\n"
            << TopicList(2) << UnresolvedList(2) << "</main>\n"
            << PageEnd();
      index.Close();
    }
    return files;
  }

 private:
  void WriteAsset(const char* name, std::string_view text) {
    SiteFile asset(target_, name);
    asset << text;
    asset.Close();
  }

  // For a slug "setup" this is "#setup" on a single page and "setup.html" otherwise. The single
  // page's article ids must match it.
  std::string Href(std::size_t topic) const {
    const std::string& slug = catalog_.Entries()[topic].Slug;
    return single_ ? "#" + slug : slug + ".html";
  }
  // The third entry of topic "setup" is "x3" on its own page. On a single page the topics share
  // one document, where ids must be unique, so it becomes "setup.x3".
  std::string CrossRefId(std::size_t topic, std::size_t entry) const {
    std::string id = JoinString({"x", std::to_string(entry)});
    return single_ ? catalog_.Entries()[topic].Slug + "." + id : id;
  }
  // The same entry is reached by "setup.html#x3" or, on a single page, "#setup.x3".
  std::string CrossRefHref(std::size_t topic, std::size_t entry) const {
    return (single_ ? "#" : catalog_.Entries()[topic].Slug + ".html#") + CrossRefId(topic, entry);
  }

  // Takes the title as plain text and escapes it here, while siteTitle_ goes in already escaped;
  // passing an escaped title would escape it twice. The stylesheet and index names are spelled out
  // in the markup and must follow the constants above.
  std::string PageStart(const std::string& title) const {
    return "<!DOCTYPE html>\n<html lang=\"" + HtmlText(options_.Language, false) +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           HtmlText(title, false) +
           "</title>\n<link rel=\"icon\" href=\"data:,\">\n"
           "<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n"
           "<header class=\"site\">\n<a class=\"home\" href=\"index.html\">" +
           siteTitle_ +
           "</a>\n<form class=\"search\" action=\"index.html\" method=\"get\" "
           "role=\"search\">\n<label for=\"q\">Search</label>\n"
           "<input id=\"q\" name=\"q\" type=\"search\">\n"
           "<button type=\"submit\">Find</button>\n</form>\n</header>\n"
           "<div id=\"results\" class=\"results\" aria-live=\"polite\" hidden></div>\n";
  }
  // The script comes last in the body so that the search form and the results element exist when
  // it runs.
  static std::string PageEnd() { return "<script src=\"search.js\"></script>\n</body>\n</html>\n"; }

  std::string TopicList(int level) const {
    std::string heading = JoinString({"h", std::to_string(level)});
    std::string out = "<nav aria-label=\"Topics\">\n<" + heading + ">Topics</" + heading +
                      ">\n<ol class=\"topics\">\n";
    for (std::size_t topic = 0; topic < catalog_.Entries().size(); ++topic) {
      const CatalogEntry& entry = catalog_.Entries()[topic];
      out += "<li><a href=\"" + Href(topic) + "\">" + HtmlText(catalog_.ShownTitle(topic), false) +
             "</a>";
      if (!entry.ContextNumbers.empty()) {
        out += " <span class=\"numbers\">" + NumbersText(entry.ContextNumbers) + "</span>";
      }
      out += "</li>\n";
    }
    return out + "</ol>\n</nav>\n";
  }

  // Each item links to the id that Inline or TopicBody gave the reference, so those two must write
  // a span for each entry they add to the list.
  std::string UnresolvedList(int level) const {
    if (unresolved_.empty()) return {};
    std::string heading = JoinString({"h", std::to_string(level)});
    std::string out = "<section aria-label=\"Unresolved cross-references\">\n<" + heading +
                      ">Cross-references that lead to no topic</" + heading + ">\n<ul>\n";
    for (const Unresolved& reference : unresolved_) {
      std::string shown = reference.ShownHtml.empty() ? "(no text)" : reference.ShownHtml;
      out += "<li><a href=\"" + CrossRefHref(reference.Topic, reference.Entry) + "\">" + shown +
             "</a> in <a href=\"" + Href(reference.Topic) + "\">" +
             HtmlText(catalog_.ShownTitle(reference.Topic), false) + "</a>: ";
      // An entry holding kUnresolvedTarget has no number worth showing; the others name the number
      // that was looked up.
      out +=
          reference.Target == help::kUnresolvedTarget
              ? std::string("its target was never defined")
              : JoinString({"no topic has the context number ", std::to_string(reference.Target)});
      out += "</li>\n";
    }
    return out + "</ul>\n</section>\n";
  }

  // The first topic gets no previous link and the last no next link, so a help file with one topic
  // has an empty navigation element.
  std::string Steps(std::size_t topic) const {
    std::string out = "<nav class=\"steps\" aria-label=\"Previous and next topic\">\n";
    if (topic > 0) {
      out += "<a class=\"prev\" rel=\"prev\" href=\"" + Href(topic - 1) + "\">&larr; " +
             HtmlText(catalog_.ShownTitle(topic - 1), false) + "</a>\n";
    }
    if (topic + 1 < catalog_.Entries().size()) {
      out += "<a class=\"next\" rel=\"next\" href=\"" + Href(topic + 1) + "\">" +
             HtmlText(catalog_.ShownTitle(topic + 1), false) + " &rarr;</a>\n";
    }
    return out + "</nav>\n";
  }

  // One inline array of address, title and searchable words; the order is what the search script
  // has to read. The JSON writer does the quoting, and the closing comma joins the entry to the
  // next.
  std::string SearchEntry(std::size_t topic, const TopicView& read) const {
    std::string joined = SearchWords(read.Text);
    JsonWriter entry;
    entry.BeginArray(JsonWriter::kInline);
    entry.String(Href(topic));
    entry.String(catalog_.ShownTitle(topic));
    entry.String(joined);
    entry.EndArray();
    return entry.TakeWritten() + ",\n";
  }

  // The bytes [first, end) of the text, with the cross-references in them,
  // onto out.
  void Inline(std::string& out, std::size_t topic, const TopicView& read, std::string_view text,
              const std::vector<LinkRange>& ranges, std::int32_t first, std::int32_t end,
              bool preformatted) {
    // The first byte not yet written; the text before it is already in out.
    std::int32_t at = first;
    for (std::size_t j = 0; j < ranges.size(); ++j) {
      LinkRange range = ranges[j];
      if (range.Empty() || range.End <= first || range.First >= end) continue;
      // Cuts the link to the bytes still to be written. If a paragraph's leading carriage returns
      // were skipped and first is 6, a range 4..9 becomes 6..9. One lying wholly before this point
      // comes out empty and is passed over, so ranges are expected in rising order.
      range.First = std::max(range.First, at);
      range.End = std::min(range.End, end);
      if (range.Empty()) continue;
      AppendHtmlText(out, TextSlice(text, at, range.First), preformatted);
      std::string_view shown = TextSlice(text, range.First, range.End);
      std::uint16_t target = read.CrossRefs[j].RefValue;
      std::optional<std::size_t> to = catalog_.TopicOf(target);
      // A link needs both a resolved entry and a topic in the catalog with that number; without
      // either, the text is marked and listed instead.
      if (read.CrossRefs[j].Resolved() && to) {
        out += "<a href=\"";
        out += Href(*to);
        out += "\">";
        AppendHtmlText(out, shown, preformatted);
        out += "</a>";
      } else {
        std::string shownHtml = HtmlText(shown, preformatted);
        out += "<span class=\"unresolved\" id=\"";
        out += CrossRefId(topic, j + 1);
        out += "\" title=\"This cross-reference leads to no topic.\">";
        out += shownHtml;
        out += "</span>";
        // Moves the escaped text into the list, so this must come after it was added to the page.
        unresolved_.push_back({topic, j + 1, std::move(shownHtml), target});
      }
      at = range.End;
    }
    AppendHtmlText(out, TextSlice(text, at, end), preformatted);
  }

  // Paragraph offsets are running sums of the paragraph sizes, the same offsets LinkRanges uses,
  // so both must count the same bytes.
  std::string TopicBody(std::size_t topic, const TopicView& read) {
    std::string_view text = read.Text;
    std::vector<LinkRange> ranges = LinkRanges(read);
    const CatalogEntry& entry = catalog_.Entries()[topic];
    std::string out;
    // Leaves a quarter more than the text for markup: 8000 bytes reserve 10000. The string still
    // grows if that is too little.
    out.reserve(text.size() + text.size() / 4);
    if (!entry.ContextNumbers.empty()) {
      out += "<p class=\"numbers\">Context ";
      out += entry.ContextNumbers.size() == 1 ? "number " : "numbers ";
      out += NumbersText(entry.ContextNumbers);
      out += "</p>\n";
    }
    std::int32_t start = 0;
    for (const ParagraphView& paragraph : read.Paragraphs) {
      auto end = start + static_cast<std::int32_t>(paragraph.Text.size());
      std::int32_t at = start;
      // Each leading carriage return becomes one blank line. A paragraph "\r\rAb" gives two of
      // them and then the text; one made only of carriage returns gives no paragraph element.
      for (; at < end && text[static_cast<std::size_t>(at)] == '\r'; ++at) {
        out += "<div class=\"blank\"></div>\n";
      }
      if (paragraph.IsWrapped && at < end) {
        out += "<p>";
        Inline(out, topic, read, text, ranges, at, end, false);
        out += "</p>\n";
      } else if (!paragraph.IsWrapped && at < end) {
        // Drops one closing carriage return, which would show as an extra line. The byte at `at`
        // is not a carriage return here, so at least one byte remains.
        std::int32_t shownEnd = text[static_cast<std::size_t>(end - 1)] == '\r' ? end - 1 : end;
        out += "<pre>";
        Inline(out, topic, read, text, ranges, at, shownEnd, true);
        out += "</pre>\n";
      }
      start = end;
    }
    // A cross-reference that shows nothing is listed all the same.
    for (std::size_t j = 0; j < ranges.size(); ++j) {
      const CrossRefEntry& reference = read.CrossRefs[j];
      // Empty ranges also come from references that overlap an earlier one. Those that do lead to
      // a topic are left out; the others get an empty span, so the list has an id to link to.
      if (ranges[j].Empty() && !(reference.Resolved() && catalog_.TopicOf(reference.RefValue))) {
        out += "<span class=\"unresolved\" id=\"" + CrossRefId(topic, j + 1) + "\"></span>\n";
        unresolved_.push_back({topic, j + 1, {}, reference.RefValue});
      }
    }
    return out;
  }

  help::HelpFile& file_;
  const TopicCatalog& catalog_;
  const ExportOptions& options_;
  OutputTarget& target_;
  bool single_;
  std::string siteTitle_;
  std::vector<Unresolved> unresolved_;
};

}  // namespace

// May also throw std::runtime_error when a file cannot be written, so a caller has to handle both
// that and the returned error.
help::ReadResult<std::vector<std::string>> WriteHtmlSite(help::HelpFile& file,
                                                         const TopicCatalog& catalog,
                                                         const ExportOptions& options,
                                                         OutputTarget& target) {
  return SiteWriter(file, catalog, options, target).Write();
}

}  // namespace kolt
