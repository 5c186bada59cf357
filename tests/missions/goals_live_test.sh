#!/usr/bin/env bash
# Starts laneway-score on a free loopback port with a short offer list and
# plays the goal scripts against it: the first menu, a run that completes
# both goals, and a restart the same day on the same store.
set -euo pipefail
game=$1 server=$2 here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$server" --listen 127.0.0.1:0 --db "$work/score.db" --offers "$here/offers_short.json" --quiet 2>"$work/server.log" &
pid=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*serving .* on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")
    [[ -n $port ]] && break
    sleep 0.05
done
[[ -n $port ]] || { echo "laneway-score did not start:"; cat "$work/server.log"; exit 1; }

run() {
    local store=$1 script=$2
    shift 2
    echo "== $script"
    "$game" --headless --seed 1 --store "$work/$store" --device-id TESTDEVICE01 --score-url "http://127.0.0.1:$port/" "$@" --script "$here/$script"
}
run menu goals_first_menu.lw
run day goals_completed_in_run.lw --autoplay
run day goals_same_day_restart.lw
