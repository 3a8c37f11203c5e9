#!/usr/bin/env bash
# Builds the in-game mod: mod/build.sh [--release] [OUTDIR] writes OUTDIR/ostrel-mod.jar (default mod/out).
# The same sources give the same jar bytes. A build whose inputs did not change does nothing.
# The mod compiles against compile-only declarations of the loader's, the hook system's and the game's
# public surface (compileonly/), built into OUTDIR/compileonly.jar and never packed into the mod jar.
# --release refuses to build without the content key the manifest is verified with: the key comes
# from OSTREL_CONTENT_KEY (a Minisign public key, 56 Base64 characters) or content.key in
# build.properties; a development build without one runs with the manifest disabled.
set -euo pipefail

MOD_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RELEASE=0
if [ "${1:-}" = "--release" ]; then
    RELEASE=1
    shift
fi
OUT="${1:-$MOD_DIR/out}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

GSON_JAR="${GSON_JAR:-/usr/share/java/gson.jar}"
JAVA_LIBS="${JAVA_LIBS:-/usr/share/java}"
NESTED=(common-image common-io common-lang imageio-core imageio-metadata imageio-webp)
NESTED_VERSION=3.9.4

for tool in javac java; do
    command -v "$tool" >/dev/null || { echo "mod build: $tool not found (install openjdk-17-jdk-headless)" >&2; exit 1; }
done
[ -f "$GSON_JAR" ] || { echo "mod build: $GSON_JAR missing (install libgoogle-gson-java)" >&2; exit 1; }
NESTED_FILES=()
for lib in "${NESTED[@]}"; do
    f="$JAVA_LIBS/$lib-$NESTED_VERSION.jar"
    [ -f "$f" ] || { echo "mod build: $f missing (install libtwelvemonkeys-java)" >&2; exit 1; }
    NESTED_FILES+=("$f")
done

cd "$MOD_DIR"
PROPS=src/main/resources/dev/ostrel/client/build.properties
CONTENT_KEY="${OSTREL_CONTENT_KEY:-}"
if [ -z "$CONTENT_KEY" ]; then
    CONTENT_KEY="$(sed -n 's/^content\.key=//p' "$PROPS" | tr -d '[:space:]')"
fi
if [ "$RELEASE" = 1 ]; then
    if [ -z "$CONTENT_KEY" ]; then
        echo "mod build: a release build needs the content key (OSTREL_CONTENT_KEY or content.key in $PROPS)" >&2
        exit 1
    fi
    if [ "$(printf '%s' "$CONTENT_KEY" | base64 -d 2>/dev/null | head -c 2)" != "Ed" ] \
        || [ "$(printf '%s' "$CONTENT_KEY" | base64 -d 2>/dev/null | wc -c)" -ne 42 ]; then
        echo "mod build: the content key is not a Minisign Ed25519 public key" >&2
        exit 1
    fi
fi

# Everything the jar depends on, in a fixed order, hashed into the stamp.
stamp_inputs() {
    javac -version 2>&1
    find src/main tools compileonly -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum
    sha1sum "$GSON_JAR" "${NESTED_FILES[@]}"
    echo "content key: $CONTENT_KEY"
}
STAMP="$(stamp_inputs | sha1sum | cut -d' ' -f1)"
JAR="$OUT/ostrel-mod.jar"
if [ -f "$JAR" ] && [ -f "$OUT/compileonly.jar" ] && [ -f "$OUT/.ostrel-mod.stamp" ] && [ "$(cat "$OUT/.ostrel-mod.stamp")" = "$STAMP" ]; then
    exit 0
fi

WORK="$(mktemp -d "$OUT/.mod-build.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/classes" "$WORK/compileonly" "$WORK/jars/META-INF/jars"
find compileonly -name '*.java' | LC_ALL=C sort > "$WORK/compileonly.txt"
javac --release 17 -encoding UTF-8 -nowarn -Xlint:none -d "$WORK/compileonly" @"$WORK/compileonly.txt"
find src/main/java -name '*.java' | LC_ALL=C sort > "$WORK/sources.txt"
javac --release 17 -encoding UTF-8 -nowarn -Xlint:none -implicit:none \
    -cp "$GSON_JAR:$WORK/compileonly" -d "$WORK/classes" @"$WORK/sources.txt"
# Each library becomes a nested mod of its own (the loader skips a nested jar without fabric.mod.json).
for lib in "${NESTED[@]}"; do
    java "$MOD_DIR/tools/JarPack.java" --nested "twelvemonkeys-$lib" "$NESTED_VERSION" "TwelveMonkeys ImageIO $lib" \
        "$WORK/jars/META-INF/jars/$lib-$NESTED_VERSION.jar" "$JAVA_LIBS/$lib-$NESTED_VERSION.jar"
done
cp -R "$MOD_DIR/src/main/resources" "$WORK/resources"
if [ -n "${OSTREL_CONTENT_KEY:-}" ]; then
    grep -v '^content\.key=' "$PROPS" > "$WORK/resources/dev/ostrel/client/build.properties"
    echo "content.key=$OSTREL_CONTENT_KEY" >> "$WORK/resources/dev/ostrel/client/build.properties"
fi
java "$MOD_DIR/tools/JarPack.java" "$WORK/ostrel-mod.jar" "$WORK/classes" "$WORK/resources" "$WORK/jars"
jar --create --file "$WORK/compileonly.jar" -C "$WORK/compileonly" .
mv -f "$WORK/compileonly.jar" "$OUT/compileonly.jar"
mv -f "$WORK/ostrel-mod.jar" "$JAR"
echo "$STAMP" > "$OUT/.ostrel-mod.stamp"
