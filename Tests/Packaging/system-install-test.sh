#!/usr/bin/env bash
# The package installed on this machine with apt, as a user installs it, and
# removed again: the program and its files in place, its libraries found, the
# installed program started to its tray icon, its
# udev rules read by udev without complaint, the maintainer scripts at ease
# without a running udev (a container), and nothing left behind after the
# purge. It changes the machine, so it is a step of CI (as root), not a test of
# ctest. Usage: system-install-test.sh PACKAGE.deb
set -euo pipefail
deb=$(readlink -f "$1")
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
work=$(mktemp -d)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
installed() { dpkg-query -W -f='${Status}' velorin 2>/dev/null | grep -q 'ok installed'; }
known() { dpkg-query -W velorin >/dev/null 2>&1; }

if known; then
  echo "velorin is already known to dpkg here; remove it first (dpkg --purge velorin)"
  exit 1
fi
cleanup() {
  known && "${sudo[@]}" dpkg --purge velorin >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# The package's paths, and which of its folders this install makes.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\.##; s#/$##' | grep . >"$work/paths"
: >"$work/new"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    [ -d "$path" ] || fail "$path is on this machine before the install"
  else
    echo "$path" >>"$work/new"
  fi
done <"$work/paths"

# As the README says: apt installs the file and whatever it depends on.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install failed"; exit 1; }
installed || fail "dpkg does not list velorin as installed"

while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || fail "$path is not installed"
done <"$work/paths"
[ "$(command -v velorin)" = /usr/bin/velorin ] || fail "velorin on PATH is $(command -v velorin)"
[ "$(readlink -f /usr/bin/velorin)" = /usr/lib/velorin/velorin ] || fail "/usr/bin/velorin leads elsewhere"
for elf in /usr/lib/velorin/velorin /usr/lib/velorin/libMultitouchSupport.so; do
  ldd "$elf" | grep 'not found' && fail "$elf misses a library"
done
desktop-file-validate /usr/share/applications/velorin.desktop >/dev/null || fail "the installed desktop entry is invalid"

# udev reads the rules without a complaint about them (udevadm test runs the
# rules on one device without changing it; the real devices are the VM tier's).
if command -v udevadm >/dev/null; then
  "${sudo[@]}" udevadm test --action=add /sys/devices/virtual/misc/tun >"$work/udev.log" 2>&1 || true
  grep -q 'Reading rules file: .*/70-velorin.rules' "$work/udev.log" || fail "udev does not read 70-velorin.rules"
  grep '70-velorin.rules:' "$work/udev.log" && fail "udev complains about 70-velorin.rules"
fi

# The installed program, started from the menu's command on a desktop with a
# tray, shows its icon there; a second start hands over to it and opens its
# window. Run under Xvfb with openbox and trayer, where they are installed.
if command -v xvfb-run >/dev/null && command -v openbox >/dev/null && command -v trayer >/dev/null &&
  command -v xwininfo >/dev/null; then
  cat >"$work/tray.sh" <<'SH'
set -u
work=$1
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/velorin.desktop | head -n 1 | sed 's/ *%[a-zA-Z]//g')
$command >"$work/velorin.log" 2>&1 &
app=$!
# The icon is a window of the app's class inside trayer's panel.
icon() {
  xwininfo -root -tree | awk '
    { indent = match($0, /[^ ]/) }
    p && indent <= panel { p = 0 }
    /"panel": \("panel" "trayer"\)/ { p = 1; panel = indent; next }
    p && /\("velorin" "Velorin"\)/ { print; exit }'
}
shown=""
for _ in $(seq 200); do
  shown=$(icon)
  [ -n "$shown" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
status=0
if [ -z "$shown" ]; then echo "FAIL: the installed program shows no tray icon"; cat "$work/velorin.log"; status=1; fi
if ! timeout 20 $command >>"$work/velorin.log" 2>&1; then echo "FAIL: a second start does not hand over"; status=1; fi
kill "$app" 2>/dev/null
exit $status
SH
  mkdir -p "$work/session"
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/tray.sh" "$work/session" || fail "the installed program did not start to its tray icon"
fi

"${sudo[@]}" dpkg -r velorin >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r failed"; }
installed && fail "velorin is still installed after dpkg -r"
while read -r path; do
  [ -d "$path" ] && [ ! -L "$path" ] && continue
  [ -e "$path" ] || [ -L "$path" ] && fail "$path is left after dpkg -r"
done <"$work/paths"
"${sudo[@]}" dpkg --purge velorin >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge failed"; }
known && fail "dpkg still knows velorin after the purge"
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] && fail "$path is left after the purge"
done <"$work/new"
ls /var/lib/dpkg/info/velorin.* 2>/dev/null && fail "dpkg's records of velorin are left"

if [ "$failures" -eq 0 ]; then
  echo "The package installs and purges cleanly: $(basename "$deb")"
fi
[ "$failures" -eq 0 ]
