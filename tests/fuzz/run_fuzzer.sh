#!/usr/bin/env bash
# Runs one fuzz target for $KELVORA_FUZZ_SECONDS seconds (default: the first argument), with its
# build-folder corpus first (new finds go there) and the seed corpus of the repository second.
#   run_fuzzer.sh DEFAULT_SECONDS BINARY WORK_CORPUS SEED_CORPUS ARTIFACT_PREFIX
set -euo pipefail
seconds="${KELVORA_FUZZ_SECONDS:-$1}"
binary="$2" work="$3" seeds="$4" artifacts="$5"
mkdir -p "$work" "$(dirname "$artifacts")"
exec "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "$work" "$seeds"
