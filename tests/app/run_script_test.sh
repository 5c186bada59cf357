#!/usr/bin/env bash
# Runs one script headless on a fresh store; its expect lines decide.
set -euo pipefail
game=$1 script=$2
store=$(mktemp -d)
source "$(dirname "$0")/stub_browser.sh"
trap 'rm -rf "$store" "$stub"' EXIT
"$game" --headless --seed 1 --store "$store" --device-id TESTDEVICE01 --script "$script"
