// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Tokenises tests/editors/highlight_fixture.txt with the TextMate grammar
// under share/kolt/editors/vscode/, through the same tokeniser and regular
// expression engine that editors reading TextMate grammars use, and checks
// the innermost scope at each position of highlight_positions.json.
//
//   node tests/editors/textmate_scopes.mjs     (after npm ci in tests/editors)

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
const textmate = require("vscode-textmate");
const oniguruma = require("vscode-oniguruma");

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..", "..");
const grammarPath = join(root, "share", "kolt", "editors", "vscode", "kolt.tmLanguage.json");

const wasm = readFileSync(join(dirname(require.resolve("vscode-oniguruma")), "onig.wasm"));
await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));

const registry = new textmate.Registry({
  onigLib: Promise.resolve({
    createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
    createOnigString: (text) => new oniguruma.OnigString(text),
  }),
  loadGrammar: async (scopeName) =>
    scopeName === "source.kolt"
      ? textmate.parseRawGrammar(readFileSync(grammarPath, "utf8"), grammarPath)
      : null,
});
const grammar = await registry.loadGrammar("source.kolt");

// The innermost scope of every character, line by line.
const lines = readFileSync(join(here, "highlight_fixture.txt"), "utf8").split("\n");
let state = textmate.INITIAL;
const scopesAt = lines.map((line) => {
  const result = grammar.tokenizeLine(line, state);
  state = result.ruleStack;
  const innermost = new Array(line.length);
  for (const token of result.tokens) {
    for (let i = token.startIndex; i < Math.min(token.endIndex, line.length); i++) {
      innermost[i] = token.scopes[token.scopes.length - 1];
    }
  }
  return innermost;
});

const positions = JSON.parse(readFileSync(join(here, "highlight_positions.json"), "utf8"));
let failures = 0;
for (const { line, column, textmate: expected, what } of positions) {
  const found = scopesAt[line - 1][column - 1];
  if (found !== expected) {
    failures++;
    console.log(`${line}:${column} (${what}): expected ${expected}, found ${found}`);
  }
}
console.log(`${positions.length - failures} of ${positions.length} positions have their scope`);

// The manifest contributes exactly this grammar for the language it declares.
const manifest = JSON.parse(
  readFileSync(join(root, "share", "kolt", "editors", "vscode", "package.json"), "utf8"),
);
const [contributed] = manifest.contributes.grammars;
const firstLine = new RegExp(manifest.contributes.languages[0].firstLine);
const manifestProblems = [
  contributed.scopeName === "source.kolt" || "the manifest names another scope",
  join(dirname(grammarPath), contributed.path) === grammarPath || "the manifest's path is wrong",
  contributed.language === manifest.contributes.languages[0].id || "the grammar's language is undeclared",
  firstLine.test(".topic Intro") || "a header is not recognised as a first line",
  firstLine.test("  .TOPIC Intro, Next") || "an indented header in capitals is not recognised",
  !firstLine.test(".topics Intro") || ".topics is taken for a header",
  !firstLine.test("Some notes.") || "plain text is taken for a help source",
].filter((check) => check !== true);
for (const problem of manifestProblems) console.log(problem);
process.exit(failures + manifestProblems.length === 0 ? 0 : 1);
