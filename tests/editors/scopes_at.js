// Run by node with the npm packages of package.json: the VS Code
// extension's TextMate grammar, as its package.json declares it, in the
// tokenizer VS Code itself uses (vscode-textmate on vscode-oniguruma).
// For each file named in $QUORVANE_FILES (in $QUORVANE_DIR) writes the
// language the extension gives it by its name, then for each place of
// $QUORVANE_PLACES in that file the most specific scope there, one line
// each, into $QUORVANE_OUT.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const extension = path.join(__dirname, '../../editors/vscode');
const manifest = JSON.parse(fs.readFileSync(path.join(extension, 'package.json'), 'utf8'));

function languageOf(name) {
  const l = manifest.contributes.languages.find(l => l.extensions.some(e => name.endsWith(e)));
  return l ? l.id : 'plaintext';
}

async function grammarOf(language) {
  const declared = manifest.contributes.grammars.find(g => g.language === language);
  if (!declared) throw new Error(`package.json declares no grammar for ${language}`);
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

// For each line (from 1), the scope of the token at a column (from 1).
function tokenize(grammar, text) {
  let state = textmate.INITIAL;
  return text.replace(/\n$/, '').split('\n').map(line => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    return column => {
      const scopes = r.tokens.find(t => t.startIndex <= column - 1 && column - 1 < t.endIndex).scopes;
      return scopes[scopes.length - 1];
    };
  });
}

async function main() {
  const grammar = await grammarOf('spectrum-basic');
  const places = fs.readFileSync(process.env.QUORVANE_PLACES, 'utf8').split('\n')
    .filter(l => l && !l.startsWith('#')).map(l => l.split(' '));
  const out = [];
  for (const name of process.env.QUORVANE_FILES.split(' ')) {
    const language = languageOf(name);
    out.push(`${name} language ${language}`);
    const lines = tokenize(grammar, fs.readFileSync(path.join(process.env.QUORVANE_DIR, name), 'utf8'));
    for (const [file, line, column] of places)
      if (file === name) out.push(`${file} ${line} ${column} ${language === 'spectrum-basic' ? lines[line - 1](Number(column)) : 'none'}`);
  }
  fs.writeFileSync(process.env.QUORVANE_OUT, out.join('\n') + '\n');
}

main().catch(e => {
  console.error(e);
  process.exit(1);
});
