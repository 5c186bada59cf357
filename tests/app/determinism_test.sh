#!/usr/bin/env bash
# The same seed, store and script give byte-identical dumps.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.lw" <<'LW'
wait 120
swipe left
wait 30
swipe up
wait 60
doubletap
wait 200
LW
for run in a b; do
  mkdir -p "$work/$run"
  "$game" --headless --seed 42 --store "$work/$run" --device-id SAMEDEVICE01 --script "$work/run.lw" --dump "$work/$run.json"
done
if ! cmp -s "$work/a.json" "$work/b.json"; then
  echo "dumps differ:"; diff "$work/a.json" "$work/b.json" | head -20; exit 1
fi
echo "identical dumps of $(wc -c < "$work/a.json") bytes"
