#!/usr/bin/env bash
# Builds the mod jar and the stand-in game, runs the mod's JUnit tests and prints, as its last line,
# "mod: N passed, N failed" (", N skipped" when tests were skipped). Exits non-zero on failures.
# Usage: mod/test.sh [--write-golden] [OUTDIR]   (default mod/out)
#   --write-golden rewrites the reference images in test/golden from this run instead of comparing.
set -euo pipefail

WRITE_GOLDEN=false
if [ "${1:-}" = "--write-golden" ]; then
    WRITE_GOLDEN=true
    shift
fi

MOD_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="${1:-$MOD_DIR/out}"
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
GSON_JAR="${GSON_JAR:-/usr/share/java/gson.jar}"
JUNIT_JAR="${JUNIT_JAR:-/usr/share/java/junit-platform-console-standalone.jar}"
[ -f "$JUNIT_JAR" ] || { echo "mod test: $JUNIT_JAR missing (install junit5)" >&2; exit 1; }

# --- Package layering: no import cycle between the mod's packages ---
PACKAGE_CHECK="$MOD_DIR/tools/package-edges"
python3 "$PACKAGE_CHECK/check_packages_test.py" >"$OUT/package-check-test.log" 2>&1 \
    || { cat "$OUT/package-check-test.log" >&2; echo "mod test: the package check's own tests failed" >&2; exit 1; }
python3 "$PACKAGE_CHECK/check_packages.py" "$MOD_DIR" \
    || { echo "mod test: package layering check failed" >&2; exit 1; }
# --- end of the package layering check ---

"$MOD_DIR/standin/build.sh" "$OUT"

# --- load check of the built jar: what the real mod loader and hook system would refuse ---
LOAD_CHECK=0
java -cp "$OUT/standin.jar:$GSON_JAR" dev.ostrel.loadcheck.LoadCheck "$OUT/ostrel-mod.jar" "$OUT/compileonly.jar" \
    || LOAD_CHECK=1
# --- end of the load check ---

CLASSES="$OUT/test-classes"
rm -rf "$CLASSES"
mkdir -p "$CLASSES"
CP="$OUT/ostrel-mod.jar:$OUT/standin.jar:$GSON_JAR"
# The image readers the mod nests in its jar, for the tests that decode WebP icons.
for lib in common-image common-io common-lang imageio-core imageio-metadata imageio-webp; do
    CP="$CP:${JAVA_LIBS:-/usr/share/java}/$lib-3.9.4.jar"
done
find "$MOD_DIR/test/java" -name '*.java' | LC_ALL=C sort > "$OUT/test-sources.txt"
javac --release 17 -encoding UTF-8 -nowarn -cp "$CP:$JUNIT_JAR" -d "$CLASSES" @"$OUT/test-sources.txt"

set +e
JVM_PROPS=(-Dmodtest.modDir="$MOD_DIR" -Dmodtest.outDir="$OUT" -Dmodtest.writeGolden="$WRITE_GOLDEN")
# MODTEST_JVM_DIR replaces /usr/lib/jvm where the tests look for a JDK >= 25.
if [ -n "${MODTEST_JVM_DIR:-}" ]; then JVM_PROPS+=(-Dmodtest.jvmDir="$MODTEST_JVM_DIR"); fi
java "${JVM_PROPS[@]}" -jar "$JUNIT_JAR" \
    --class-path "$CP:$CLASSES" --scan-class-path "$CLASSES" \
    --disable-banner --disable-ansi-colors --details=tree --details-theme=ascii 2>&1 | tee "$OUT/test.log"
status=${PIPESTATUS[0]}
set -e

count() {
    grep -E "^\[ *[0-9]+ tests $1 *\]" "$OUT/test.log" | head -1 | grep -oE '[0-9]+' | head -1 || echo 0
}
passed=$(count successful)
failed=$(count failed)
aborted=$(count aborted)
skipped=$(( $(count skipped) + aborted ))
if [ -z "$passed" ]; then passed=0; fi
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
# A jar the load check refuses counts as one failure (see the load check above).
if [ "$LOAD_CHECK" -ne 0 ]; then failed=$((failed + 1)); status=1; fi
line="mod: $passed passed, $failed failed"
if [ "$skipped" -gt 0 ]; then line="$line, $skipped skipped"; fi
echo "$line"
exit "$status"
