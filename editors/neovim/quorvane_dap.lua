-- nvim-dap's set-up for Spectrum BASIC: the adapter quorvane-dap over
-- standard input and output, and a configuration that debugs the listing
-- in the current buffer.
--
--   require("quorvane_dap").setup({ command = "quorvane-dap" })
local M = {}

function M.setup(opts)
  opts = opts or {}
  local dap = require("dap")
  dap.adapters.quorvane = {
    type = "executable",
    command = opts.command or "quorvane-dap",
    args = { "--stdio" },
  }
  dap.configurations["spectrum-basic"] = {
    {
      type = "quorvane",
      request = "launch",
      name = "Debug the listing",
      program = "${file}",
      stopOnEntry = opts.stop_on_entry or false,
      rom = opts.rom,
      keys = opts.keys,
    },
  }
  -- The screen at every stop, for a user who asks with :QuorvaneScreen; the
  -- REPL's .screen shows it too.
  local last
  dap.listeners.after.event_quorvaneScreen = dap.listeners.after.event_quorvaneScreen or {}
  dap.listeners.after["event_quorvaneScreen"]["quorvane"] = function(_, body)
    last = body and body.text
  end
  vim.api.nvim_create_user_command("QuorvaneScreen", function()
    if last then
      vim.api.nvim_echo({ { last } }, false, {})
    else
      print("quorvane: no screen yet")
    end
  end, {})
end

return M
