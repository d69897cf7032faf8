#!/bin/sh
# Bakes the store's walkable area for the authored layout (a first launch over a fresh data
# folder) into assets/Navigation/Store.navmesh, which a first launch reads instead of building the
# mesh. Run it after changing what the store's mesh is built from (the store's, street's and
# station's floor and wall colliders, the furniture of the initial save, the build settings): a
# baked mesh that no longer fits is never used, but it costs every first launch a build.
#   scripts/bake_navmesh.sh [path/to/supermarket]   (default: build/app/supermarket)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$root/build/app/supermarket"}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$program" --headless --seconds 0.01 --consent accept --data-dir "$data" >/dev/null 2>&1
# A launch that found the baked mesh current built nothing and kept nothing in its data folder.
if [ -f "$data/navmesh-store.cache" ]; then
    mkdir -p "$root/assets/Navigation"
    cp "$data/navmesh-store.cache" "$root/assets/Navigation/Store.navmesh"
    echo "baked assets/Navigation/Store.navmesh"
else
    echo "assets/Navigation/Store.navmesh is current"
fi
