#!/usr/bin/env bash
# Installs every system and npm package the project needs. Quick when all is present.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build ccache lld pkg-config git openssl ca-certificates
  libasio-dev libcurl4-openssl-dev nlohmann-json3-dev libssl-dev libsodium-dev minisign
  libzip-dev zipcmp libbrotli-dev brotli libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libepoxy-dev libwebkit2gtk-4.1-dev libxtst-dev libxi-dev xvfb xauth x11-utils xclip imagemagick openbox
  openjdk-17-jdk-headless junit5 libtwelvemonkeys-java libgoogle-gson-java
  chromium python3
)

# `--bench`: also what the benchmarks use beyond the build (a real web server for the prepare
# benchmark, the pointer mover of the window's idle benchmark).
if [ "${1:-}" = "--bench" ]; then APT_PACKAGES+=(nginx-light xdotool); fi
# `--system` / `--npm`: only the system packages, or only the web UI's (the test command starts the
# fuzz build between the two).
part=${1:-all}

missing=()
[ "$part" = --npm ] && APT_PACKAGES=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "$part" != --npm ] && ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The web UI's packages, from the committed lock file.
if [ "$part" != --system ] && [ -f ui/package-lock.json ]; then
  stamp=ui/node_modules/.ostrel-lock-stamp
  want=$(sha1sum ui/package-lock.json | cut -d' ' -f1)
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
    (cd ui && npm ci --no-audit --no-fund --loglevel=error)
    echo "$want" > "$stamp"
  fi
fi
