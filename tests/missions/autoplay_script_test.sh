#!/usr/bin/env bash
# Runs one script headless with the built-in player on a fresh store; its
# expect lines decide.
set -euo pipefail
game=$1 script=$2
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
"$game" --headless --autoplay --seed 1 --store "$store" --device-id TESTDEVICE01 --script "$script"
