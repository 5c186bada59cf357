#!/usr/bin/env bash
# Runs the scripts of one folder, in name order, as starts of the game on one
# store: what the first run changed must still be there for the next.
set -euo pipefail
game=$1 folder=$2 prefix=$3
store=$(mktemp -d)
source "$(dirname "$0")/stub_browser.sh"
trap 'rm -rf "$store" "$stub"' EXIT
for script in "$folder/$prefix"_*.lw; do
  "$game" --headless --seed 1 --store "$store" --device-id TESTDEVICE01 --script "$script"
done
