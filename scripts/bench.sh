#!/usr/bin/env bash
# Runs every benchmark of the release build; each reports medians (and percentiles where it
# measures them) over repetitions, since the machines are shared and noisy.
set -euo pipefail
dir="$1"
export KELVORA_CACHE_DIR="${KELVORA_CACHE_DIR:-$(mktemp -d)}"
export SDL_AUDIODRIVER=dummy
status=0
for b in "$dir"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true || status=1
done
exit $status
