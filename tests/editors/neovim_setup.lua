-- Neovim headless with editors/neovim/quorvane.lua as a user sets it up:
-- the listing gets its filetype and the syntax file, the server starts
-- from the cmd given ($QUORVANE_CMD_FORM: "string" or "table"), the
-- user's on_attach runs, K shows the hover of a keyword, CTRL-X CTRL-O
-- completes with the server's items and CTRL-] jumps to a line's
-- definition; another BASIC's .bas is left alone.  What the user would
-- see goes to $QUORVANE_LOG, one line each.  Keys are typed as a user
-- types them, so the steps run in a coroutine that gives Neovim's main
-- loop its turn while they wait.
local server = os.getenv("QUORVANE_LSP")
local dir = os.getenv("QUORVANE_DIR")
local log = assert(io.open(os.getenv("QUORVANE_LOG"), "w"))
package.path = os.getenv("QUORVANE_SOURCE_DIR") .. "/editors/neovim/?.lua;" .. package.path

local function say(...)
  log:write(table.concat({ ... }, " "), "\n")
end

local function finish(status)
  log:close()
  vim.cmd(status == 0 and "qall!" or "cquit! " .. status)
end

local steps
local function resume()
  local ok, err = coroutine.resume(steps)
  if not ok then
    say("error", tostring(err))
    finish(1)
  end
end

-- Gives the main loop its turn until cond() holds, for five seconds at most.
local function wait_until(cond)
  for _ = 1, 500 do
    if cond() then return true end
    vim.defer_fn(resume, 10)
    coroutine.yield()
  end
  return false
end

local function type_keys(keys)
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(keys, true, false, true), "t", false)
end

local function floating_window()
  for _, win in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(win).relative ~= "" then return win end
  end
end

-- Detection on before the set-up, so that only the set-up's own rule can
-- take a .bas file (editors/vim/ftdetect, which a user's init.lua puts on
-- the runtimepath before detection is on, would take it as well).
vim.cmd("filetype on")
local attached = false
require("quorvane").setup({
  cmd = os.getenv("QUORVANE_CMD_FORM") == "table" and { server } or server,
  on_attach = function(client, buf)
    attached = true
    say("on_attach", client.name, vim.fn.fnamemodify(vim.api.nvim_buf_get_name(buf), ":t"))
  end,
})
vim.cmd("syntax on")

steps = coroutine.create(function()
  vim.cmd("edit " .. dir .. "/game.bas")
  if not wait_until(function() return attached end) then
    say("the server did not attach")
    return finish(1)
  end
  say("filetype", vim.bo.filetype, "syntax", vim.b.current_syntax or "none")
  say("omnifunc", vim.bo.omnifunc, "tagfunc", vim.bo.tagfunc)

  -- K on the PRINT of line 10.
  vim.api.nvim_win_set_cursor(0, { 1, 4 })
  type_keys("K")
  if not wait_until(floating_window) then
    say("K showed no hover")
    return finish(1)
  end
  local float = floating_window()
  for _, line in ipairs(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(float), 0, -1, false)) do
    say("hover", line)
  end
  vim.api.nvim_win_close(float, true)

  -- CTRL-X CTRL-O at the end of line 30, PRINT SCR: the one completion
  -- the server offers is put in its place.
  vim.api.nvim_win_set_cursor(0, { 3, 0 })
  type_keys("A<C-x><C-o>")
  if not wait_until(function() return vim.api.nvim_get_current_line() ~= "30 PRINT SCR" end) then
    say("CTRL-X CTRL-O offered nothing")
    return finish(1)
  end
  say("completed", vim.api.nvim_get_current_line())
  type_keys("<Esc>")
  wait_until(function() return vim.fn.mode() == "n" end)

  -- CTRL-] on the 10 of GO TO 10 goes to line 10.
  vim.api.nvim_win_set_cursor(0, { 2, 9 })
  type_keys("<C-]>")
  wait_until(function() return vim.api.nvim_win_get_cursor(0)[1] ~= 2 end)
  say("tag jump to", table.concat(vim.api.nvim_win_get_cursor(0), ":"))

  -- Another BASIC's .bas is left alone; a .zxbas is taken whatever it holds.
  for _, name in ipairs({ "other.bas", "other.zxbas" }) do
    attached = false
    vim.cmd("edit " .. dir .. "/" .. name)
    say(name, "filetype", vim.bo.filetype)
  end
  wait_until(function() return attached end)

  for _, client in pairs(vim.lsp.get_active_clients()) do client.stop() end
  wait_until(function() return #vim.lsp.get_active_clients() == 0 end)
  finish(0)
end)
vim.schedule(resume)
