#!/usr/bin/env bash
# Relay latency against a raw ENet echo, then 1,000 rooms (2,000 players)
# streaming at a race's rates, with the service's CPU time and memory.
# Usage: bench/rooms/run.sh [BUILD_DIR] [ROOMS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/rel}
rooms=${2:-1000}
seconds=${3:-20}
"$build/bench/rooms/bench_rooms"
port=$((20000 + RANDOM % 20000))
"$build/server/rooms/laneway-rooms" --listen 127.0.0.1:$port --quiet --max-rooms $((rooms + 10)) \
  --peers-per-address $((rooms * 2 + 10)) --max-peers 4095 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 0.5
ticks=$(getconf CLK_TCK)
cpu_before=$(awk '{print $14 + $15}' /proc/$server/stat)
start=$(date +%s.%N)
"$build/bench/rooms/laneway-rooms-load" --address 127.0.0.1:$port --rooms "$rooms" --seconds "$seconds"
end=$(date +%s.%N)
cpu_after=$(awk '{print $14 + $15}' /proc/$server/stat)
rss=$(awk '/VmHWM/ {print $2}' /proc/$server/status)
awk -v c=$((cpu_after - cpu_before)) -v t="$ticks" -v a="$start" -v b="$end" -v r="$rss" \
  'BEGIN { printf "laneway-rooms: %.1f %% of one core over the run, peak memory %.1f MiB\n", 100 * c / t / (b - a), r / 1024 }'
