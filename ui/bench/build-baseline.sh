#!/usr/bin/env bash
# Builds the launcher of an earlier commit, as the baseline for ui/bench/window-idle-cpu.sh, and
# prints the path of its `ostrel`:
#   bash ui/bench/build-baseline.sh <commit> [test|release]
# The commit's files are exported (git archive: no checkout or worktree of this repository is
# made) into out/baseline/<commit>/ with its own build tree; the UI's packages are those of this
# checkout. The compiler cache serves everything the commit shares with this checkout.
set -euo pipefail
cd "$(dirname "$0")/../.."
rev="${1:?usage: build-baseline.sh <commit> [test|release]}"
config="${2:-test}"
commit=$(git rev-parse --verify "$rev^{commit}")
short=$(git rev-parse --short "$commit")
root="$PWD/out/baseline/$short"
if [ ! -f "$root/.exported" ]; then
  rm -rf "$root"
  mkdir -p "$root"
  git archive "$commit" | tar -x -C "$root"
  touch "$root/.exported"
fi
[ -e "$root/ui/node_modules" ] || ln -s "$PWD/ui/node_modules" "$root/ui/node_modules"
(cd "$root" && JOBS="${JOBS:-3}" bash scripts/build.sh "$config" --target ostrel >&2)
echo "$root/out/$config/src/shell/ostrel"
