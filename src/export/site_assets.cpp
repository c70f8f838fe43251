// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/site_assets.h"

namespace kolt {

// Readable on a phone and on a wide screen: one column of at most about 75
// characters, preformatted text scrolling on its own; a dark variant where
// the reader's system asks for one.
const std::string_view kSiteStylesheet = R"css(:root {
  color-scheme: light dark;
  --background: #fdfdfb;
  --text: #1d1d1f;
  --muted: #5c6166;
  --link: #0b57d0;
  --unresolved: #b3261e;
  --panel: #f1f1ed;
}
@media (prefers-color-scheme: dark) {
  :root {
    --background: #16181c;
    --text: #e4e4e4;
    --muted: #a0a6ad;
    --link: #8ab4f8;
    --unresolved: #f28b82;
    --panel: #23262c;
  }
}
html { background: var(--background); color: var(--text); }
body {
  margin: 0 auto;
  max-width: 48rem;
  padding: 0.75rem 1rem 2rem;
  font: 1rem/1.55 system-ui, -apple-system, "Segoe UI", sans-serif;
  overflow-wrap: break-word;
}
a { color: var(--link); }
h1 { font-size: 1.6rem; line-height: 1.25; }
h2 { font-size: 1.3rem; line-height: 1.3; }
pre {
  overflow-x: auto;
  tab-size: 8;
  background: var(--panel);
  padding: 0.5rem 0.75rem;
  font: 0.95rem/1.4 ui-monospace, "DejaVu Sans Mono", monospace;
}
.blank { height: 1.55em; }
.numbers { color: var(--muted); font-size: 0.9em; }
.unresolved {
  color: var(--unresolved);
  text-decoration: underline wavy var(--unresolved);
}
.unresolved::after { content: "?"; font-size: 0.75em; vertical-align: super; }
header.site {
  display: flex;
  flex-wrap: wrap;
  gap: 0.5rem 1rem;
  align-items: center;
  justify-content: space-between;
  border-bottom: 1px solid var(--muted);
  padding-bottom: 0.5rem;
}
header.site .home { font-weight: 600; text-decoration: none; }
form.search { display: flex; gap: 0.4rem; align-items: center; }
form.search input { width: 12rem; max-width: 55vw; font: inherit; }
form.search button { font: inherit; }
.results { background: var(--panel); padding: 0.25rem 1rem; margin-top: 0.75rem; }
nav.steps {
  display: flex;
  flex-wrap: wrap;
  justify-content: space-between;
  gap: 0.5rem 1rem;
  border-top: 1px solid var(--muted);
  margin-top: 2rem;
  padding-top: 0.5rem;
}
nav.steps .next { margin-left: auto; text-align: right; }
ol.topics li { margin: 0.15rem 0; }
@media (max-width: 32rem) {
  body { padding: 0.5rem 0.6rem 1.5rem; }
  nav.steps { flex-direction: column; }
  nav.steps .next { margin-left: 0; text-align: left; }
}
)css";

// Search without a server: the words of every topic are in search-index.js,
// loaded the first time a search is made. Without scripts the form leads to
// the index page, which lists every topic.
const std::string_view kSiteSearchScript = R"js("use strict";
(function () {
  var form = document.querySelector("form.search");
  var results = document.getElementById("results");
  if (!form || !results) return;
  var input = form.querySelector("input");
  var base = form.getAttribute("data-base") || "";

  function words(text) {
    return text.toLowerCase().match(/[\p{L}\p{N}]+/gu) || [];
  }

  function withIndex(then) {
    if (window.koltSearchIndex) return then(window.koltSearchIndex);
    var script = document.createElement("script");
    script.src = base + "search-index.js";
    script.onload = function () { then(window.koltSearchIndex || []); };
    document.head.appendChild(script);
  }

  function show(query, index) {
    var wanted = words(query);
    results.textContent = "";
    var heading = document.createElement("h2");
    results.appendChild(heading);
    var list = document.createElement("ol");
    var found = 0;
    index.forEach(function (entry) {
      var haystack = " " + entry[2] + " ";
      var all = wanted.every(function (word) { return haystack.indexOf(" " + word) >= 0; });
      if (!all || wanted.length === 0) return;
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = base + entry[0];
      link.textContent = entry[1];
      item.appendChild(link);
      list.appendChild(item);
      found += 1;
    });
    heading.textContent = found === 1 ? "1 topic found" : found + " topics found";
    results.appendChild(list);
    results.hidden = false;
  }

  form.addEventListener("submit", function (event) {
    event.preventDefault();
    var query = input.value;
    withIndex(function (index) { show(query, index); });
  });

  var asked = new URLSearchParams(window.location.search).get("q");
  if (asked) {
    input.value = asked;
    withIndex(function (index) { show(asked, index); });
  }
})();
)js";

}  // namespace kolt
