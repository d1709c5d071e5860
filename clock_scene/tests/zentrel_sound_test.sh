#!/usr/bin/env bash
# zentrel_sound_test.sh CASE WINE_RUN DRIVER SOUNDCHECK MUSIC
# Listens to zentrel.scr: a private PulseAudio with a null sink, the driver running one case
# (Music, Effect or Off) under Wine's PulseAudio driver while parec records the sink, then a look
# at the recording: the music (soundcheck against MUSIC), the effect (clearly audible) or silence,
# over the whole time the driver holds zentrel running. The run must have run its one case: a filter
# that selects nothing passes with exit code 0.
set -u
case_name=$1 wine_run=$2 driver=$3 soundcheck=$4 music=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../saver_engine/sound/tests/private_pulse.sh"

work=$(mktemp -d /tmp/zentrel-sound.XXXXXX)
cleanup() {
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT

# The loudest sample of a raw 16-bit recording.
peak() {
  od -An -v -td2 -w2 "$1" | awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { print m + 0 }'
}

pulse_start "$work" || exit 1
pulse_record "$work/rec.raw"
# Only the PulseAudio driver, so Wine cannot pick another output.
WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,wineoss.drv=" \
  "$wine_run" "$driver" --gtest_filter="*/$case_name" | tee "$work/run.txt"
rc=${PIPESTATUS[0]}
pulse_record_stop
if [ $rc -ne 0 ]; then
  echo "zentrel_sound_test: the $case_name run failed ($rc)"
  exit 1
fi
grep -q '^\[  PASSED  \] 1 test\.' "$work/run.txt" || { echo "FAIL: the run did not run the case $case_name"; exit 1; }

# The driver holds zentrel running for 8 s (kHoldMs); the recording spans the whole run.
seconds=$(($(stat -c %s "$work/rec.raw") / 176400))
loudest=$(peak "$work/rec.raw")
echo "recorded $seconds s, loudest sample $loudest"
[ "$seconds" -ge 8 ] || { echo "FAIL: the recording lasted $seconds s, less than the run"; exit 1; }
case $case_name in
  Music) "$soundcheck" "$work/rec.raw" "$music" ;;
  Effect) [ "$loudest" -gt 2000 ] || { echo "FAIL: the effect was not heard"; exit 1; } ;;
  Off) [ "$loudest" -lt 100 ] || { echo "FAIL: sound came out with music and effects off"; exit 1; } ;;
esac
