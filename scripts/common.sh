# Shared by scripts/run and scripts/test: installs the Debian packages that are missing (only
# those) and configures the build folder. Sourced, not run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

# What building and running the editor needs...
RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libpng-dev qt6-qpa-plugins qt6-wayland
              qt6-translations-l10n fonts-liberation2 libacl1-dev libcairo2-dev pkg-config libeigen3-dev)
# ...and what the tests, the benchmarks, the fuzzer, the install and Wayland checks and the
# package add (strace injects faults into the real system calls of a save; acl and attr let
# a person look at what a save kept; openbox: a real window manager, which frames the window
# under X11; exfat-fuse and exfatprogs: a real exFAT volume, with no unnamed files and no hard
# links, for the writer's fallbacks; libglib2.0-bin: gio, which guesses a file's type as a file
# manager does; the AT-SPI bus, D-Bus and libatspi's Python binding: the board as a screen
# reader sees it; librsvg2-bin and poppler-utils draw the SVG and PDF pictures and the print
# as pixels, to compare them with the PNG).
TEST_PACKAGES=("${RUN_PACKAGES[@]}" clang libclang-rt-14-dev libbenchmark-dev fonts-dejavu-core
               desktop-file-utils dpkg-dev xvfb xdotool x11-utils
               lintian appstream weston shared-mime-info libglib2.0-bin strace acl attr openbox
               exfat-fuse exfatprogs at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
               librsvg2-bin poppler-utils)

# ensure_packages PKG...: installs those of the given packages that are not installed yet.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# configure DIR [CMAKE ARGS...]: configures DIR with Ninja unless it is configured already.
configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

# start_xvfb WxH LOG: starts a private X server of that screen size and exports its DISPLAY;
# XVFB_PID is its process, which the caller ends. The server picks a free display itself and
# writes its number to the given descriptor once it takes connections, so two at once never
# race for one. Its output goes to LOG.
start_xvfb() {
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$number" >"$2" 2>&1 &
  XVFB_PID=$!
  local i
  for ((i = 0; i < 500; ++i)); do
    [ -s "$number" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || { cat "$2" >&2; rm -f "$number"; return 1; }
    sleep 0.01
  done
  DISPLAY=":$(tr -d '[:space:]' <"$number")"
  rm -f "$number"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY
}

JOBS=$(nproc 2>/dev/null || echo 2)
