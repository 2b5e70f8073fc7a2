-- Neovim as the client of quorvane-lsp, headless: opens a listing with an
-- error and a labels-mode listing, waits for their diagnostics, asks for a
-- hover, a definition and a rename, applies a renumber code action and
-- writes the buffer.  Everything the server said goes to $QUORVANE_LOG,
-- one line each, for the test to compare.  Neovim 0.7's API throughout
-- (vim.lsp.start_client), which later versions keep.
local server = os.getenv("QUORVANE_LSP")
local dir = os.getenv("QUORVANE_DIR")
local log = assert(io.open(os.getenv("QUORVANE_LOG"), "w"))

local function say(...)
  log:write(table.concat({ ... }, " "), "\n")
end

local function finish(status)
  log:close()
  vim.cmd(status == 0 and "qall!" or "cquit! " .. status)
end

local published = {}
local client_id = vim.lsp.start_client({
  cmd = { server },
  root_dir = dir,
  handlers = {
    ["textDocument/publishDiagnostics"] = function(err, result, ctx, config)
      published[vim.uri_to_fname(result.uri)] = (published[vim.uri_to_fname(result.uri)] or 0) + 1
      vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
    end,
  },
})
if not client_id then
  say("no client")
  return finish(1)
end

-- Opens a file in a buffer of its own, attached to the server, and waits
-- for the n-th publication of its diagnostics.
local function open(name)
  vim.cmd("edit " .. dir .. "/" .. name)
  local buf = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buf, client_id)
  return buf
end

local function wait_for(path, n)
  return vim.wait(5000, function() return (published[path] or 0) >= n end, 10)
end

local function show_diagnostics(buf, name)
  local found = vim.diagnostic.get(buf)
  table.sort(found, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
  for _, d in ipairs(found) do
    say(name, "diagnostic", d.lnum .. ":" .. d.col .. "-" .. d.end_lnum .. ":" .. d.end_col, d.message)
  end
end

local function ask(buf, method, params)
  local replies = vim.lsp.buf_request_sync(buf, method, params, 5000)
  for _, r in pairs(replies or {}) do
    local e = r.err or r.error
    if e then say(method, "error", e.message) end
    return r.result
  end
end

local function at(buf, line, character, more)
  local p = { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = line, character = character } }
  for k, v in pairs(more or {}) do p[k] = v end
  return p
end

local client = vim.lsp.get_client_by_id(client_id)

-- The listing with an error, and its diagnostics.
local game = open("game.bas")
if not wait_for(dir .. "/game.bas", 1) then say("no diagnostics for game.bas") return finish(1) end
show_diagnostics(game, "game.bas")

-- The labels-mode listing: hover, definition, rename.
local loop = open("loop.bas")
if not wait_for(dir .. "/loop.bas", 1) then say("no diagnostics for loop.bas") return finish(1) end
show_diagnostics(loop, "loop.bas")
local hover = ask(loop, "textDocument/hover", at(loop, 2, 8))
say("hover", vim.inspect(hover and hover.contents.value))
local def = ask(loop, "textDocument/definition", at(loop, 2, 8))
say("definition", def and (def.range.start.line .. ":" .. def.range.start.character) or "none")
local edit = ask(loop, "textDocument/rename", at(loop, 2, 8, { newName = "again" }))
vim.lsp.util.apply_workspace_edit(edit, client.offset_encoding)
vim.cmd("write")

-- Back to the first: renumber it by the code action, and write it.
vim.cmd("buffer " .. game)
local actions = ask(game, "textDocument/codeAction", {
  textDocument = { uri = vim.uri_from_bufnr(game) },
  range = { start = { line = 0, character = 0 }, ["end"] = { line = 0, character = 0 } },
  context = { diagnostics = {} },
})
for _, a in ipairs(actions or {}) do
  say("action", a.title)
  if a.title:match("^Renumber the program") then vim.lsp.util.apply_workspace_edit(a.edit, client.offset_encoding) end
end
vim.cmd("write")
if not wait_for(dir .. "/game.bas", 2) then say("no diagnostics after the change") return finish(1) end
show_diagnostics(game, "game.bas")

vim.lsp.stop_client(client_id)
vim.wait(2000, function() return vim.lsp.client_is_stopped(client_id) end, 10)
finish(0)
