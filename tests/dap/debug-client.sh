#!/bin/sh
# Runs debug_client.test.js with the machine's node on the adapter and a
# ROM.  Where node or the npm package is missing the test is skipped (77),
# except under CI=true, where scripts/install-test-deps must have put them
# there: then it fails.
#
#   debug-client.sh QUORVANE_DAP ROM
set -eu
here=$(cd "$(dirname "$0")" && pwd)
missing=""
[ -x /usr/bin/node ] || missing="/usr/bin/node (Debian: nodejs)"
[ -d "$here/node_modules/@vscode/debugadapter-testsupport" ] ||
  missing="${missing:+$missing, }tests/dap/node_modules (npm ci in tests/dap)"
if [ -n "$missing" ]; then
  echo "debug-client: missing $missing" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
QUORVANE_DAP=$1 QUORVANE_ROM=$2 exec /usr/bin/node --test "$here/debug_client.test.js"
