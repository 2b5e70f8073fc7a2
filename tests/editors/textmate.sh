#!/bin/sh
# Runs textmate.test.js with the machine's node.  Where node or the npm
# packages are missing the test is skipped (77), except under CI=true,
# where scripts/install-test-deps must have put them there: then it fails.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
missing=""
[ -x /usr/bin/node ] || missing="/usr/bin/node (Debian: nodejs)"
[ -d "$here/node_modules/vscode-textmate" ] && [ -d "$here/node_modules/vscode-oniguruma" ] ||
  missing="${missing:+$missing, }tests/editors/node_modules (npm ci in tests/editors)"
if [ -n "$missing" ]; then
  echo "textmate: missing $missing" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
exec /usr/bin/node --test "$here/textmate.test.js"
