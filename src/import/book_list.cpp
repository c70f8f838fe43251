// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/book_list.h"

#include <algorithm>
#include <memory>

#include "import/markdown_tree.h"
#include "platform/path_names.h"

namespace kolt {

// Parses a book's list as Markdown and walks its tree in document order, turning each link's
// target into a path relative to the list's folder. Paths are compared after normalizing and
// without fragments, so "a.md#x" and "a.md#y" count as one chapter.
std::vector<std::string> BookChapters(std::string_view listPath, std::string_view listText) {
  std::string list = NormalPath(listPath);
  std::vector<std::string> chapters;
  MarkdownTree tree(listText);
  std::unique_ptr<cmark_iter, void (*)(cmark_iter*)> walk(cmark_iter_new(tree.Root()),
                                                          cmark_iter_free);
  for (cmark_event_type event = cmark_iter_next(walk.get()); event != CMARK_EVENT_DONE;
       event = cmark_iter_next(walk.get())) {
    cmark_node* node = cmark_iter_get_node(walk.get());
    // The walk meets a link on entering and on leaving it; only the first counts.
    if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_LINK) continue;
    std::string_view url = UrlOf(node);
    // A link such as "#top" becomes empty here.
    url = url.substr(0, url.find('#'));
    if (url.empty() || HasUrlScheme(url)) continue;
    std::string path = NormalPath(JoinPath(ParentPath(list), url));
    if (path == list || std::find(chapters.begin(), chapters.end(), path) != chapters.end()) {
      continue;
    }
    chapters.push_back(std::move(path));
  }
  return chapters;
}

}  // namespace kolt
