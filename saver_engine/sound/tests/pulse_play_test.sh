#!/usr/bin/env bash
# pulse_play_test.sh WINE_RUN PROBE SOUNDCHECK MUSIC
# Sound that really comes out: a private PulseAudio with a null sink (private_pulse.sh), the probe
# playing the music through the sound layer under Wine's PulseAudio driver, parec recording the
# sink's monitor, and soundcheck comparing the recording with the music. Every daemon it starts is
# stopped on every way out.
set -u
wine_run=$1 probe=$2 soundcheck=$3 music=$4
. "$(dirname "${BASH_SOURCE[0]}")/private_pulse.sh"

work=$(mktemp -d /tmp/zentrel-pulse.XXXXXX)
cleanup() {
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT

pulse_start "$work" || exit 1
pulse_record "$work/rec.raw"

# Only the PulseAudio driver, so Wine cannot pick another output.
WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,wineoss.drv=" "$wine_run" "$probe" 6000
rc=$?
pulse_record_stop
if [ $rc -ne 0 ]; then
  echo "pulse_play_test: the probe failed ($rc)"
  exit 1
fi
"$soundcheck" "$work/rec.raw" "$music"
