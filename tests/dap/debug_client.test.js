// quorvane-dap driven over standard input and output by the Debug Adapter
// Protocol's own test client from npm (@vscode/debugadapter-testsupport's
// DebugClient), as an editor drives it: a launch, a breakpoint, stepping,
// variables and the end of the program.
//
//   QUORVANE_DAP=build/quorvane-dap QUORVANE_ROM=opense.rom node --test debug_client.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

const listing = [
  '10 FOR i=1 TO 3',
  '20   GO SUB 100',
  '30 NEXT i',
  '40 STOP',
  '100 LET t=i*i',
  '110 RETURN',
  '',
].join('\n');

test('a launch, a breakpoint, stepping, variables and the end of the program', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-dap-'));
  const program = path.join(dir, 'squares.bas');
  fs.writeFileSync(program, listing);
  const dc = new DebugClient(process.env.QUORVANE_DAP, '--stdio', 'quorvane');
  dc.defaultTimeout = 20000;
  await dc.start();
  try {
    const launch = { program, rom: process.env.QUORVANE_ROM };
    // Line 5 is line 100: the breakpoint stops there at the first GO SUB.
    await dc.hitBreakpoint(launch, { path: program, line: 5 });

    const frames = (await dc.stackTraceRequest({ threadId: 1 })).body.stackFrames;
    assert.deepStrictEqual(frames.map(f => [f.name, f.line]), [['100:1', 5], ['20:1 GO SUB', 2]]);

    const scopes = (await dc.scopesRequest({ frameId: frames[0].id })).body.scopes;
    assert.deepStrictEqual(scopes.map(s => s.name), ['Program variables', 'System variables']);
    let vars = (await dc.variablesRequest({ variablesReference: scopes[0].variablesReference })).body.variables;
    assert.deepStrictEqual(vars.map(v => [v.name, v.value]), [['i', '1']]);

    // One step: t is made; out of the GO SUB to the statement behind it.
    await Promise.all([dc.nextRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 6 })]);
    assert.strictEqual((await dc.evaluateRequest({ expression: 't' })).body.result, '1');
    await Promise.all([dc.stepOutRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 3 })]);

    // The next time round, with i one more.
    await Promise.all([dc.continueRequest({ threadId: 1 }), dc.assertStoppedLocation('breakpoint', { line: 5 })]);
    vars = (await dc.variablesRequest({ variablesReference: scopes[0].variablesReference })).body.variables;
    assert.deepStrictEqual(vars.map(v => [v.name, v.value]), [['i', '2'], ['t', '1']]);

    // Without the breakpoint the program runs to its STOP.
    await dc.setBreakpointsRequest({ source: { path: program }, breakpoints: [] });
    const output = [];
    dc.on('output', e => output.push(e.body.output));
    await Promise.all([dc.continueRequest({ threadId: 1 }), dc.waitForEvent('terminated')]);
    assert.ok(output.includes('9 STOP statement, 40:1\n'), JSON.stringify(output));
  } finally {
    await dc.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
