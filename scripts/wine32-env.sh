# shellcheck shell=bash
# Sourced by the scripts that run 32-bit Windows programs (scripts/test-win32). This kind of
# machine refuses to run 32-bit x86 code, so the host's Wine cannot start them. They run in a
# Debian trixie root file system whose Wine 10 starts its 32-bit loader under qemu-i386
# (user-mode emulation); wineserver and Wine's 64-bit services stay native. The host's own
# Wine is left as it is: neither wine32 nor the i386 architecture is ever installed on it.
#
# The root file system, with a persistent Wine prefix inside it, lives in a cache folder
# outside the work tree and is reused: only the first run on a machine builds it (a few
# minutes, about 400 MB from the Debian mirror).
#
#   VELLORA_WINE32_DIR     the cache folder (default /var/cache/vellora/wine32)
#   VELLORA_WINE32_MIRROR  the Debian mirror (default http://deb.debian.org/debian)
#
# wine32_start <folder>... builds the environment when it is missing, makes each folder
# visible inside it at its own path (so that a program's paths mean the same inside and out),
# brings up a virtual screen when the caller has no display, and starts a persistent
# wineserver with a warm prefix. wine32_stop ends them all and removes every mount. Needs
# root, and a private mount and process namespace (scripts/test-win32 makes one): whatever
# way the session ends, its mounts and processes end with it. A caller that wants the set-up
# done alongside other work calls wine32_begin, then wine32_setup in the background, before
# wine32_start.
#
# Programs run through cmake/wine32-run.sh (the i686 build's emulator), which enters the root
# through the launcher that wine32_start writes there.

wine32_dir=${VELLORA_WINE32_DIR:-/var/cache/vellora/wine32}
wine32_mirror=${VELLORA_WINE32_MIRROR:-http://deb.debian.org/debian}
export VELLORA_WINE32_ROOT=$wine32_dir/root
# Bumped whenever wine32_setup changes, so that an environment built by an older recipe is
# built again.
wine32_recipe=1
# Inside the root.
wine32_prefix=/var/lib/vellora/wineprefix
wine32_launcher=/usr/local/bin/vellora-run
wine32_xvfb_pid=""

wine32_log() { printf '[wine32 %s] %s\n' "$(date +%T)" "$*"; }

# Every mount point at or below <root>, deepest first (/proc/self/mounts writes a space as \040).
wine32_mounts_below() {
  local root=$1 point
  while read -r _ point _; do
    point=$(printf '%b' "$point")
    if [ "$point" = "$root" ] || [ "${point#"$root"/}" != "$point" ]; then printf '%s\n' "$point"; fi
  done </proc/self/mounts | sort -r
}

wine32_unmount_all() {
  local root=$1 point
  while IFS= read -r point; do
    umount "$point" 2>/dev/null || umount -l "$point"
  done < <(wine32_mounts_below "$root")
}

# The system's mounts, the X server's sockets and the given folders, inside <root>.
wine32_mount() {
  local root=$1 folder
  shift
  mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
  mountpoint -q "$root/sys" || mount -t sysfs sysfs "$root/sys"
  for folder in /dev /dev/pts /dev/shm /tmp/.X11-unix "$@"; do
    [ -d "$folder" ] || continue
    mkdir -p "$root$folder"
    mountpoint -q "$root$folder" || mount --bind "$folder" "$root$folder"
  done
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# Removes a root file system left half-built, never following a mount out of it.
wine32_remove_tree() {
  local tree=$1
  [ -e "$tree" ] || return 0
  wine32_unmount_all "$tree"
  if [ -n "$(wine32_mounts_below "$tree")" ]; then
    echo "wine32: cannot unmount everything below $tree; not removing it" >&2
    return 1
  fi
  rm -rf --one-file-system "$tree"
}

# Builds what is missing of the environment: the root file system, then the prefix in it.
wine32_setup() {
  wine32_setup_root || return 1
  wine32_write_launcher
  wine32_setup_prefix
}

# Builds the root file system in <cache>/root.new and renames it to root once complete, so that
# an interrupted set-up is never taken for a finished one.
wine32_setup_root() {
  if [ "$(cat "$VELLORA_WINE32_ROOT/etc/vellora-wine32-recipe" 2>/dev/null)" = "$wine32_recipe" ]; then
    return 0
  fi
  local fresh=$wine32_dir/root.new log=$wine32_dir/setup.log start=$SECONDS
  wine32_log "setting up the 32-bit Wine environment in $wine32_dir (log: $log)"
  wine32_remove_tree "$fresh" || return 1
  wine32_remove_tree "$VELLORA_WINE32_ROOT" || return 1
  : >"$log"
  if ! debootstrap --variant=minbase --arch=amd64 trixie "$fresh" "$wine32_mirror" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "wine32: debootstrap failed (log: $log)" >&2
    return 1
  fi
  local bootstrapped=$SECONDS
  wine32_log "debootstrap: $((bootstrapped - start)) s"
  printf '127.0.0.1 localhost\n' >"$fresh/etc/hosts"
  wine32_mount "$fresh"
  # Wine for both architectures with the X, font and TLS libraries that Wine loads at run time
  # (no recommends: they would add about a gigabyte). Some i386 post-install helpers print
  # "Exec format error" (the processor refuses them): harmless, apt still succeeds.
  # Only qemu-i386, a static program, is taken out of the qemu-user package. The i386 Wine
  # loader is moved aside (dpkg-divert, so that updates keep to it) and replaced by a wrapper
  # that runs it under qemu-i386; WINELOADERNOEXEC keeps Wine from exec-ing it directly.
  # shellcheck disable=SC2016 # expanded inside the root
  if ! chroot "$fresh" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive /bin/sh -c '
      set -e
      dpkg --add-architecture i386
      apt-get update -q
      apt-get install -y -q --no-install-recommends \
        wine wine64 libwine fonts-wine \
        libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxcomposite1 libxinerama1 \
        libxxf86vm1 libgnutls30t64 libdbus-1-3 \
        wine32:i386 libx11-6:i386 libxext6:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386 \
        libxcursor1:i386 libxfixes3:i386 libxcomposite1:i386 libxinerama1:i386 \
        libfreetype6:i386 libfontconfig1:i386 libgnutls30t64:i386
      work=$(mktemp -d)
      cd "$work"
      apt-get download -q qemu-user
      dpkg-deb -x qemu-user_*.deb unpacked
      install -m 755 unpacked/usr/bin/qemu-i386 /usr/local/bin/qemu-i386
      cd /
      rm -rf "$work"
      dpkg-divert --local --rename --divert /usr/lib/wine/wine.i386 --add /usr/lib/wine/wine
      printf "%s\n" "#!/bin/sh" \
        "# The i386 Wine loader, run under qemu-i386: this machine cannot run 32-bit x86 code." \
        "WINELOADERNOEXEC=1; export WINELOADERNOEXEC" \
        "exec /usr/local/bin/qemu-i386 -0 /usr/lib/wine/wine /usr/lib/wine/wine.i386 \"\$@\"" \
        >/usr/lib/wine/wine
      chmod 755 /usr/lib/wine/wine
      apt-get clean
    ' >>"$log" 2>&1; then
    wine32_unmount_all "$fresh"
    tail -n 30 "$log" >&2
    echo "wine32: installing Wine in the root file system failed (log: $log)" >&2
    return 1
  fi
  wine32_unmount_all "$fresh"
  echo "$wine32_recipe" >"$fresh/etc/vellora-wine32-recipe"
  mv "$fresh" "$VELLORA_WINE32_ROOT"
  wine32_log "packages: $((SECONDS - bootstrapped)) s; set-up $((SECONDS - start)) s in all," \
    "$(du -sh --one-file-system "$VELLORA_WINE32_ROOT" | cut -f1)"
}

# The one way into the root: a clean environment for Wine, then the command, run in <folder>.
wine32_write_launcher() {
  cat >"$VELLORA_WINE32_ROOT$wine32_launcher" <<EOF
#!/bin/sh
# Written by scripts/wine32-env.sh. Usage: vellora-run <folder> <command> [argument...]
# Runs the command in the folder with the environment that every Wine call here uses.
export HOME=/root PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8
export WINEPREFIX=$wine32_prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_RUNTIME_DIR=/tmp/xdg
[ -n "\${DISPLAY:-}" ] || unset DISPLAY
mkdir -p -m 700 "\$XDG_RUNTIME_DIR"
cd "\$1" || exit 1
shift
exec "\$@"
EOF
  chmod 755 "$VELLORA_WINE32_ROOT$wine32_launcher"
}

# Runs a command inside the root from its top folder, with stdio off any pipe (Wine's
# services inherit the first process's stdio and would hold a caller's pipe open).
wine32_quiet() {
  timeout 300 chroot "$VELLORA_WINE32_ROOT" /usr/bin/env -i "DISPLAY=${DISPLAY:-}" "$wine32_launcher" / "$@" \
    >/dev/null 2>&1 </dev/null
}

# The Wine prefix, made once (its 32-bit half through qemu) with the settings that the tests
# need; a prefix whose making did not end is made again. No display is needed for it.
wine32_setup_prefix() {
  local prefix=$VELLORA_WINE32_ROOT$wine32_prefix start=$SECONDS
  [ -e "$prefix/.vellora-ready" ] && return 0
  rm -rf --one-file-system "$prefix"
  mkdir -p "$prefix"
  wine32_mount "$VELLORA_WINE32_ROOT"
  wine32_quiet /usr/lib/wine/wineserver64 -k || true
  wine32_quiet /usr/lib/wine/wine64 wineboot -i || { echo "wine32: making the Wine prefix failed" >&2; return 1; }
  # Windows are drawn with the fonts that they name, which Debian keeps outside the prefix.
  cp -n "$VELLORA_WINE32_ROOT"/usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  # A crashing program ends with a backtrace instead of waiting on a dialog; windows close at
  # once without a window manager.
  if ! wine32_quiet /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f ||
    ! wine32_quiet /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f; then
    echo "wine32: cannot set up the prefix's registry" >&2
    return 1
  fi
  # The registry reaches the prefix's files when the server ends.
  wine32_quiet /usr/lib/wine/wineserver64 -w || true
  touch "$prefix/.vellora-ready"
  wine32_log "prefix created in $((SECONDS - start)) s"
}

# Checks that a session can run here and takes the cache folder for this session, once: one
# session at a time, as they would share the prefix and its wineserver.
wine32_lock=""
wine32_begin() {
  [ -z "$wine32_lock" ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "wine32: the 32-bit Wine environment needs root (chroot, mounts)" >&2
    return 1
  fi
  if [ -z "${VELLORA_WINE32_NAMESPACE:-}" ]; then
    echo "wine32: run inside a private mount and process namespace (scripts/test-win32 makes one)" >&2
    return 1
  fi
  mkdir -p "$wine32_dir"
  exec {wine32_lock}>"$wine32_dir/lock"
  if ! flock -n "$wine32_lock"; then
    wine32_log "waiting for another run's 32-bit Wine session to end"
    flock -w 3600 "$wine32_lock" || { echo "wine32: $wine32_dir/lock stayed taken" >&2; return 1; }
  fi
}

wine32_start() {
  wine32_begin || return 1
  wine32_setup || return 1

  if [ -z "${DISPLAY:-}" ]; then
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    wine32_xvfb_pid=$!
    local tries=0
    while [ ! -s "$display_file" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
    DISPLAY=":$(cat "$display_file")"
    export DISPLAY
    rm -f "$display_file"
  fi
  wine32_mount "$VELLORA_WINE32_ROOT" "$@"

  wine32_quiet /usr/lib/wine/wineserver64 -k || true
  wine32_quiet /usr/lib/wine/wineserver64 -w || true
  wine32_quiet /usr/lib/wine/wineserver64 -p || { echo "wine32: wineserver did not start" >&2; return 1; }
  # Starts Wine's services.
  wine32_quiet /usr/lib/wine/wine64 wineboot -i || { echo "wine32: wineboot failed" >&2; return 1; }
}

wine32_stop() {
  if [ -d "$VELLORA_WINE32_ROOT/proc" ] && mountpoint -q "$VELLORA_WINE32_ROOT/proc"; then
    wine32_quiet /usr/lib/wine/wineserver64 -k || true
    wine32_quiet /usr/lib/wine/wineserver64 -w || true
  fi
  wine32_unmount_all "$VELLORA_WINE32_ROOT"
  if [ -n "$wine32_xvfb_pid" ]; then
    kill "$wine32_xvfb_pid" 2>/dev/null || true
    wait "$wine32_xvfb_pid" 2>/dev/null || true
    wine32_xvfb_pid=""
    unset DISPLAY
  fi
}
