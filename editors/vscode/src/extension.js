// The client: starts quorvane-lsp for Spectrum BASIC listings and hands it
// the extension's settings; the debugger (debugger.js) runs quorvane-dap.
const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");
const { activateDebugger } = require("./debugger");

let client;

function settings() {
  const c = vscode.workspace.getConfiguration("quorvane");
  return {
    labels: c.get("labels"),
    start: c.get("start"),
    step: c.get("step"),
    machine: c.get("machine"),
    warnJumps: c.get("warnJumps"),
  };
}

function activate(context) {
  activateDebugger(context);
  const config = vscode.workspace.getConfiguration("quorvane");
  const extensions = config.get("extensions").map((e) => e.replace(/^\./, ""));
  const server = { command: config.get("path"), args: ["--stdio"] };
  client = new LanguageClient(
    "quorvane",
    "quorvane-lsp",
    { run: server, debug: server },
    {
      documentSelector: [
        { language: "spectrum-basic" },
        { scheme: "file", pattern: `**/*.{${extensions.join(",")}}` },
      ],
      initializationOptions: settings(),
      synchronize: { configurationSection: "quorvane" },
    }
  );
  client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
