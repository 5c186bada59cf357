#!/usr/bin/env bash
# A long run of many rooms streaming at a race's rates: the service's memory
# and CPU share are printed every INTERVAL seconds, so that growth shows, and
# the load tool's delivery and delay figures at the end.
# Usage: bench/rooms/soak.sh [BUILD_DIR] [ROOMS] [SECONDS] [INTERVAL]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/rel}
rooms=${2:-500}
seconds=${3:-1800}
interval=${4:-60}
port=$((20000 + RANDOM % 20000))
"$build/server/rooms/laneway-rooms" --listen 127.0.0.1:$port --quiet --max-rooms $((rooms + 10)) \
  --peers-per-address $((rooms * 2 + 10)) --max-peers 4095 &
server=$!
"$build/bench/rooms/laneway-rooms-load" --address 127.0.0.1:$port --rooms "$rooms" --seconds "$seconds" &
load=$!
trap 'kill $load $server 2>/dev/null || true' EXIT
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' /proc/$server/stat; }
before=$(cpu)
elapsed=0
while kill -0 $load 2>/dev/null; do
  sleep "$interval"
  elapsed=$((elapsed + interval))
  kill -0 $load 2>/dev/null || break
  now=$(cpu)
  awk -v t="$elapsed" -v c=$((now - before)) -v k="$ticks" -v i="$interval" -v r="$(awk '/VmRSS/ {print $2}' /proc/$server/status)" \
    'BEGIN { printf "%6d s  rss %.1f MiB  cpu %.1f %% of one core\n", t, r / 1024, 100 * c / k / i }'
  before=$now
done
wait $load
