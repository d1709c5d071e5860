# wine-prefix.sh: sourced by cmake/wine-run and scripts/install-wine, so that both pick Wine for a
# program the same way and make a prefix the one way, one caller at a time.
#   wine_for PROGRAM   sets WINEARCH, wine, wineserver and arch from PROGRAM's PE header: a 32-bit
#                      program runs in a win32 prefix under 32-bit Wine, a 64-bit one in a win64
#                      prefix under wine64
#   wine_prefix_make   makes $WINEPREFIX unless it is made already; fails when it could not

wine_for() {
  local off machine=
  off=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$off" ] && machine=$(od -An -tx2 -j$((off + 4)) -N2 "$1" | tr -d ' ')
  if [ "$machine" = 8664 ]; then
    export WINEARCH=win64
    wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver64 arch=64
  else
    export WINEARCH=win32
    wine=wine wineserver=wineserver arch=32
  fi
}

# Made under a lock, so that parallel callers wait for the first one: no crash debugger, no
# crash dialog, unmanaged windows, Direct3D on the caller's thread. The prefix is marked ready only
# when every step worked, so a making that failed or was cut short is done again by the next caller
# rather than used half made.
wine_prefix_make() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.zentrel-ready-3" ] && exit 0
    "$wine" wineboot -i >/dev/null 2>&1 &&
      "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d 'false' /f \
        >/dev/null 2>&1 &&
      "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f >/dev/null 2>&1 &&
      "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 &&
      # Xvfb runs no window manager, and a managed window makes Wine wait about 2 s for one
      # whenever the window closes.
      "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
      # Wine's Direct3D otherwise hands the drawing to a thread of its own, whose Present puts
      # the picture on the screen a frame or more after the program's Present has returned; the
      # tests take a frame that was presented for one that can be seen.
      "$wine" reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1 &&
      "$wineserver" -w &&
      touch "$WINEPREFIX/.zentrel-ready-3"
  ) 9>"$WINEPREFIX.lock"
}
