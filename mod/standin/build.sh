#!/usr/bin/env bash
# Builds the stand-in game: mod/standin/build.sh [OUTDIR] writes OUTDIR/standin.jar (default mod/out),
# building OUTDIR/ostrel-mod.jar first. The stand-in is never packed into the mod jar.
set -euo pipefail

STANDIN_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
MOD_DIR="$(dirname "$STANDIN_DIR")"
OUT="${1:-$MOD_DIR/out}"
"$MOD_DIR/build.sh" "$OUT"
OUT="$(cd "$OUT" && pwd)"
GSON_JAR="${GSON_JAR:-/usr/share/java/gson.jar}"

STAMP="$( (cat "$OUT/.ostrel-mod.stamp"; find "$STANDIN_DIR/src" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum) | sha1sum | cut -d' ' -f1)"
if [ -f "$OUT/standin.jar" ] && [ -f "$OUT/.standin.stamp" ] && [ "$(cat "$OUT/.standin.stamp")" = "$STAMP" ]; then
    exit 0
fi
WORK="$(mktemp -d "$OUT/.standin-build.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/classes"
# The stand-in is the platform: it carries the loader, event-API and hook-system declarations the mod
# was compiled against, which the mod jar never packs.
(cd "$WORK/classes" && jar --extract --file "$OUT/compileonly.jar" && rm -rf META-INF)
# The class-file reader of the load check is the stand-in loader's too: it refuses what the real one refuses.
find "$STANDIN_DIR/src" "$MOD_DIR/tools/loadcheck" -name '*.java' | LC_ALL=C sort > "$WORK/sources.txt"
javac --release 17 -encoding UTF-8 -nowarn -cp "$OUT/ostrel-mod.jar:$OUT/compileonly.jar:$GSON_JAR" -d "$WORK/classes" @"$WORK/sources.txt"
printf 'Manifest-Version: 1.0\nMain-Class: dev.ostrel.standin.loader.Main\nClass-Path: %s\n' "file:$GSON_JAR" > "$WORK/manifest.txt"
jar --create --file "$WORK/standin.jar" --manifest "$WORK/manifest.txt" -C "$WORK/classes" .
mv -f "$WORK/standin.jar" "$OUT/standin.jar"
echo "$STAMP" > "$OUT/.standin.stamp"
