-- SPDX-License-Identifier: MIT
-- SPDX-FileCopyrightText: 2026 The kolt developers
-- The Vim syntax and file-type detection under share/kolt/editors/vim/, in
-- a real Neovim without any configuration of its own: the fixture must be
-- detected as a help source, and the syntax group at each position of
-- highlight_positions.json must be the expected one. Other text files must
-- keep their own type.
--
--   nvim --headless -u NONE -i NONE --cmd 'set rtp^=share/kolt/editors/vim' \
--     -c 'filetype on' -c 'syntax on' -c 'luafile tests/editors/vim_syntax.lua'

local here = vim.fn.fnamemodify(debug.getinfo(1, "S").source:sub(2), ":p:h")
local failures = {}
local function fail(text) table.insert(failures, text) end

vim.cmd("edit " .. vim.fn.fnameescape(here .. "/highlight_fixture.txt"))
if vim.bo.filetype ~= "kolt" then fail("the fixture's file type is '" .. vim.bo.filetype .. "'") end

local positions = vim.fn.json_decode(table.concat(vim.fn.readfile(here .. "/highlight_positions.json"), "\n"))
for _, p in ipairs(positions) do
  local group = vim.fn.synIDattr(vim.fn.synID(p.line, p.column, 1), "name")
  if group ~= p.vim then
    fail(string.format("%d:%d (%s): expected '%s', found '%s'", p.line, p.column, p.what, p.vim, group))
  end
end

-- Detection looks past comments and empty lines at the first other line.
local detections = {
  { lines = { "; notes", "", "  .TOPIC Intro" }, expected = "kolt" },
  { lines = { "Shopping list", ".topic Intro" }, expected = "text" },
  { lines = { ".topics Intro" }, expected = "text" },
}
for i, case in ipairs(detections) do
  local path = vim.fn.tempname() .. ".txt"
  vim.fn.writefile(case.lines, path)
  vim.cmd("edit " .. vim.fn.fnameescape(path))
  if vim.bo.filetype ~= case.expected then
    fail(string.format("detection case %d: expected '%s', found '%s'", i, case.expected, vim.bo.filetype))
  end
end

for _, text in ipairs(failures) do io.stdout:write(text .. "\n") end
io.stdout:write(string.format("%d of %d positions have their group\n",
  #positions - #vim.tbl_filter(function(t) return t:find("^%d+:%d+") ~= nil end, failures), #positions))
vim.cmd(#failures == 0 and "qall!" or "cquit 1")
