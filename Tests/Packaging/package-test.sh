#!/usr/bin/env bash
# The Debian package as CPack makes it from the build: its files, control
# fields and maintainer scripts, the scripts run against stand-ins for udev,
# lintian, and an install and purge into a temporary root.
# Usage: package-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source_dir=$2
work=$(mktemp -d)
manifest="$build/install_manifest.txt"
# cpack installs through the build's install script, which rewrites its manifest.
[ -f "$manifest" ] && cp "$manifest" "$work/manifest.kept"
cleanup() {
  if [ -f "$work/manifest.kept" ]; then cp "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/velorin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made no single package: ${debs[*]}"; exit 1; }
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

# --- Control fields -----------------------------------------------------------
# The version is the changelog's newest entry, so a new version needs one.
changelog_version=$(sed -n '1s/^velorin (\([^)]*\)).*/\1/p' "$source_dir/packaging/debian/changelog")
[ "$(field Package)" = velorin ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$changelog_version" ] || fail "Version $(field Version) is not the changelog's $changelog_version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(basename "$deb")" = "velorin_$(field Version)_$(field Architecture).deb" ] || fail "the file is named $(basename "$deb")"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is $(field Maintainer)"
[ "$(field Section)" = utils ] || fail "Section is $(field Section)"
[ -n "$(field Description)" ] || fail "no Description"
# Depends: what dpkg-shlibdeps found in the binaries, with versions, and what
# is loaded by other means.
depends=$(field Depends)
for dependency in 'libc6 (>= ' 'libqt6widgets6 (>= ' 'libqt6core6 (>= ' 'libevdev2 (>= ' 'libxcb1 (>= ' \
    'libqt6svg6' 'fonts-material-design-icons-iconfont'; do
  [[ ", $depends," == *", $dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
[[ "$depends" != *-dev* ]] || fail "Depends names a development package: $depends"

# --- Files --------------------------------------------------------------------
dpkg-deb -c "$deb" >"$work/contents"
# Every file and link of the package, and nothing else (no build paths, no headers).
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sort >"$work/files"
sort >"$work/expected" <<'EOF'
./usr/bin/velorin
./usr/lib/modules-load.d/velorin.conf
./usr/lib/udev/rules.d/70-velorin.rules
./usr/lib/velorin/Resources/70-velorin-uinput.rules
./usr/lib/velorin/Resources/PackIcons/arc.png
./usr/lib/velorin/Resources/PackIcons/brave.png
./usr/lib/velorin/Resources/PackIcons/davinci.png
./usr/lib/velorin/Resources/PackIcons/figma.png
./usr/lib/velorin/Resources/PackIcons/finalcut.png
./usr/lib/velorin/Resources/PackIcons/linear.png
./usr/lib/velorin/Resources/PackIcons/logic.png
./usr/lib/velorin/Resources/PackIcons/neovim.png
./usr/lib/velorin/Resources/PackIcons/openclaw.png
./usr/lib/velorin/Resources/PackIcons/slack.png
./usr/lib/velorin/Resources/PackIcons/unity.png
./usr/lib/velorin/Resources/PackIcons/vscode.png
./usr/lib/velorin/Resources/PackIcons/windsurf.png
./usr/lib/velorin/Resources/PackIcons/zen.png
./usr/lib/velorin/Resources/input-permissions.html
./usr/lib/velorin/libMultitouchSupport.so
./usr/lib/velorin/velorin
./usr/share/applications/velorin.desktop
./usr/share/doc/velorin/changelog.gz
./usr/share/doc/velorin/copyright
./usr/share/gnome-shell/extensions/velorin@velorin.app/extension.js
./usr/share/gnome-shell/extensions/velorin@velorin.app/metadata.json
./usr/share/icons/hicolor/scalable/apps/velorin.svg
./usr/share/man/man1/velorin.1.gz
EOF
diff -u "$work/expected" "$work/files" || fail "the package's files differ from the expected list (- expected, + packaged)"
awk '$2 != "root/root" { print "owned by " $2 ": " $6 }' "$work/contents" | grep . && fail "files not owned by root"
grep -q ' ./usr/bin/velorin -> ../lib/velorin/velorin$' "$work/contents" || fail "usr/bin/velorin is not a link to the program"

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
[ "$(stat -c %a "$root/usr/lib/velorin/velorin")" = 755 ] || fail "the program is not executable"
for elf in usr/lib/velorin/velorin usr/lib/velorin/libMultitouchSupport.so; do
  readelf -S "$root/$elf" | grep -q '\.debug_info' && fail "$elf is not stripped"
  readelf -d "$root/$elf" | grep -qE 'RPATH|RUNPATH' && fail "$elf names a library path (of the build)"
done
for fn in MTDeviceCreateList MTRegisterContactFrameCallback MTUnregisterContactFrameCallback MTDeviceStart MTDeviceStop; do
  nm -D --defined-only "$root/usr/lib/velorin/libMultitouchSupport.so" | grep -qw "$fn" || fail "the library lacks $fn"
done

desktop="$root/usr/share/applications/velorin.desktop"
desktop-file-validate "$desktop" | grep -v ': hint: ' && fail "desktop-file-validate: velorin.desktop"
desktop-file-validate "$desktop" >/dev/null || fail "desktop-file-validate rejects velorin.desktop"
grep -qx 'Exec=/usr/bin/velorin' "$desktop" || fail "the desktop entry does not start /usr/bin/velorin"

grep -qx 'uinput' "$root/usr/lib/modules-load.d/velorin.conf" || fail "modules-load.d does not load uinput"
grep -q '"shell-version"' "$root/usr/share/gnome-shell/extensions/velorin@velorin.app/metadata.json" ||
  fail "the extension's metadata names no GNOME Shell version"

# udev applies uaccess only from rules read before 73-seat-late.rules, and the
# input properties are set by 60-input-id.rules.
rules=$(basename "$root"/usr/lib/udev/rules.d/*.rules)
[[ "$rules" > 60-input-id.rules && "$rules" < 73-seat-late.rules ]] ||
  fail "$rules is not read between 60-input-id.rules and 73-seat-late.rules"
uaccess_for() { grep -v '^#' "$root/usr/lib/udev/rules.d/$rules" | grep 'TAG+="uaccess"' | grep -q "$1" || fail "no uaccess for $1"; }
uaccess_for 'KERNEL=="uinput"'
uaccess_for 'ENV{ID_INPUT_TOUCHPAD}=="1"'
uaccess_for 'ENV{ID_INPUT_KEYBOARD}=="1"'
grep -v '^#' "$root/usr/lib/udev/rules.d/$rules" | grep -qE 'GROUP=|MODE=' && fail "$rules changes a node's group or mode"

# --- Maintainer scripts -------------------------------------------------------
dpkg-deb -e "$deb" "$work/control"
(cd "$work/control" && ls | sort | tr '\n' ' ') >"$work/control-files"
[ "$(cat "$work/control-files")" = "control md5sums postinst postrm " ] ||
  fail "control files are $(cat "$work/control-files")(a trigger or script of CPack's own?)"
for script in postinst postrm; do
  cmp -s "$work/control/$script" "$source_dir/packaging/debian/$script" || fail "$script is not ours: CPack replaced it"
  [ "$(stat -c %a "$work/control/$script")" = 755 ] || fail "$script is not executable"
  sh -n "$work/control/$script" || fail "$script does not parse"
done

# Each script runs with only stand-ins for udevadm and modprobe on PATH, which
# record their calls as words: reload, load-uinput, trigger-uinput, trigger-pads
# (the input devices, touchpads and keyboards among them).
stubs="$work/stubs"
mkdir -p "$stubs"
cat >"$work/udevadm" <<'EOF'
#!/bin/sh
case "$*" in
  "control --reload-rules") echo reload >>"$CALLS"; [ "$UDEV" != down ]; exit ;;
  trigger*uinput*) echo trigger-uinput >>"$CALLS" ;;
  trigger*--subsystem-match=input*ID_INPUT_TOUCHPAD=1*ID_INPUT_KEYBOARD=1*) echo trigger-pads >>"$CALLS" ;;
  *) echo "udevadm $*" >>"$CALLS" ;;
esac
[ "$UDEV" != trigger-fails ]
EOF
cat >"$work/modprobe" <<'EOF'
#!/bin/sh
[ "$*" = "-q uinput" ] && echo load-uinput >>"$CALLS" || echo "modprobe $*" >>"$CALLS"
[ "$MODPROBE" = fails ] && exit 1
exit 0
EOF
chmod +x "$work/udevadm" "$work/modprobe"

# script argument udev(running|down|trigger-fails|absent) modprobe(ok|fails) DPKG_ROOT | calls
cases=(
  "postinst configure running ok - | reload load-uinput trigger-uinput trigger-pads"
  "postinst configure running fails - | reload load-uinput trigger-uinput trigger-pads"
  "postinst configure trigger-fails ok - | reload load-uinput trigger-uinput trigger-pads"
  "postinst configure down ok - | reload"
  "postinst configure absent ok - | "
  "postinst configure running ok $work/elsewhere | "
  "postinst abort-upgrade running ok - | "
  "postrm remove running ok - | reload trigger-uinput trigger-pads"
  "postrm remove down ok - | reload"
  "postrm remove absent ok - | "
  "postrm remove running ok $work/elsewhere | "
  "postrm purge running ok - | "
  "postrm upgrade running ok - | "
)
for case in "${cases[@]}"; do
  read -r script argument udev modprobe dpkg_root _ <<<"${case%%|*}"
  expected=$(echo ${case#*|})
  rm -f "$stubs"/* "$work/calls"
  touch "$work/calls"
  [ "$udev" = absent ] || cp "$work/udevadm" "$stubs/"
  cp "$work/modprobe" "$stubs/"
  [ "$dpkg_root" = - ] && dpkg_root=
  if ! env -i PATH="$stubs" CALLS="$work/calls" UDEV="$udev" MODPROBE="$modprobe" DPKG_ROOT="$dpkg_root" \
      /bin/sh "$work/control/$script" "$argument" >"$work/script.log" 2>&1; then
    fail "$script $argument (udev $udev, modprobe $modprobe${dpkg_root:+, another root}) failed: $(cat "$work/script.log")"
  fi
  calls=$(echo $(cat "$work/calls"))
  [ "$calls" = "$expected" ] ||
    fail "$script $argument (udev $udev, modprobe $modprobe${dpkg_root:+, another root}) called [$calls], not [$expected]"
done

# --- lintian ------------------------------------------------------------------
# Errors and warnings fail. What it tells besides, and why it stays: the
# hardening and .comment notes (the package is the default build, stripped, with
# Debian's compiler defaults), the permissions page under usr/lib/velorin (the
# app opens it beside itself), the program in usr/lib/velorin (the touchpad
# library and Resources/ are found beside it), and "spelling errors" that are
# strings the compiler laid over one another.
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"

# --- Install into a temporary root and purge again ------------------------------
# dpkg runs the maintainer scripts outside the root, with DPKG_ROOT set, so they
# must leave this machine's udev alone (the stand-ins record any call).
target="$work/target"
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status"
rm -f "$stubs"/* "$work/calls"
touch "$work/calls"
cp "$work/udevadm" "$work/modprobe" "$stubs/"
in_target() {
  PATH="$stubs:$PATH" CALLS="$work/calls" UDEV=running dpkg --root="$target" --log=/dev/null \
    --force-script-chrootless --force-depends --force-not-root "$@" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; fail "dpkg $*"; }
}
in_target -i "$deb"
[ "$(dpkg-query --admindir="$target/var/lib/dpkg" -W -f='${Status}' velorin)" = "install ok installed" ] ||
  fail "the package is not installed in the temporary root"
while read -r file; do
  [ -e "$target/$file" ] || [ -L "$target/$file" ] || fail "$file is not installed"
done <"$work/expected"
in_target --purge velorin
left=$(cd "$target" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
  -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "the purge left behind: $left"
ls "$target/var/lib/dpkg/info" | grep -q '^velorin\.' && fail "dpkg still holds velorin's scripts"
[ -s "$work/calls" ] && fail "the scripts reached this machine's udev from another root: $(cat "$work/calls")"

[ "$failures" -eq 0 ]
