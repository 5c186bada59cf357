#!/usr/bin/env bash
# Runs scripts one after another on one store, as restarts of the game; the
# expect lines of each decide.
set -euo pipefail
game=$1
shift
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
for script in "$@"; do
  "$game" --headless --seed 1 --store "$store" --device-id TESTDEVICE01 --script "$script"
done
