#!/usr/bin/env bash
# device_release_test.sh WINE_RUN DRIVER
# zentrel.scr's device at the end of a run: the driver runs the program full screen and ends it by
# a key, under Wine's Direct3D 8 trace. Every object made on a device holds a reference to it, so
# the program's own last Release of the device must bring the count to zero, with nothing of the
# run left to release afterwards. Objects left alive would also let the count reach zero, later,
# when the last of them goes; that Release shows in the trace right after the object's own, so the
# line before the count's zero must not be the last Release of an object.
set -u
wine_run=$1 driver=$2

trace=$(mktemp /tmp/zentrel-release.XXXXXX)
trap 'rm -f "$trace"' EXIT

WINEDEBUG=-all,trace+d3d8 "$wine_run" "$driver" 2>"$trace"
rc=$?
if [ $rc -ne 0 ]; then
  echo "device_release_test: the run failed ($rc)"
  exit 1
fi

awk '
  /d3d8_device_Release .* decreasing refcount to [0-9]+\./ {
    count = $NF
    sub(/\.$/, "", count)
    releases++
    last = count
    if (count == 0) {
      zero++
      byObject = previous ~ /d3d8_[a-z]+_Release .* decreasing refcount to 0\./
    }
  }
  { previous = $0 }
  END {
    if (releases == 0) { print "FAIL: no Release of the device in the trace"; exit 1 }
    if (zero != 1 || last != 0) { print "FAIL: the device kept " last " references"; exit 1 }
    if (byObject) { print "FAIL: objects of the run outlived the program'"'"'s Release of the device"; exit 1 }
    print "the device went with the program'"'"'s last Release, after " releases " releases"
  }' "$trace"
