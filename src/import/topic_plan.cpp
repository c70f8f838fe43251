// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/topic_plan.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "common/short_string.h"
#include "helpformat/help_file_format.h"
#include "platform/path_names.h"

namespace kolt {
namespace {

// kolt's own first automatic number.
constexpr std::uint32_t kFirstAutomaticNumber = 3;
// The anchors kolt-export gives its topics carry the context number.
constexpr std::string_view kNumberedAnchor = "topic-";

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// The digits must fill the whole text: "12" gives 12, while "12a" stops from_chars before the end
// and gives nothing. A minus sign fails too, because the value is unsigned. kUndefinedRefValue and
// anything above it are refused.
std::optional<std::uint16_t> NumberOf(std::string_view digits) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      value >= kUndefinedRefValue) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// "#Name", "#Name=12", with anything after a blank (classes, keys) ignored.
std::optional<HeadingAttribute> ParseAttribute(std::string_view inside) {
  inside = Trimmed(inside);
  if (inside.size() < 2 || inside.front() != '#') return std::nullopt;
  inside.remove_prefix(1);
  // find_first_of gives npos when no blank follows, and min turns that into the end of the text.
  std::size_t end = std::min(inside.find_first_of(" \t"), inside.size());
  std::string_view word = inside.substr(0, end);
  HeadingAttribute attribute;
  std::size_t equals = word.find('=');
  attribute.Id = std::string(word.substr(0, equals));
  if (attribute.Id.empty()) return std::nullopt;
  if (equals != std::string_view::npos) {
    attribute.Number = NumberOf(word.substr(equals + 1));
    // A number that cannot be read rejects the whole attribute, so TrailingAttribute leaves
    // "{#Name=x}" in the heading's text.
    if (!attribute.Number) return std::nullopt;
  }
  return attribute;
}

// True when the paragraph holds at least one HTML tag and nothing but anchor tags and blanks. On
// false, ids may already hold some entries, so a caller may use them only on true.
bool IsAnchorParagraph(cmark_node* paragraph, std::vector<std::string>& ids) {
  bool any = false;
  for (cmark_node* child : ChildrenOf(paragraph)) {
    cmark_node_type type = cmark_node_get_type(child);
    if (type == CMARK_NODE_SOFTBREAK) continue;
    if (type == CMARK_NODE_TEXT && Trimmed(LiteralOf(child)).empty()) continue;
    if (type != CMARK_NODE_HTML_INLINE) return false;
    bool only = false;
    for (std::string& id : AnchorIdsIn(LiteralOf(child), only)) ids.push_back(std::move(id));
    if (!only) return false;
    any = true;
  }
  return any;
}

// A list of nothing but links to headings of the document, right after the
// document's first heading: a table of contents (kolt-export writes one),
// which the viewer's index replaces.
bool IsContentsList(cmark_node* list) {
  if (list == nullptr || cmark_node_get_type(list) != CMARK_NODE_LIST) return false;
  for (cmark_node* item : ChildrenOf(list)) {
    std::vector<cmark_node*> blocks = ChildrenOf(item);
    // An item with a nested list has a second block, so a list with sublevels does not count as
    // contents.
    if (blocks.size() != 1 || cmark_node_get_type(blocks[0]) != CMARK_NODE_PARAGRAPH) return false;
    std::vector<cmark_node*> inlines = ChildrenOf(blocks[0]);
    if (inlines.size() != 1 || cmark_node_get_type(inlines[0]) != CMARK_NODE_LINK ||
        !UrlOf(inlines[0]).starts_with('#')) {
      return false;
    }
  }
  return true;
}

std::string PlainPath(std::string_view path) {
  return NormalPath(path);
}

}  // namespace

std::optional<HeadingAttribute> TrailingAttribute(std::string& text) {
  std::string_view trimmed = Trimmed(text);
  if (!trimmed.ends_with('}')) return std::nullopt;
  std::size_t open = trimmed.rfind('{');
  if (open == std::string_view::npos) return std::nullopt;
  std::optional<HeadingAttribute> attribute =
      ParseAttribute(trimmed.substr(open + 1, trimmed.size() - open - 2));
  if (attribute) {
    // trimmed is a view into text, so its offset must be taken before text is replaced. The offset
    // counts the leading blanks that Trimmed skipped.
    std::size_t start = static_cast<std::size_t>(trimmed.data() - text.data());
    text = std::string(Trimmed(text.substr(0, start + open)));
  }
  return attribute;
}

// Each run of bytes other than ASCII letters and digits becomes one '_', written only once another
// word byte follows. Such runs at the start or the end therefore leave nothing. "Set up: files"
// gives "Set_up_files", "3rd step" gives "Topic_3rd_step", and a text without any word byte gives
// "Topic". Names may repeat here; GiveNames makes them distinct.
std::string MakeTopicName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    if (!IsWordByte(static_cast<unsigned char>(c)) || c == '_') {
      gap = !name.empty();
      continue;
    }
    if (name.size() >= kLongestMadeWords) break;
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  if (name.empty()) return "Topic";
  if (name.front() >= '0' && name.front() <= '9') name.insert(0, "Topic_");
  return name;
}

std::string HeadingSlug(std::string_view text) {
  std::string slug;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') {
      // Only ASCII letters are lowered. Bytes from 0x80 up are kept unchanged, so UTF-8 letters
      // stay whole. "What's New?" gives "whats-new".
      slug += static_cast<char>(byte - 'A' + 'a');
    } else if (IsWordByte(byte) || byte == '-' || byte >= 0x80) {
      slug += c;
    } else if (byte == ' ') {
      slug += '-';
    }
  }
  return slug;
}

std::vector<std::string> AnchorIdsIn(std::string_view html, bool& onlyAnchors) {
  std::vector<std::string> ids;
  onlyAnchors = true;
  std::size_t at = 0;
  while (at < html.size()) {
    char c = html[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++at;
      continue;
    }
    std::size_t close = html.find('>', at);
    if (c != '<' || close == std::string_view::npos) {
      // Text outside a tag, or a tag that is never closed, ends the scan. The ids found so far are
      // still returned.
      onlyAnchors = false;
      return ids;
    }
    std::string_view tag = html.substr(at + 1, close - at - 1);
    at = close + 1;
    if (tag == "/a") continue;
    if (!tag.starts_with("a ")) {
      // Another tag clears the flag, but the scan goes on, so anchors after it are still
      // collected.
      onlyAnchors = false;
      continue;
    }
    for (std::string_view attribute : {"id=\"", "name=\""}) {
      std::size_t found = tag.find(attribute);
      if (found == std::string_view::npos) continue;
      std::size_t begin = found + attribute.size();
      std::size_t end = tag.find('"', begin);
      if (end != std::string_view::npos) ids.emplace_back(tag.substr(begin, end - begin));
      // A tag gives at most one id; when it has both attributes, id is taken and name is ignored.
      break;
    }
  }
  return ids;
}

std::optional<HeadingAttribute> KoltComment(std::string_view html) {
  html = Trimmed(html);
  constexpr std::string_view kOpen = "<!--";
  constexpr std::string_view kClose = "-->";
  if (!html.starts_with(kOpen) || !html.ends_with(kClose)) return std::nullopt;
  // 7 is the length of the opening and closing marks together, 4 + 3.
  std::string_view inside = Trimmed(html.substr(kOpen.size(), html.size() - 7));
  if (!inside.starts_with("kolt:")) return std::nullopt;
  inside = Trimmed(inside.substr(5));
  // The braces are optional: "kolt: {#Name=12}" and "kolt: #Name=12" read the same.
  if (inside.starts_with('{') && inside.ends_with('}'))
    inside = inside.substr(1, inside.size() - 2);
  return ParseAttribute(inside);
}

TopicPlan::TopicPlan(const std::vector<MarkdownFile>& files, const ImportOptions& options,
                     std::vector<ImportMessage>& warnings)
    : files_(files), options_(options), warnings_(warnings), anchors_(files.size()) {
  for (const MarkdownFile& file : files) paths_.push_back(PlainPath(file.Name));
  std::size_t keptBytes = 0;
  for (std::size_t file = 0; file < files.size(); ++file) {
    // One walk lasts for all windows of a file, so a topic, its pending anchors and the slug
    // counts carry over from window to window. The next file starts afresh.
    FileWalk walk;
    walk.File = file;
    auto plan = [&](const MarkdownTree& tree, int linesBefore, std::size_t count) {
      PlanWindow(walk, tree.Root(), linesBefore, count);
      // The topics record this index, so the windows must be planned in order and exactly once.
      ++walk.Window;
    };
    // A link reference definition can change a heading's text in another
    // window. Text without "]:" holds none, and is planned as it is cut.
    std::string_view text = files[file].Text;
    bool mayDefine = text.find("]:") != std::string_view::npos;
    // kolt-export's contents, which the plan leaves out, are the first
    // three blocks.
    documents_.push_back(ReadInWindows(text, options.WindowBytes, options.HeadingLevel, 2,
                                       mayDefine ? WindowVisit() : WindowVisit(plan)));
    if (mayDefine) {
      // The document is completely cut by now. Each window is parsed again with it at hand, and
      // all blocks of the tree are planned.
      WindowParser parser(text, documents_.back());
      for (std::size_t window = 0; window < documents_.back().Windows.size(); ++window) {
        int linesBefore = 0;
        const MarkdownTree& tree = parser.Parse(window, linesBefore);
        plan(tree, linesBefore, ChildrenOf(tree.Root()).size());
      }
    }
    // PlanWindow adds the preamble when it meets the first topic heading. A file without such a
    // heading gets its only topic here.
    if (!walk.Current) AddPreamble(walk);
    // The trees kept for the second pass stay a small part of the text.
    if (documents_.back().Whole) {
      keptBytes += files[file].Text.size();
      // keptBytes is summed over the files and never falls. With WindowBytes at 100 and whole
      // files of 60, 30 and 20 bytes, the third brings the sum to 110 and loses its tree, as does
      // every whole file after it.
      if (keptBytes > options.WindowBytes) documents_.back().Whole.reset();
    }
  }
  if (topics_.size() > static_cast<std::size_t>(kMaxIndexEntries)) {
    error_ = ImportMessage{
        files.back().Name, 0,
        JoinString({"the headings make ", std::to_string(topics_.size()),
                    " topics, but a help file indexes at most ", std::to_string(kMaxIndexEntries),
                    " (a lower --heading-level makes fewer)"})};
    // The topics have no names or numbers yet at this point, so Error() must be checked before
    // they are used.
    return;
  }
  // Names come first because GiveNumbers looks up the numbers from the options by topic name.
  GiveNames(attributes_);
  GiveNumbers(attributes_, anchorNumbers_);
}

void TopicPlan::Warn(std::size_t file, int line, std::string text) {
  warnings_.push_back({files_[file].Name, line, std::move(text)});
}

void TopicPlan::AddAnchor(std::size_t file, const std::string& anchor, std::size_t topic) {
  // emplace keeps an existing entry, so an anchor that occurs twice leads to the topic that had it
  // first. Lowered works the same way for anchors that differ only in case.
  anchors_[file].Exact.emplace(anchor, topic);
  std::string lowered = anchor;
  for (char& c : lowered) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  anchors_[file].Lowered.emplace(lowered, topic);
  if (!anchors_[file].First) anchors_[file].First = topic;
  // The first readable number stays: "topic-12" gives 12, and later anchors of the topic cannot
  // change it. The topic's entry in anchorNumbers_ must exist before this call.
  if (!anchor.starts_with(kNumberedAnchor) || anchorNumbers_[topic]) return;
  anchorNumbers_[topic] = NumberOf(std::string_view(anchor).substr(kNumberedAnchor.size()));
}

std::string TopicPlan::HeadingAnchor(FileWalk& walk, const std::string& text) {
  std::string slug = HeadingSlug(text);
  // Repeated headings get "setup", "setup-1", "setup-2". The count depends on the order of calls,
  // so each heading must pass through here once, in document order.
  int seen = walk.SlugCounts[slug]++;
  return seen == 0 ? slug : slug + "-" + std::to_string(seen);
}

void TopicPlan::PlanWindow(FileWalk& walk, cmark_node* root, int linesBefore, std::size_t count) {
  std::vector<cmark_node*> blocks = ChildrenOf(root);
  // Only the first count blocks are planned in this call.
  blocks.resize(count);
  std::size_t file = walk.File;
  auto isTopicHeading = [&](cmark_node* node) {
    return node != nullptr && cmark_node_get_type(node) == CMARK_NODE_HEADING &&
           cmark_node_get_heading_level(node) <= options_.HeadingLevel;
  };
  std::size_t first = 0;
  // kolt-export's contents: a first heading, then only a list of links.
  if (walk.Window == 0 && blocks.size() >= 2 && isTopicHeading(blocks[0]) &&
      cmark_node_get_heading_level(blocks[0]) == 1 && IsContentsList(blocks[1]) &&
      (blocks.size() == 2 || cmark_node_get_type(blocks[2]) == CMARK_NODE_HEADING ||
       cmark_node_get_type(blocks[2]) == CMARK_NODE_PARAGRAPH)) {
    // The heading makes no topic, but its slug is still counted, so a later heading with the same
    // text gets "-1" as it would with this one in place.
    HeadingAnchor(walk, PlainTextOf(blocks[0]));
    first = 2;
  }
  for (std::size_t i = first; i < blocks.size(); ++i) {
    cmark_node* block = blocks[i];
    cmark_node_type type = cmark_node_get_type(block);
    cmark_node* next = i + 1 < blocks.size() ? blocks[i + 1] : nullptr;
    int line = LineOf(block) + linesBefore;
    std::vector<std::string> ids;
    bool onlyAnchors = false;
    if (type == CMARK_NODE_PARAGRAPH && IsAnchorParagraph(block, ids)) onlyAnchors = true;
    if (type == CMARK_NODE_HTML_BLOCK) {
      if (std::optional<HeadingAttribute> attribute = KoltComment(LiteralOf(block))) {
        if (isTopicHeading(next)) {
          // The attribute waits for the heading, which is the next block. The comment itself joins
          // no topic's blocks.
          walk.PendingAttribute = attribute;
        } else {
          Warn(file, line, "this kolt comment stands before no heading that starts a topic");
        }
        continue;
      }
      ids = AnchorIdsIn(LiteralOf(block), onlyAnchors);
    }
    if (onlyAnchors) {
      // Anchors right before a topic heading belong to that heading, and anchors further inside a
      // topic lead to that topic. Before the file's first topic they wait until one exists.
      if (isTopicHeading(next) || !walk.Current) {
        for (std::string& id : ids) walk.PendingAnchors.push_back(std::move(id));
      } else {
        for (const std::string& id : ids) AddAnchor(file, id, *walk.Current);
      }
      continue;
    }
    if (!isTopicHeading(block)) {
      // A heading below the topic level starts no topic; its anchor leads to the topic around it.
      if (type == CMARK_NODE_HEADING && walk.Current)
        AddAnchor(file, HeadingAnchor(walk, PlainTextOf(block)), *walk.Current);
      if (walk.Current) {
        topics_[*walk.Current].Blocks.push_back(i);
      } else {
        if (walk.Preamble.empty()) walk.PreambleLine = line;
        walk.Preamble.push_back(i);
        // HTML blocks alone do not make a preamble worth a topic.
        walk.PreambleHasText = walk.PreambleHasText || type != CMARK_NODE_HTML_BLOCK;
      }
      continue;
    }
    // This must come before the heading's topic is added, so that the preamble stands ahead of it
    // in topics_.
    if (!walk.Current) AddPreamble(walk);
    PlannedTopic topic{file, walk.Window, i, {}, PlainTextOf(block), {}, 0, line};
    std::optional<HeadingAttribute> attribute = TrailingAttribute(topic.Title);
    // An attribute in the heading's own text wins over one from a comment. The pending one is
    // cleared either way, so it cannot reach a later heading.
    if (!attribute) attribute = walk.PendingAttribute;
    walk.PendingAttribute.reset();
    topics_.push_back(std::move(topic));
    // topics_, attributes_ and anchorNumbers_ share one index and must grow together. AddAnchor
    // reads anchorNumbers_ at the new index, so the entries come before the anchors.
    attributes_.push_back(attribute);
    anchorNumbers_.emplace_back();
    walk.Current = topics_.size() - 1;
    // The title has lost its attribute by now, so "Setup {#S}" gets the anchor "setup", and "S" is
    // added as a second one.
    AddAnchor(file, HeadingAnchor(walk, topics_.back().Title), *walk.Current);
    if (attribute) AddAnchor(file, attribute->Id, *walk.Current);
    for (const std::string& id : walk.PendingAnchors) AddAnchor(file, id, *walk.Current);
    walk.PendingAnchors.clear();
  }
}

void TopicPlan::AddPreamble(FileWalk& walk) {
  if (walk.Preamble.empty() || !walk.PreambleHasText || !options_.Preamble) {
    // PendingAnchors is left alone here, so anchors before the first heading go to that heading's
    // topic when no preamble topic is made.
    walk.Preamble.clear();
    return;
  }
  topics_.push_back(
      {walk.File, 0, std::nullopt, std::move(walk.Preamble), {}, {}, 0, walk.PreambleLine});
  walk.Preamble.clear();
  topics_.back().Title = std::string(PathStem(files_[walk.File].Name));
  attributes_.emplace_back();
  anchorNumbers_.emplace_back();
  for (const std::string& id : walk.PendingAnchors) AddAnchor(walk.File, id, topics_.size() - 1);
  walk.PendingAnchors.clear();
}

// Gives every topic a name that is unique without regard to ASCII case. taken holds the names in
// upper case: after "Setup", a topic "setup" becomes "setup_2", and another "Setup" finds _2 taken
// and becomes "Setup_3".
void TopicPlan::GiveNames(const std::vector<std::optional<HeadingAttribute>>& attributes) {
  std::set<std::string> taken;
  auto claim = [&](std::size_t topic, const std::string& base) {
    std::string name = base;
    for (int suffix = 2; taken.contains(UpperCaseAsciiString(name)); ++suffix) {
      name = base + "_" + std::to_string(suffix);
    }
    if (name != base) {
      Warn(topics_[topic].File, topics_[topic].Line,
           JoinString({"the topic name ", base, " is taken: this topic is named ", name}));
    }
    taken.insert(UpperCaseAsciiString(name));
    topics_[topic].Name = name;
  };
  // Names asked for come first, so that a made name never takes one.
  for (std::size_t topic = 0; topic < topics_.size(); ++topic) {
    if (attributes[topic]) claim(topic, MakeTopicName(attributes[topic]->Id));
  }
  for (std::size_t topic = 0; topic < topics_.size(); ++topic) {
    if (!attributes[topic]) claim(topic, MakeTopicName(topics_[topic].Title));
  }
}

// A topic's number comes from its attribute, else from the options, else from a "topic-N" anchor.
// The topics left over are numbered in a second loop, once all the fixed numbers are known.
void TopicPlan::GiveNumbers(const std::vector<std::optional<HeadingAttribute>>& attributes,
                            const std::vector<std::optional<std::uint16_t>>& anchorNumbers) {
  std::set<std::uint32_t> reserved;
  // Numbers listed in the options are kept from automatic use even if no topic has the name. They
  // are not in given, so the topic they are meant for can still take them.
  for (const auto& [name, number] : options_.Numbers) reserved.insert(number);
  std::set<std::uint32_t> given;
  std::vector<bool> numbered(topics_.size(), false);
  for (std::size_t topic = 0; topic < topics_.size(); ++topic) {
    PlannedTopic& planned = topics_[topic];
    std::optional<std::uint16_t> number;
    if (attributes[topic] && attributes[topic]->Number) {
      number = attributes[topic]->Number;
    } else if (auto listed = options_.Numbers.find(UpperCaseAsciiString(planned.Name));
               listed != options_.Numbers.end()) {
      number = listed->second;
    } else if (anchorNumbers[topic]) {
      number = anchorNumbers[topic];
    }
    if (!number) continue;
    if (given.contains(*number)) {
      Warn(planned.File, planned.Line,
           JoinString({"context number ", std::to_string(*number),
                       " is given to another topic already: ", planned.Name,
                       " is numbered automatically"}));
      // The earlier topic keeps the number. This one stays unmarked in numbered, so the loop below
      // gives it a free number.
      continue;
    }
    given.insert(*number);
    reserved.insert(*number);
    planned.Number = *number;
    numbered[topic] = true;
  }
  std::uint32_t next = kFirstAutomaticNumber;
  for (std::size_t topic = 0; topic < topics_.size(); ++topic) {
    if (numbered[topic]) continue;
    while (reserved.contains(next)) ++next;
    // With 3 and 5 reserved, three topics get 4, 6 and 7. next only moves up, and numbers below
    // kFirstAutomaticNumber are never given automatically.
    topics_[topic].Number = static_cast<std::uint16_t>(next);
    reserved.insert(next);
  }
}

std::optional<std::size_t> TopicPlan::FindAnchor(std::size_t file, std::string_view anchor) const {
  const FileAnchors& anchors = anchors_[file];
  if (anchor.empty()) return anchors.First;
  // The exact spelling is tried first, so anchors that differ only in case can each be reached.
  // The lowered form is a fallback for links written in another case.
  if (auto found = anchors.Exact.find(std::string(anchor)); found != anchors.Exact.end()) {
    return found->second;
  }
  std::string lowered(anchor);
  for (char& c : lowered) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (auto found = anchors.Lowered.find(lowered); found != anchors.Lowered.end()) {
    return found->second;
  }
  return std::nullopt;
}

std::optional<std::size_t> TopicPlan::FindFile(std::size_t from, std::string_view path) const {
  // Both sides have gone through PlainPath, so a plain string comparison is enough. If two files
  // have the same path, the first is found.
  std::string wanted = PlainPath(JoinPath(ParentPath(paths_[from]), path));
  for (std::size_t file = 0; file < paths_.size(); ++file) {
    if (paths_[file] == wanted) return file;
  }
  return std::nullopt;
}

}  // namespace kolt
