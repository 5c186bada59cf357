#!/usr/bin/env bash
# Runs one fuzzer for a fixed time: new inputs go to WORK/corpus (the seed
# corpus in the repository is only read), a crashing input to WORK/crash-*.
# Usage: run.sh FUZZER SEEDS WORK SECONDS [libFuzzer options...]
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
