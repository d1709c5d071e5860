#!/usr/bin/env bash
# pulse_play_test.sh WINE_RUN PROBE SOUNDCHECK MUSIC
# Sound that really comes out: a private PulseAudio with a null sink "t" (its own runtime folder
# and home, so it touches nothing else), the probe playing the music through the sound layer under
# Wine's PulseAudio driver, parec recording the sink's monitor, and soundcheck comparing the
# recording with the music. Every daemon it starts is stopped on every way out.
set -u
wine_run=$1 probe=$2 soundcheck=$3 music=$4

work=$(mktemp -d /tmp/zentrel-pulse.XXXXXX)
pulse_pid= parec_pid=
cleanup() {
  [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null && wait "$parec_pid" 2>/dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run" "$work/home"
export PULSE_RUNTIME_PATH=$work/run HOME=$work/home XDG_RUNTIME_DIR=$work/run
export PULSE_SERVER=unix:$work/run/native
unset PULSE_SINK PULSE_SOURCE

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=file:"$work/pulse.log" \
  --load="module-null-sink sink_name=t" \
  --load="module-native-protocol-unix socket=$work/run/native auth-anonymous=1" &
pulse_pid=$!
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "pulse_play_test: PulseAudio did not start"
  cat "$work/pulse.log" 2>/dev/null | tail -5
  exit 1
fi
pactl set-default-sink t

parec -d t.monitor --format=s16le --rate=44100 --channels=2 --raw >"$work/rec.raw" &
parec_pid=$!

# Only the PulseAudio driver, so Wine cannot pick another output.
WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,wineoss.drv=" "$wine_run" "$probe" 6000
rc=$?
sleep 0.3
kill "$parec_pid" 2>/dev/null
wait "$parec_pid" 2>/dev/null
parec_pid=
if [ $rc -ne 0 ]; then
  echo "pulse_play_test: the probe failed ($rc)"
  exit 1
fi
"$soundcheck" "$work/rec.raw" "$music"
