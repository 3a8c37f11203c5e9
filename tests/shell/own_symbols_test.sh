#!/bin/sh
# Each program given keeps its shared-pointer code to itself: the web view's JavaScript engine
# defines weak copies of the standard library's shared-pointer functions, and a program that
# exported its own would take the engine's calls into its copies (in the sanitizer build, copies
# whose type checks the engine's RTTI-less objects fail, which ends the program).
set -eu
list="${TMPDIR:-/tmp}/own-symbols.$$"
trap 'rm -f "$list"' EXIT
status=0
for program in "$@"; do
  libs=$(ldd "$program" | awk '/libjavascriptcoregtk|libwebkit2gtk/ {print $3}')
  if [ -z "$libs" ]; then
    echo "$program: links no web view library"
    status=1
    continue
  fi
  nm -D --defined-only "$program" | awk '{print $3}' | sort -u > "$list"
  both=$(for lib in $libs; do nm -D --defined-only "$lib"; done |
    awk '$2 == "W" && $3 ~ /^_ZNSt16_Sp_counted_base/ {print $3}' | sort -u | comm -12 - "$list")
  if [ -n "$both" ]; then
    echo "$program exports shared-pointer code the web view's libraries define:"
    printf '%s\n' "$both" | c++filt | sed 's/^/  /'
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the web view's libraries keep their own shared-pointer code"
exit "$status"
