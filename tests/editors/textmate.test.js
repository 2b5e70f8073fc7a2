// The VS Code extension's TextMate grammar, tokenized by the engine VS Code
// itself uses (vscode-textmate on the Oniguruma regular expressions of
// vscode-oniguruma): the grammar the extension declares, and the scope at
// each place of colours.txt in the listings beside this file.
//
//   node --test textmate.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const extension = path.join(__dirname, '../../editors/vscode');

// The most specific scope each class of colours.txt has.
const scopes = {
  options: 'meta.preprocessor.options.spectrum-basic',
  comment: 'comment.line.number-sign.spectrum-basic',
  label: 'entity.name.function.label.spectrum-basic',
  statement: 'keyword.control.spectrum-basic',
  function: 'support.function.builtin.spectrum-basic',
  operator: 'keyword.operator.spectrum-basic',
  number: 'constant.numeric.spectrum-basic',
  'line-number': 'constant.numeric.line-number.spectrum-basic',
  string: 'string.quoted.double.spectrum-basic',
  escape: 'constant.character.escape.spectrum-basic',
  continuation: 'constant.character.escape.line-continuation.spectrum-basic',
  rem: 'comment.line.rem.spectrum-basic',
  none: 'source.spectrum-basic',
};

// BIN and its digits are one binary number.
const binary = 'constant.numeric.binary.spectrum-basic';

function declaredGrammar() {
  const manifest = JSON.parse(fs.readFileSync(path.join(extension, 'package.json'), 'utf8'));
  const languages = manifest.contributes.languages.map(l => l.id);
  const grammars = manifest.contributes.grammars;
  assert.strictEqual(grammars.length, 1);
  assert.ok(languages.includes(grammars[0].language), `no language ${grammars[0].language}`);
  return grammars[0];
}

async function loadGrammar(declared) {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: patterns => new oniguruma.OnigScanner(patterns),
      createOnigString: s => new oniguruma.OnigString(s),
    }),
    loadGrammar: async scopeName => {
      if (scopeName !== declared.scopeName) return null;
      const file = path.join(extension, declared.path);
      return textmate.parseRawGrammar(fs.readFileSync(file, 'utf8'), file);
    },
  });
  return registry.loadGrammar(declared.scopeName);
}

// The scopes of the token at each column (from 1) of each line (from 1).
function tokenize(grammar, text) {
  const lines = text.replace(/\n$/, '').split('\n');
  let state = textmate.INITIAL;
  return lines.map(line => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    return column => r.tokens.find(t => t.startIndex <= column - 1 && column - 1 < t.endIndex).scopes;
  });
}

test('the declared grammar scopes every place of colours.txt as its class', async () => {
  const declared = declaredGrammar();
  const grammar = await loadGrammar(declared);
  assert.ok(grammar, `no grammar for ${declared.scopeName}`);
  const places = fs.readFileSync(path.join(__dirname, 'colours.txt'), 'utf8').split('\n')
    .filter(l => l && !l.startsWith('#')).map(l => l.split(' '));
  const tokens = {};
  const got = [], expected = [];
  for (const [file, line, column, cls, ...text] of places) {
    tokens[file] ??= tokenize(grammar, fs.readFileSync(path.join(__dirname, file), 'utf8'));
    const s = tokens[file][line - 1](Number(column));
    const place = `${file} ${line} ${column} ${text.join(' ')}`;
    got.push(`${place} ${s[s.length - 1]}`);
    expected.push(`${place} ${cls === 'number' && s[s.length - 1] === binary && /^(BIN|0101)$/.test(text[0]) ? binary : scopes[cls]}`);
  }
  assert.deepStrictEqual(got, expected);
});
