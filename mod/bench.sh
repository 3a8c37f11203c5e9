#!/usr/bin/env bash
# Prints figures for evaluating compiled Molang expressions once per frame, then for the model engine
# (a 50-bone, 500-cube model per frame and a 1,000-particle emitter per tick; ENGINE_FRAMES, default 2000),
# then for the occlusion pass over 300 entities and the rebuild coalescer per frame (PERF_PASSES,
# default 400), then emotes (20 players evaluated and skinned per frame; EMOTE_FRAMES, default 2000),
# each beside a baseline measured in the same run.
# Usage: mod/bench.sh [FRAMES]       (builds mod/out/ostrel-mod.jar first)
#        mod/bench.sh hud [FRAMES]   HUD frames: steady beside every widget repainted
set -euo pipefail
MOD_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$MOD_DIR/build.sh" "$MOD_DIR/out"
GSON_JAR="${GSON_JAR:-/usr/share/java/gson.jar}"
if [ "${1:-}" = hud ]; then
    shift
    exec java -Djava.awt.headless=true -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/HudBench.java" "$@"
fi
java -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/MolangBench.java" "$@"
java -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/EngineBench.java" "${ENGINE_FRAMES:-2000}"
java -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/PerfBench.java" "${PERF_PASSES:-400}"
exec java -cp "$MOD_DIR/out/ostrel-mod.jar:$GSON_JAR" "$MOD_DIR/bench/EmoteBench.java" "${EMOTE_FRAMES:-2000}"
