-- quorvane-lsp for Spectrum BASIC listings, on Neovim 0.7 and later.
local M = {}

local function settings_of(opts)
  return { quorvane = vim.tbl_extend("force", { labels = false, machine = 48 }, opts or {}) }
end

local function root_of(file)
  local found = vim.fn.finddir(".git", vim.fn.fnamemodify(file, ":p:h") .. ";")
  return found ~= "" and vim.fn.fnamemodify(found, ":p:h:h") or vim.fn.fnamemodify(file, ":p:h")
end

local client_id -- 0.7: the one client, started for the first buffer

local function attach(opts)
  local buf = vim.api.nvim_get_current_buf()
  local config = {
    name = "quorvane-lsp",
    cmd = { opts.cmd or "quorvane-lsp" },
    root_dir = root_of(vim.api.nvim_buf_get_name(buf)),
    init_options = settings_of(opts.settings),
    settings = settings_of(opts.settings),
  }
  if vim.lsp.start then -- 0.8 and later
    vim.lsp.start(config)
    return
  end
  if not client_id or vim.lsp.client_is_stopped(client_id) then client_id = vim.lsp.start_client(config) end
  if client_id then vim.lsp.buf_attach_client(buf, client_id) end
end

function M.setup(opts)
  opts = opts or {}
  vim.cmd([[
    augroup quorvane_filetype
      autocmd!
      autocmd BufRead,BufNewFile *.bas,*.zxbas setfiletype spectrum-basic
    augroup END
  ]])
  _G.quorvane_attach = function() attach(opts) end
  vim.cmd([[
    augroup quorvane_lsp
      autocmd!
      autocmd FileType spectrum-basic lua quorvane_attach()
    augroup END
  ]])
end

return M
