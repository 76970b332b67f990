#!/bin/sh
# Installs what is missing, builds, and starts the IDE in this terminal.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "$here/build/kestrel/kestrel"
