#!/usr/bin/env bash
# zentrel_sound_test.sh CASE WINE_RUN DRIVER SOUNDCHECK MUSIC
# Listens to zentrel.scr: a private PulseAudio with a null sink, the driver running one case
# (Music, Effect or Off) under Wine's PulseAudio driver while parec records the sink, then a look
# at the recording. The driver writes a line the moment it tells zentrel to end, and how much the
# recording holds when that line comes is where that moment lies in it. The music (soundcheck
# against MUSIC) or the effect (clearly audible) must go on up to that moment; with both off the
# whole recording is silent. How long zentrel and Wine take to start or to end does not enter the
# checks. The run must have run its one case: a filter that selects nothing passes with exit code 0.
set -u
case_name=$1 wine_run=$2 driver=$3 soundcheck=$4 music=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../saver_engine/sound/tests/private_pulse.sh"

# A sample this loud or louder is sound; silence holds none.
sound=100
# The effect strikes once a second and the music never rests as long: a longer silence before the
# end means that the sound stopped early.
tolerated_silence=1.5

work=$(mktemp -d /tmp/zentrel-sound.XXXXXX)
cleanup() {
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT

pulse_start "$work" || exit 1
pulse_record "$work/rec.raw" || exit 1
# Only the PulseAudio driver, so Wine cannot pick another output.
WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,wineoss.drv=" "$wine_run" "$driver" --gtest_filter="*/$case_name" |
  while IFS= read -r line; do
    [[ $line == "zentrel is told to end"* ]] && stat -c %s "$work/rec.raw" >"$work/ending"
    printf '%s\n' "$line"
  done | tee "$work/run.txt"
rc=${PIPESTATUS[0]}
pulse_record_stop
if [ $rc -ne 0 ]; then
  echo "zentrel_sound_test: the $case_name run failed ($rc)"
  exit 1
fi
grep -q '^\[  PASSED  \] 1 test\.' "$work/run.txt" || { echo "FAIL: the run did not run the case $case_name"; exit 1; }
[ -s "$work/ending" ] || { echo "FAIL: the driver did not say when it told zentrel to end"; exit 1; }
ending=$(($(cat "$work/ending") / 4))
[ "$(stat -c %s "$work/rec.raw")" -gt $((ending * 4)) ] ||
  { echo "FAIL: the recording stopped before zentrel was told to end"; exit 1; }

# In seconds: the recording's length, the end, the last sound before it and the silence from there
# to the end; and the loudest sample of the whole recording.
read -r recorded ended last silence loudest < <(
  od -An -v -td2 -w4 "$work/rec.raw" | awk -v ending="$ending" -v sound="$sound" '
    { l = $1 < 0 ? -$1 : $1; r = $2 < 0 ? -$2 : $2; a = l > r ? l : r
      if (a > loudest) loudest = a
      if (a >= sound && NR <= ending) last = NR }
    END { printf "%.2f %.2f %.2f %.2f %d\n", NR / 44100, ending / 44100, last / 44100, (ending - last) / 44100, loudest }')
echo "recorded $recorded s, told to end at $ended s, sound last heard at $last s ($silence s before)," \
  "loudest sample $loudest"
goes_on() {
  awk -v s="$silence" -v t="$tolerated_silence" 'BEGIN { exit !(s <= t) }' ||
    { echo "FAIL: silent for $silence s before zentrel was told to end, more than $tolerated_silence s"; exit 1; }
}
case $case_name in
  Music) goes_on && "$soundcheck" "$work/rec.raw" "$music" ;;
  Effect) goes_on && { [ "$loudest" -gt 2000 ] || { echo "FAIL: the effect was not heard"; exit 1; }; } ;;
  Off) [ "$loudest" -lt "$sound" ] || { echo "FAIL: sound came out with music and effects off"; exit 1; } ;;
esac
