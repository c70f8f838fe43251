-- SPDX-License-Identifier: MIT
-- SPDX-FileCopyrightText: 2026 The kolt developers
-- Neovim: start kolt-lsp for every help source (file type "kolt", which
-- share/kolt/editors/vim/ftdetect/kolt.vim sets). Put this file where your
-- configuration runs it, for example as ~/.config/nvim/plugin/kolt-lsp.lua,
-- with kolt-lsp on PATH. All help sources of one Neovim share one server,
-- so that workspace symbols cover every open source.

local config = { name = "kolt-lsp", cmd = { "kolt-lsp" } }
local client_id = nil

local function attach(buffer)
  if vim.lsp.start ~= nil then
    -- Neovim 0.8 and later reuse a running client of the same name.
    config.root_dir = vim.fn.getcwd()
    vim.lsp.start(config, { bufnr = buffer })
    return
  end
  if client_id == nil or vim.lsp.get_client_by_id(client_id) == nil then
    client_id = vim.lsp.start_client(config)
  end
  if client_id ~= nil then vim.lsp.buf_attach_client(buffer, client_id) end
end

vim.api.nvim_create_autocmd("FileType", {
  pattern = "kolt",
  callback = function(args) attach(args.buf) end,
})
