// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_TOPIC_PLAN_H_
#define KOLT_IMPORT_TOPIC_PLAN_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_model.h"
#include "import/markdown_tree.h"
#include "import/markdown_windows.h"

namespace kolt {

// A heading's attribute, "{#Name}" or "{#Name=12}", at the end of its text
// or in a "<!-- kolt: ... -->" comment before it.
struct HeadingAttribute {
  std::string Id;
  std::optional<std::uint16_t> Number;
};

// The attribute at the end of a heading's text, and the text without it.
std::optional<HeadingAttribute> TrailingAttribute(std::string& text);

// A topic name kolt reads as one word, made of a heading's text or id.
std::string MakeTopicName(std::string_view text);

// The anchor GitHub gives a heading: lower case, blanks as "-", other
// punctuation dropped.
std::string HeadingSlug(std::string_view text);

struct PlannedTopic {
  std::size_t File = 0;
  std::size_t Window = 0;  // of its file, which holds all its blocks
  // The heading's top-level block in the window; none: the text before a
  // file's first heading.
  std::optional<std::size_t> Heading;
  std::vector<std::size_t> Blocks;  // the top-level blocks after the heading
  std::string Title;                // the heading's text, without its attribute
  std::string Name;
  std::uint16_t Number = 0;
  int Line = 0;
};

// The first pass over every document, read a window at a time: which
// blocks make which topic, the topics' names and numbers, and the anchors
// that links lead to.
class TopicPlan {
 public:
  TopicPlan(const std::vector<MarkdownFile>& files, const ImportOptions& options,
            std::vector<ImportMessage>& warnings);

  // Set when the topics cannot make a help file.
  const std::optional<ImportMessage>& Error() const { return error_; }
  const std::vector<PlannedTopic>& Topics() const { return topics_; }
  // How each file was cut into windows, for the second pass.
  WindowedDocument& Document(std::size_t file) { return documents_[file]; }

  // The topic an anchor of a file leads to; the empty anchor leads to the
  // file's first topic.
  std::optional<std::size_t> FindAnchor(std::size_t file, std::string_view anchor) const;
  // The imported file that a link's path names, relative to the file the
  // link stands in.
  std::optional<std::size_t> FindFile(std::size_t from, std::string_view path) const;

 private:
  struct FileAnchors {
    std::map<std::string, std::size_t> Exact;
    std::map<std::string, std::size_t> Lowered;
    std::optional<std::size_t> First;
  };
  // What the walk over a file's blocks carries from one window to the next.
  struct FileWalk {
    std::size_t File = 0;
    std::size_t Window = 0;
    std::map<std::string, int> SlugCounts;
    std::vector<std::string> PendingAnchors;
    std::optional<HeadingAttribute> PendingAttribute;
    std::optional<std::size_t> Current;
    std::vector<std::size_t> Preamble;
    bool PreambleHasText = false;
    int PreambleLine = 0;
  };

  void PlanWindow(FileWalk& walk, cmark_node* root, int linesBefore, std::size_t count);
  std::string HeadingAnchor(FileWalk& walk, const std::string& text);
  // The text before a file's first heading, as a topic named after the file.
  void AddPreamble(FileWalk& walk);
  void AddAnchor(std::size_t file, const std::string& anchor, std::size_t topic);
  void GiveNames(const std::vector<std::optional<HeadingAttribute>>& attributes);
  void GiveNumbers(const std::vector<std::optional<HeadingAttribute>>& attributes,
                   const std::vector<std::optional<std::uint16_t>>& anchorNumbers);
  void Warn(std::size_t file, int line, std::string text);

  const std::vector<MarkdownFile>& files_;
  const ImportOptions& options_;
  std::vector<ImportMessage>& warnings_;
  std::vector<PlannedTopic> topics_;
  std::vector<std::optional<HeadingAttribute>> attributes_;
  std::vector<std::optional<std::uint16_t>> anchorNumbers_;
  std::vector<FileAnchors> anchors_;
  std::vector<std::string> paths_;  // each file's path, made plain
  std::vector<WindowedDocument> documents_;
  std::optional<ImportMessage> error_;
};

// The ids of "<a id=...>" and "<a name=...>" tags in HTML; whether the HTML
// holds nothing else (such tags, their "</a>", blanks).
std::vector<std::string> AnchorIdsIn(std::string_view html, bool& onlyAnchors);

// The attribute of a "<!-- kolt: {#Name=12} -->" comment, if the HTML is one.
std::optional<HeadingAttribute> KoltComment(std::string_view html);

}  // namespace kolt

#endif  // KOLT_IMPORT_TOPIC_PLAN_H_
