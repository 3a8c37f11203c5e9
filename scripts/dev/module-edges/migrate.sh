#!/usr/bin/env bash
# Module edges: one folder per CMake target, namespace = folder where the names allow it, each
# target's headers reachable only through the targets that link it. Run from a repository root.
# Deterministic; a second run finds nothing left to move and changes nothing.
set -euo pipefail

[ -f CMakeLists.txt ] && [ -d src ] && [ -f cmake/ostrel.cmake ] || { echo "run from the repository root" >&2; exit 2; }
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PY="$HERE/cmake_edit.py"

log() { printf '== %s\n' "$*"; }

# Every text file the include and name rewrites look at (tracked or new, never build output).
code_files() {
  find src tests bench tools -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' -o -name '*.in' \) 2>/dev/null | sort
}
cmake_files() {
  { echo CMakeLists.txt; find cmake src tests bench tools -type f \( -name CMakeLists.txt -o -name '*.cmake' \) 2>/dev/null; } | sort -u
}
doc_files() {
  { find . -maxdepth 1 -name '*.md'; find tools tests scripts .ci -maxdepth 2 -type f \( -name '*.md' -o -name '*.sh' -o -name run \) 2>/dev/null; } | sort -u
}

# git mv that is safe to repeat: nothing when the source is gone, refused when both exist.
MOVES=()  # "old new" pairs of paths relative to src/ (headers only matter for includes)
move() {
  local from="$1" to="$2"
  [ -e "$from" ] || return 0
  if [ -e "$to" ]; then echo "both $from and $to exist; merge by hand" >&2; exit 1; fi
  mkdir -p "$(dirname "$to")"
  git mv "$from" "$to"
  MOVES+=("${from#src/} ${to#src/}")
}

# Rewrites #include "old" to #include "new" for every recorded header move.
rewrite_includes() {
  local expr=() pair old new
  for pair in "${MOVES[@]}"; do
    old="${pair% *}"; new="${pair#* }"
    case "$old" in *.hpp|*.h) ;; *) continue ;; esac
    expr+=(-e "s#^\\([[:space:]]*\\#[[:space:]]*include[[:space:]]*\"\\)${old//./\\.}\"#\\1${new}\"#")
  done
  [ ${#expr[@]} -gt 0 ] || return 0
  code_files | xargs -r sed -i "${expr[@]}"
}

# Renames identifier NAME from namespace OLD to NEW: qualified uses everywhere, unqualified uses in
# the files that live in OLD's folder (they were found through their own namespace before).
rename_symbol() {
  local old="$1" new="$2" name="$3" folder="$4"
  code_files | xargs -r sed -i -e "s/\\b${old}::${name}\\b/${new}::${name}/g"
  find "src/$folder" "tests/$folder" -type f \( -name '*.cpp' -o -name '*.hpp' \) 2>/dev/null |
    xargs -r sed -i -e "s/\\(^\\|[^:.>A-Za-z0-9_]\\)${name}\\b/\\1${new}::${name}/g"
}

# Moves a header-and-source pair (either may be missing) from one folder to another.
move_unit() {
  local from_dir="$1" to_dir="$2" stem="$3" ext
  for ext in hpp cpp h; do move "$from_dir/$stem.$ext" "$to_dir/$stem.$ext"; done
}

# ---------------------------------------------------------------------------------------------
log "catalogue folder -> src/drops (the catalogue's namespace is drops)"
if [ -d src/catalogue ]; then
  move src/catalogue src/drops
  MOVES=("${MOVES[@]:0:${#MOVES[@]}-1}")  # a folder: includes are rewritten by prefix below
  code_files | xargs -r sed -i -e 's#^\([[:space:]]*\#[[:space:]]*include[[:space:]]*"\)catalogue/#\1drops/#'
fi
[ -d tests/catalogue ] && git mv tests/catalogue tests/drops
cmake_files | xargs -r sed -i -e 's/\bostrel_catalogue\b/ostrel_drops/g' -e 's/ostrel_module(catalogue\b/ostrel_module(drops/' \
  -e 's#src/catalogue/#src/drops/#g'
{ code_files; doc_files; } | xargs -r sed -i -e 's#src/catalogue/#src/drops/#g' -e 's#tests/catalogue/#tests/drops/#g'

# ---------------------------------------------------------------------------------------------
log "ground floor src/core: results, errors, the runtime and the async building blocks"
# Whatever util's list compiles out of src/lib is ground floor too (another branch may have added files).
extra_stems="$(python3 "$PY" sources src/util/CMakeLists.txt base | sed -n 's#^${CMAKE_SOURCE_DIR}/src/lib/\([A-Za-z0-9_]*\)\.cpp$#\1#p' | tr '\n' ' ')"
for stem in result runtime runtime_impl asio_impl command_error completion channel async_lock task $extra_stems; do
  move_unit src/lib src/core "$stem"
done
move_unit src/util src/core user_error
move_unit src/auth src/core async_lock
if [ -d src/lib/async ]; then
  move src/lib/async src/core/async
  MOVES=("${MOVES[@]:0:${#MOVES[@]}-1}")
  code_files | xargs -r sed -i -e 's#^\([[:space:]]*\#[[:space:]]*include[[:space:]]*"\)lib/async/#\1core/async/#'
fi
# The util target no longer compiles the ground floor's sources; auth no longer its lock.
python3 "$PY" drop-sources src/util/CMakeLists.txt core user_error.cpp
python3 "$PY" drop-paths src/util/CMakeLists.txt '${CMAKE_SOURCE_DIR}/src/lib/'
python3 "$PY" drop-sources src/auth/CMakeLists.txt auth async_lock.cpp
python3 "$PY" drop-sources src/lib/CMakeLists.txt - runtime.cpp asio_impl.cpp command_error.cpp async_lock.cpp
if [ ! -f src/core/CMakeLists.txt ]; then
  cat > src/core/CMakeLists.txt <<'EOF'
# The ground floor: results and errors, the asynchronous runtime and its building blocks. It names
# no subsystem; every module stands on it.
file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
ostrel_module(core SOURCES ${core_sources} DEPS nlohmann_json::nlohmann_json fmt::fmt Threads::Threads)
EOF
fi

# ---------------------------------------------------------------------------------------------
log "util target = util folder"
sed -i -e 's/ostrel_module(base\b/ostrel_module(util/' src/util/CMakeLists.txt
cmake_files | xargs -r sed -i -e 's/\bostrel_base\b/ostrel_util/g'
python3 "$PY" add-dep src/util/CMakeLists.txt util ostrel_core

# ---------------------------------------------------------------------------------------------
log "targets parked in another module's folder get their own folder"
# The command layer the subsystems register into (command types, AppState, events) below the
# dispatcher and command table that link every subsystem.
python3 "$PY" split-out src/lib/CMakeLists.txt commands src/commands
python3 "$PY" split-out src/modrinth/CMakeLists.txt mods_folder src/mods_folder
python3 "$PY" split-out src/mod_deps/CMakeLists.txt mod_commands src/mod_commands
for target in commands:lib mods_folder:modrinth mod_commands:mod_deps; do
  new="${target%%:*}"; old="${target#*:}"
  [ -f "src/$new/CMakeLists.txt" ] || continue
  for src in $(python3 "$PY" sources "src/$new/CMakeLists.txt" "$new"); do
    [ -f "src/$new/$src" ] && continue
    move_unit "src/$old" "src/$new" "${src%.cpp}"
  done
  if [ "$old" = lib ]; then
    # Headers of the application core that subsystems below it include belong to the command layer.
    for h in src/lib/*.hpp; do
      [ -f "$h" ] || continue
      stem="$(basename "$h" .hpp)"
      for user in $(grep -rl "#include \"lib/$stem.hpp\"" src --include='*.cpp' --include='*.hpp' | grep -v '^src/lib/' || true); do
        m="$(echo "$user" | cut -d/ -f2)"
        [ -f "src/$m/CMakeLists.txt" ] && ! grep -q '\bostrel_lib\b' "src/$m/CMakeLists.txt" || continue
        if python3 "$PY" sources src/lib/CMakeLists.txt lib | grep -qx "$stem.cpp"; then
          python3 "$PY" drop-sources src/lib/CMakeLists.txt lib "$stem.cpp"
          python3 "$PY" add-sources "src/$new/CMakeLists.txt" "$new" "$stem.cpp"
        fi
        move_unit src/lib "src/$new" "$stem"
        break
      done
    done
  fi
  # Headers of the old folder that the moved files include and no source of its own backs: they
  # go along, until nothing moved includes a header left behind.
  while :; do
    moved_any=0
    for inc in $(grep -ho "#include \"$old/[A-Za-z0-9_]*\\.hpp\"" src/$new/* 2>/dev/null | sed 's/.*"\(.*\)"/\1/' | sort -u); do
      stem="$(basename "$inc" .hpp)"
      [ -f "src/$inc" ] || continue
      if [ -f "src/$old/$stem.cpp" ]; then
        if python3 "$PY" sources "src/$old/CMakeLists.txt" "$old" | grep -qx "$stem.cpp"; then continue; fi
      fi
      move_unit "src/$old" "src/$new" "$stem"; moved_any=1
    done
    rewrite_includes
    [ $moved_any = 1 ] || break
  done
done
rewrite_includes

# ---------------------------------------------------------------------------------------------
log "helpers parked in piston move down to where jre and fabric use them"
if [ -f src/piston/relative_path.hpp ]; then
  move_unit src/piston src/util relative_path
  sed -i 's/^namespace piston {/namespace util {/; s#^}  // namespace piston#}  // namespace util#' src/util/relative_path.hpp src/util/relative_path.cpp
  python3 "$PY" drop-sources src/piston/CMakeLists.txt piston relative_path.cpp
  python3 "$PY" add-sources src/util/CMakeLists.txt util relative_path.cpp
  for n in split_relative_path join_relative; do rename_symbol piston util "$n" piston; done
fi
if [ -f src/piston/origin_check.hpp ]; then
  # It judges an HTTP response: the http module's.
  move_unit src/piston src/http origin_check
  sed -i 's/^namespace piston {/namespace http {/; s#^}  // namespace piston#}  // namespace http#' src/http/origin_check.hpp src/http/origin_check.cpp
  python3 "$PY" drop-sources src/piston/CMakeLists.txt piston origin_check.cpp
  python3 "$PY" add-sources src/http/CMakeLists.txt http origin_check.cpp
  for n in url_host is_https_url require_same_origin; do rename_symbol piston http "$n" piston; done
fi
if [ -f src/piston/record_fields.hpp ]; then
  move src/piston/record_fields.hpp src/util/record_fields.hpp
  sed -i 's/^namespace piston {/namespace util {/; s#^}  // namespace piston#}  // namespace util#' src/util/record_fields.hpp
  rename_symbol piston util SeenFields piston
fi
rewrite_includes
# Names moved into a namespace are not qualified inside it.
for f in src/util/*.cpp src/util/*.hpp src/http/*.cpp src/http/*.hpp; do
  [ -f "$f" ] || continue
  ns="$(basename "$(dirname "$f")")"
  sed -i -e "s/\\b${ns}::\\(split_relative_path\\|join_relative\\|url_host\\|is_https_url\\|require_same_origin\\|SeenFields\\)\\b/\\1/g" "$f"
done

if [ -f src/http/hex_digest.hpp ] && ! grep -q '^namespace http' src/http/hex_digest.hpp; then
  # Digest checks in namespace util that need nothing of HTTP.
  move_unit src/http src/util hex_digest
  python3 "$PY" drop-sources src/http/CMakeLists.txt http hex_digest.cpp
  python3 "$PY" add-sources src/util/CMakeLists.txt util hex_digest.cpp
  rewrite_includes
fi
if [ -f src/mod_deps/text.hpp ] && [ ! -f src/util/text.hpp ]; then
  # The UTF-8 routines (lossy decoding, Unicode white space, trim and split) are text helpers
  # every module may use.
  move_unit src/mod_deps src/util text
  sed -i 's/^namespace mod_deps {/namespace util {/; s#^}  // namespace mod_deps#}  // namespace util#' src/util/text.hpp src/util/text.cpp
  sed -i 's#^// Small text routines of the mod metadata readers: UTF-8 decoding with replacement and the$#// Text routines: UTF-8 decoding with replacement, lossy conversion and the#; s#^// Unicode white-space test that version and requirement texts are trimmed and split by\.$#// Unicode white-space test that texts are trimmed and split by.#' src/util/text.hpp
  python3 "$PY" drop-sources src/mod_deps/CMakeLists.txt mod_deps text.cpp
  python3 "$PY" add-sources src/util/CMakeLists.txt util text.cpp
  for n in next_code_point append_utf8 to_valid_utf8 is_unicode_space trim_unicode split_unicode_space; do
    rename_symbol mod_deps util "$n" mod_deps
  done
  rewrite_includes
  sed -i -e 's/\butil::\(next_code_point\|append_utf8\|to_valid_utf8\|is_unicode_space\|trim_unicode\|split_unicode_space\)\b/\1/g' src/util/text.cpp
fi

# ---------------------------------------------------------------------------------------------
log "one thing called bridge: the shell's page-command router is IpcRouter"
for f in src/shell/ipc.hpp src/shell/ipc.cpp src/shell/headless.cpp src/shell/webkit_shell.cpp src/shell/webkit_shell.hpp \
         tests/shell/shell_logic_test.cpp; do
  [ -f "$f" ] || continue
  sed -i -e 's/\bshell::Bridge\b/shell::IpcRouter/g' -e 's/\bclass Bridge\b/class IpcRouter/' \
    -e 's/\bBridge::/IpcRouter::/g' -e 's/\bBridge(/IpcRouter(/g' -e 's/<Bridge>/<IpcRouter>/g' \
    -e 's/^\([[:space:]]*\)Bridge \([a-z_]*[;{ ]\)/\1IpcRouter \2/' -e 's/^TEST(Bridge,/TEST(IpcRouter,/' "$f"
done

# ---------------------------------------------------------------------------------------------
log "each target's own include directory"
python3 "$PY" include-dirs cmake/ostrel.cmake

log "edges the old shared include path hid become dependencies"
# A module that includes another module's header links it. Refused if that would make a cycle.
for round in 1 2 3 4 5; do
  missing="$(python3 "$HERE/check_edges.py" | sed -n 's/^src\/[^:]*:[0-9]*: ostrel_\([a-z_]*\) needs \(ostrel_[a-z_]*\)$/\1 \2/p' | sort -u)" || true
  [ -n "$missing" ] || break
  while read -r mod dep; do
    [ -f "src/$mod/CMakeLists.txt" ] || continue
    python3 "$PY" add-dep "src/$mod/CMakeLists.txt" "$mod" "$dep"
  done <<<"$missing"
done
if python3 "$HERE/check_edges.py" | grep '^cycle:'; then echo "the dependencies above form a cycle; fix by hand" >&2; exit 1; fi

log "comments of the lists that changed"
sed -i 's/^# Shared building blocks: errors, results, the runtime, JSON records, digests, files\.$/# Shared building blocks: JSON records, digests, files, addresses, relative paths./' src/util/CMakeLists.txt
sed -i 's/^# The command layer: table, dispatcher, application state\.$/# The command layer every subsystem registers into: command types, application state, events./' src/commands/CMakeLists.txt 2>/dev/null || true

log "done"
