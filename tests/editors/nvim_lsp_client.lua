-- SPDX-License-Identifier: MIT
-- SPDX-FileCopyrightText: 2026 The kolt developers
-- kolt-lsp in a real client: a headless Neovim with only kolt's editor
-- files, the server started by share/kolt/editors/nvim/kolt-lsp.lua as a
-- user would have it (kolt-lsp found on PATH). Opens a help source, waits
-- for its diagnostics and checks them, jumps from a mark to its topic and
-- checks the cursor, asks for completion inside a mark, renames a topic and
-- checks the buffer, then jumps again through the renamed mark, which only
-- works if the server has followed the edits, and applies quick fixes from
-- the code action menu: one that adds the missing topic, one that replaces
-- a misspelt name with the suggestion and one that adds a name to a topic's
-- header. Then the semantic tokens as the client decodes them with the
-- legend it was given, and last range formatting of one paragraph through
-- Neovim's own command, which must leave the header after it as it is.

local here = vim.fn.fnamemodify(debug.getinfo(1, "S").source:sub(2), ":p:h")
local failures = {}
local function check(holds, text)
  if not holds then table.insert(failures, text) end
  return holds
end
local function finish()
  for _, text in ipairs(failures) do io.stdout:write(text .. "\n") end
  io.stdout:write(#failures == 0 and "Neovim and kolt-lsp agree\n" or "")
  vim.cmd(#failures == 0 and "qall!" or "cquit 1")
end

local path = vim.fn.tempname() .. ".txt"
vim.fn.writefile(vim.fn.readfile(here .. "/lsp_fixture.txt"), path)
vim.cmd("edit " .. vim.fn.fnameescape(path))
local buffer = vim.api.nvim_get_current_buf()
check(vim.bo.filetype == "kolt", "the source's file type is '" .. vim.bo.filetype .. "'")

-- Diagnostics: one warning, at the mark of the undefined name.
local arrived = vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
if not check(arrived, "no diagnostics arrived") then return finish() end
local diagnostics = vim.diagnostic.get(buffer)
check(#diagnostics == 1, "expected 1 diagnostic, got " .. #diagnostics)
local d = diagnostics[1]
check(d.lnum == 1 and d.col == 26 and d.end_lnum == 1 and d.end_col == 35,
  string.format("the diagnostic is at %d:%d-%d:%d", d.lnum, d.col, d.end_lnum, d.end_col))
check(d.severity == vim.diagnostic.severity.WARN, "the diagnostic is no warning")
check(d.message == 'Topic referenced but not defined: "Missing"', "message: " .. d.message)
local code = d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code)
check(code == "undefined-reference", "code: " .. tostring(code))

-- Definition: from the target of "{the index:Index}" to the header name.
local function jump_from(row, column, expected_row, expected_column, what)
  vim.api.nvim_win_set_cursor(0, { row, column })
  vim.lsp.buf.definition()
  local moved = vim.wait(5000, function()
    local cursor = vim.api.nvim_win_get_cursor(0)
    return cursor[1] ~= row or cursor[2] ~= column
  end, 20)
  local cursor = vim.api.nvim_win_get_cursor(0)
  check(moved and cursor[1] == expected_row and cursor[2] == expected_column,
    string.format("%s: the cursor is at %d:%d", what, cursor[1], cursor[2]))
end
jump_from(2, 16, 4, 7, "definition")

-- Completion after the "{" of "{Intro}": every topic name, with its number.
local responses = vim.lsp.buf_request_sync(buffer, "textDocument/completion", {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  position = { line = 4, character = 9 },
}, 5000)
local labels = {}
for _, response in pairs(responses or {}) do
  for _, item in ipairs((response.result or {}).items or {}) do
    table.insert(labels, item.label .. " " .. item.detail)
  end
end
check(table.concat(labels, ", ") ==
  "Intro context number 3 (0x0003), Welcome context number 12 (0x000C), Index context number 13 (0x000D)",
  "completion: " .. table.concat(labels, ", "))

-- Rename: the header and the mark that leads to it, in the buffer.
vim.api.nvim_win_set_cursor(0, { 4, 8 })
vim.lsp.buf.rename("Contents")
local renamed = vim.wait(5000, function()
  return vim.api.nvim_buf_get_lines(buffer, 3, 4, false)[1] == ".topic Contents"
end, 20)
local lines = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
check(renamed and lines[2] == "See {the index:Contents} and {Missing}.",
  "after the rename: " .. table.concat(lines, " | "))

-- The server has the renamed text: the mark leads to the renamed header.
jump_from(2, 17, 4, 7, "definition after the rename")

-- A quick fix chosen from Neovim's code action menu: a topic for the
-- undefined name at the end, after which the server reports nothing.
local function quick_fix(row, column, wanted, line, expected)
  local offered = {}
  vim.ui.select = function(items, options, on_choice)
    for _, item in ipairs(items) do
      local title = options.format_item(item)
      table.insert(offered, title)
      if title == wanted then return on_choice(item) end
    end
    on_choice(nil)
  end
  vim.api.nvim_win_set_cursor(0, { row, column })
  vim.lsp.buf.code_action()
  local fixed = vim.wait(5000, function()
    return vim.api.nvim_buf_get_lines(buffer, line - 1, line, false)[1] == expected
  end, 20)
  check(fixed, wanted .. " (offered: " .. table.concat(offered, ", ") .. "): " ..
    table.concat(vim.api.nvim_buf_get_lines(buffer, 0, -1, false), " | "))
end
local function diagnostics_become(count, what)
  local reached = vim.wait(5000, function() return #vim.diagnostic.get(buffer) == count end, 20)
  check(reached, "diagnostics " .. what .. ": " .. #vim.diagnostic.get(buffer))
end
quick_fix(2, 31, 'Create the topic "Missing" at the end', 6, ".topic Missing")
diagnostics_become(0, "after the new topic")

-- A misspelt name and one that no topic has yet, typed in the new topic.
vim.api.nvim_buf_set_lines(buffer, 6, 6, false, { "See {Misssing} and {Extra}." })
diagnostics_become(2, "after the new line")
quick_fix(7, 6, 'Replace with "Missing"', 7, "See {Missing} and {Extra}.")
quick_fix(7, 21, 'Add "Extra" to the names of "Intro"', 1, ".topic Intro, Welcome = 12, Extra")
diagnostics_become(0, "after the quick fixes")

-- Semantic tokens: "line:character length type[.modifier]" for each.
local client = vim.lsp.get_active_clients()[1]
local provider = client.server_capabilities.semanticTokensProvider or {}
local legend = provider.legend or { tokenTypes = {}, tokenModifiers = {} }
local answer = vim.lsp.buf_request_sync(buffer, "textDocument/semanticTokens/full", {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
}, 5000)
local tokens, line, character = {}, 0, 0
for _, response in pairs(answer or {}) do
  local data = (response.result or {}).data or {}
  for i = 1, #data, 5 do
    line = line + data[i]
    character = (data[i] == 0 and character or 0) + data[i + 1]
    local name = legend.tokenTypes[data[i + 3] + 1] or "?"
    if data[i + 4] == 1 then name = name .. "." .. legend.tokenModifiers[1] end
    table.insert(tokens, string.format("%d:%d %d %s", line, character, data[i + 2], name))
  end
end
check(table.concat(tokens, ", ") == "0:0 6 keyword, 0:7 5 type.declaration, " ..
  "0:14 7 type.declaration, 0:24 2 number, 0:28 5 type.declaration, 1:5 9 string, " ..
  "1:15 8 type, 1:30 7 type, 3:0 6 keyword, 3:7 8 type.declaration, 4:9 5 type, " ..
  "5:0 6 keyword, 5:7 7 type.declaration, 6:5 7 type, 6:19 5 type",
  "semantic tokens: " .. table.concat(tokens, ", "))

-- Range formatting: the paragraph the range touches is filled, the untidy
-- header and the paragraph after it stay.
vim.api.nvim_buf_set_lines(buffer, -1, -1, false,
  { "", "One", "short", "paragraph.", ".topic   Spaced", "Two", "more." })
vim.lsp.buf.range_formatting({}, { 9, 0 }, { 11, 2 })
local filled = vim.wait(5000, function()
  return vim.api.nvim_buf_get_lines(buffer, 8, 9, false)[1] == "One short paragraph."
end, 20)
check(filled and table.concat(vim.api.nvim_buf_get_lines(buffer, 7, -1, false), " | ") ==
  " | One short paragraph. | .topic   Spaced | Two | more.",
  "range formatting: " .. table.concat(vim.api.nvim_buf_get_lines(buffer, 0, -1, false), " | "))

finish()
