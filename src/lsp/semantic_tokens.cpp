// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The source's parts as the client colours them: a header's keyword, the
// topic names it defines and their numbers, a mark's shown text and its
// target, and comment lines. The types are the protocol's standard ones, so
// that every editor's theme has a colour for them: names and targets are
// both "type", a defining name with the "declaration" modifier.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lsp/features.h"

namespace kolt::lsp {
namespace {

enum TokenType : std::uint32_t { kKeyword, kType, kNumber, kString, kComment };
constexpr std::uint32_t kDeclaration = 1;  // the bit of the legend's first modifier

struct Token {
  std::size_t Begin;
  std::size_t End;
  std::uint32_t Type;
  std::uint32_t Modifiers = 0;
};

std::size_t At(const check::SourcePosition& position) {
  return static_cast<std::size_t>(position.Offset);
}

// The header's keyword: from its first word to the first name, without the
// blanks around it (the whole line when no name was read).
Token HeaderKeyword(std::string_view text, const check::OutlineTopic& topic) {
  std::size_t begin = At(topic.Header->Begin);
  std::size_t end =
      topic.Names.empty() ? At(topic.Header->End) : At(topic.Names.front().Span.Begin);
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return {begin, end, kKeyword};
}

std::vector<Token> TokensOf(const SourceView& view) {
  std::string_view text = view.Source().Text;
  std::vector<Token> tokens;
  for (const check::OutlineTopic& topic : view.Analysis().Outline.Topics) {
    if (topic.Header) tokens.push_back(HeaderKeyword(text, topic));
    for (const check::OutlineName& name : topic.Names) {
      tokens.push_back({At(name.Span.Begin), At(name.Span.End), kType, kDeclaration});
      if (name.NumberSpan) {
        tokens.push_back({At(name.NumberSpan->Begin), At(name.NumberSpan->End), kNumber});
      }
    }
    for (const check::OutlineMark& mark : topic.Marks) {
      if (mark.HasColon) tokens.push_back({At(mark.Shown.Begin), At(mark.Shown.End), kString});
      tokens.push_back({At(mark.TargetSpan.Begin), At(mark.TargetSpan.End), kType});
    }
  }
  // Comment lines: ";" in the first column, which never reach the help file.
  const TextLines& lines = view.Source().Lines;
  for (std::size_t line = 0; line < lines.LineCount(); ++line) {
    std::size_t start = lines.LineStart(line);
    if (start < text.size() && text[start] == ';') {
      tokens.push_back({start, lines.LineEnd(text, line), kComment});
    }
  }
  std::stable_sort(tokens.begin(), tokens.end(),
                   [](const Token& a, const Token& b) { return a.Begin < b.Begin; });
  return tokens;
}

// The protocol's relative encoding: each token's line and start from the
// one before, its length in the client's units; a token does not cross a
// line end, so one that would is cut into a token a line.
class TokenEncoder {
 public:
  explicit TokenEncoder(const SourceView& view) : view_(view) {}

  void Add(const Token& token) {
    std::size_t begin = token.Begin;
    while (begin < token.End) {
      TextPosition start = view_.PositionOf(begin);
      const TextLines& lines = view_.Source().Lines;
      std::size_t lineEnd = lines.LineEnd(view_.Source().Text, start.Line);
      std::size_t end = std::min(token.End, lineEnd);
      std::uint32_t length = view_.PositionOf(end).Character - start.Character;
      if (length > 0) {
        std::uint32_t deltaLine = start.Line - line_;
        std::uint32_t deltaStart = deltaLine == 0 ? start.Character - character_ : start.Character;
        for (std::uint32_t value : {deltaLine, deltaStart, length, token.Type, token.Modifiers}) {
          data_.push_back(value);
        }
        line_ = start.Line;
        character_ = start.Character;
      }
      if (start.Line + 1 >= lines.LineCount()) break;
      begin = lines.LineStart(start.Line + 1);
    }
  }

  Json Take() { return Json{{"data", std::move(data_)}}; }

 private:
  const SourceView& view_;
  std::vector<std::uint32_t> data_;
  std::uint32_t line_ = 0;
  std::uint32_t character_ = 0;
};

}  // namespace

Json SemanticTokensLegend() {
  return {{"tokenTypes", {"keyword", "type", "number", "string", "comment"}},
          {"tokenModifiers", {"declaration"}}};
}

Json SemanticTokens(const SourceView& view) {
  TokenEncoder encoder(view);
  for (const Token& token : TokensOf(view)) encoder.Add(token);
  return encoder.Take();
}

}  // namespace kolt::lsp
