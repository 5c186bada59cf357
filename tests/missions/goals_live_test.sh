#!/usr/bin/env bash
# Starts laneway-score on a free loopback port with a short offer list and
# plays the goal scripts against it: the first menu, a run that completes
# both goals, and a restart the same day on the same store.
set -euo pipefail
source "$(dirname "$0")/../support/service_port.sh"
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
port=$(service_port "$work/server.log" 'serving .*' laneway-score)

run() {
    local store=$1 script=$2
    shift 2
    echo "== $script"
    "$game" --headless --seed 1 --store "$work/$store" --device-id TESTDEVICE01 --score-url "http://127.0.0.1:$port/" "$@" --script "$here/$script"
}
run menu goals_first_menu.lw
run day goals_completed_in_run.lw --autoplay
run day goals_same_day_restart.lw
