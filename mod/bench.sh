#!/usr/bin/env bash
# Prints figures for evaluating compiled Molang expressions once per frame, then for the occlusion
# pass and the rebuild coalescer per frame, each beside a baseline measured in the same run.
# Usage: mod/bench.sh [FRAMES] [PASSES]   (builds mod/out/ostrel-mod.jar first)
set -euo pipefail
MOD_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$MOD_DIR/build.sh" "$MOD_DIR/out"
GSON_JAR="${GSON_JAR:-/usr/share/java/gson.jar}"
java -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/MolangBench.java" ${1:+"$1"}
exec java -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/PerfBench.java" ${2:+"$2"}
