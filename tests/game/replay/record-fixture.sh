#!/bin/sh
# Records the checked-in replay with the dev build and writes the level and
# digest lines it must give in every build. Run it after a change to the
# content or to how a battle plays: build/dev must be built.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
bastion="$root/build/dev/app/bastion/bastion"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bastion" --headless --autoplay --levels 1 --seed 7 --digest-every 30 \
  --record "$here/data/level1.replay" --data-dir "$data" 2>/dev/null > "$data/out"
{ grep '^level ' "$data/out"; grep '^digest ' "$data/out"; } > "$here/data/level1.expected"
echo "recorded $(grep -c '^digest ' "$here/data/level1.expected") digests into $here/data"
