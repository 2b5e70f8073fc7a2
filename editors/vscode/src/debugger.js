// The debugger: quorvane-dap started for each debug session of type
// "quorvane", and a panel beside the code that shows the Spectrum's screen,
// drawn again at every stop from the adapter's quorvaneScreen event.
const vscode = require("vscode");

let panel;

function showScreen(body) {
  if (!panel) {
    panel = vscode.window.createWebviewPanel("quorvaneScreen", "Spectrum screen", {
      viewColumn: vscode.ViewColumn.Beside,
      preserveFocus: true,
    });
    panel.onDidDispose(() => (panel = undefined));
  }
  // The picture is a Spectrum pixel a pixel: scaled up without smoothing.
  panel.webview.html = `<!DOCTYPE html><html><body style="margin:0;background:#222">
<img alt="the Spectrum's screen" style="width:100%;image-rendering:pixelated"
     src="data:image/png;base64,${body.png}"></body></html>`;
}

function activateDebugger(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugAdapterDescriptorFactory("quorvane", {
      createDebugAdapterDescriptor() {
        const path = vscode.workspace.getConfiguration("quorvane").get("dapPath");
        return new vscode.DebugAdapterExecutable(path, ["--stdio"]);
      },
    }),
    vscode.debug.registerDebugConfigurationProvider("quorvane", {
      // F5 on a listing with no launch.json: debug the listing itself.
      resolveDebugConfiguration(folder, config) {
        if (!config.type && !config.request && !config.name) {
          const editor = vscode.window.activeTextEditor;
          if (editor && editor.document.languageId === "spectrum-basic") {
            Object.assign(config, { type: "quorvane", request: "launch", name: "Debug the listing", program: "${file}" });
          }
        }
        return config.program ? config : undefined;
      },
    }),
    vscode.debug.onDidReceiveDebugSessionCustomEvent((e) => {
      if (e.session.type === "quorvane" && e.event === "quorvaneScreen") showScreen(e.body);
    }),
    vscode.commands.registerCommand("quorvane.showScreen", async () => {
      const session = vscode.debug.activeDebugSession;
      if (session && session.type === "quorvane") showScreen(await session.customRequest("quorvaneScreen"));
    })
  );
}

module.exports = { activateDebugger };
