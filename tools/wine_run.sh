#!/bin/sh
# WINEPREFIX=<folder> sh tools/wine_run.sh PROGRAM [ARG...]
# A Windows program under Wine, as CTest's emulator (cmake/mingw-w64-x86_64.cmake)
# and tools/windows_zip.sh run it: in the prefix WINEPREFIX names (made at
# the first start), without Wine's debug chatter (but with its memory
# manager's errors, the only word from a start that fails there), and
# without its offers to install .NET or a browser engine.
# Wine's processes (the program, wineboot, and what they start, which
# inherit it) get the same address space layout at every start. Debian's
# wine64 is a loader linked at 0x7d000000, run without the preloader that
# would reserve Windows' address ranges before anything else is mapped, and
# the kernel puts its heap anywhere in the gigabyte above it: about one
# start in several thousand found its heap on the page Windows' shared user
# data must take (0x7ffe0000), and Wine exited with status 1 before the
# program ran, its one message ("failed to map the shared user data")
# silenced with the rest of the chatter. Without randomisation the heap
# starts right after the loader, far below that page.
# The prefix's wine server stays up for a minute after its last program:
# tests start back to back, and one that starts while the server is shutting
# down dies ("recvmsg: Connection reset by peer"). The server and Wine's own
# services (made with the prefix, started with each server) are started
# here, once, under a lock, with none of the caller's standard streams: they
# would keep the output of the program that started them open while they
# live, and whoever reads it to the end would wait for them (the lock's own
# descriptor is kept from them for the same reason).
set -eu
export WINEDEBUG=-all,err+virtual WINEDLLOVERRIDES=mscoree,mshtml=
arch=$(uname -m)
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX/.starting"
flock 9
if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then # 0: this one started it
  setarch "$arch" -R "${WINE:-wine}" wineboot </dev/null >/dev/null 2>&1 9>&- || :
fi
exec 9>&-
exec setarch "$arch" -R "${WINE:-wine}" "$@"
