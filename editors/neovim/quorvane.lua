-- quorvane-lsp for Spectrum BASIC listings, on Neovim 0.7 and later.
--
--   require("quorvane").setup({
--     cmd = "quorvane-lsp",            -- or a list: { "/path/to/quorvane-lsp" }
--     settings = { labels = false, machine = 48 },
--     on_attach = function(client, bufnr) end,  -- after quorvane's own
--   })
--
-- Each buffer the server attaches to gets K for hover (on 0.7 to 0.9 K
-- would run :Man), the server's completion as omnifunc (CTRL-X CTRL-O)
-- and its definitions as tagfunc (CTRL-], :tag).
local M = {}

local function settings_of(opts)
  return { quorvane = vim.tbl_extend("force", { labels = false, machine = 48 }, opts or {}) }
end

local function root_of(file)
  local found = vim.fn.finddir(".git", vim.fn.fnamemodify(file, ":p:h") .. ";")
  return found ~= "" and vim.fn.fnamemodify(found, ":p:h:h") or vim.fn.fnamemodify(file, ":p:h")
end

-- The server's command line as a list: a string is the program alone.
local function command_of(cmd)
  if cmd == nil then return { "quorvane-lsp" } end
  if type(cmd) == "string" then return { cmd } end
  return cmd
end

-- Other BASICs use .bas too: a .bas file is taken when its first line is
-- the options line, or one of its first 100 lines begins with a label or
-- holds GO TO or GO SUB spelled with the space, BRIGHT, ATTR or SCREEN$
-- (the rule of editors/vim/ftdetect).  opts.all_bas takes every one.
local function is_spectrum_listing(buf, all_bas)
  local lines = vim.api.nvim_buf_get_lines(buf, 0, 100, false)
  if all_bas or (lines[1] or ""):match("^# quorvane$") or (lines[1] or ""):match("^# quorvane[ \t]") then
    return true
  end
  for _, line in ipairs(lines) do
    local lower = line:lower()
    if line:match("^%s*@[^:]*:") or lower:match("%f[%w]go to%f[%W]") or lower:match("%f[%w]go sub%f[%W]")
      or lower:match("%f[%w]bright%f[%W]") or lower:match("%f[%w]attr%f[%W]") or lower:match("%f[%w]screen%$") then
      return true
    end
  end
  return false
end

-- The syntax file (editors/vim/syntax), where this file is still beside
-- it in quorvane's tree: Neovim before 0.9 colours only through it.  A
-- copy of this file finds it on the runtimepath instead (see the README).
local function add_syntax_file()
  local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
  local vim_dir = here and vim.fn.fnamemodify(here .. "/../vim", ":p")
  if vim_dir and vim.fn.filereadable(vim_dir .. "syntax/spectrum-basic.vim") == 1 then
    vim.opt.runtimepath:append(vim_dir)
  end
end

local function on_attach_of(opts)
  return function(client, buf)
    vim.keymap.set("n", "K", vim.lsp.buf.hover, { buffer = buf, desc = "quorvane-lsp: hover" })
    vim.bo[buf].omnifunc = "v:lua.vim.lsp.omnifunc"
    vim.bo[buf].tagfunc = "v:lua.vim.lsp.tagfunc"
    if opts.on_attach then opts.on_attach(client, buf) end
  end
end

local client_id -- 0.7: the one client, started for the first buffer

local function attach(opts, buf)
  local config = {
    name = "quorvane-lsp",
    cmd = command_of(opts.cmd),
    root_dir = root_of(vim.api.nvim_buf_get_name(buf)),
    init_options = settings_of(opts.settings),
    settings = settings_of(opts.settings),
    on_attach = on_attach_of(opts),
  }
  if vim.lsp.start then -- 0.8 and later
    vim.lsp.start(config, { bufnr = buf })
    return
  end
  -- A client still starting up is not yet "active" to client_is_stopped:
  -- get_client_by_id knows it, so a second FileType starts no second one.
  if not client_id or not vim.lsp.get_client_by_id(client_id) then client_id = vim.lsp.start_client(config) end
  if client_id then vim.lsp.buf_attach_client(buf, client_id) end
end

function M.setup(opts)
  opts = opts or {}
  add_syntax_file()
  local group = vim.api.nvim_create_augroup("quorvane", { clear = true })
  vim.api.nvim_create_autocmd({ "BufRead", "BufNewFile" }, {
    group = group,
    pattern = "*.zxbas",
    callback = function(args)
      if vim.bo[args.buf].filetype ~= "spectrum-basic" then vim.bo[args.buf].filetype = "spectrum-basic" end
    end,
  })
  vim.api.nvim_create_autocmd({ "BufRead", "BufNewFile" }, {
    group = group,
    pattern = "*.bas",
    callback = function(args)
      if vim.bo[args.buf].filetype ~= "spectrum-basic" and is_spectrum_listing(args.buf, opts.all_bas) then
        vim.bo[args.buf].filetype = "spectrum-basic"
      end
    end,
  })
  vim.api.nvim_create_autocmd("FileType", {
    group = group,
    pattern = "spectrum-basic",
    callback = function(args) attach(opts, args.buf) end,
  })
end

return M
