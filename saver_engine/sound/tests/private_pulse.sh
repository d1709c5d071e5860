# private_pulse.sh: sourced by scripts that need sound to come out somewhere they can record it.
#   pulse_start DIR   a PulseAudio of its own in DIR (runtime folder, home, log) with a null sink
#                     "t" as the default sink; exports PULSE_SERVER (and a cookie file in DIR),
#                     which lead Wine's driver there
#   pulse_record FILE records the sink's monitor into FILE: 16-bit stereo at 44.1 kHz, raw little-endian
#                     samples, or a WAV file when FILE ends in .wav; returns once the recording runs,
#                     so that it holds everything played from then on, and fails when it does not
#   pulse_record_stop ends the recording, with its last blocks on disk
#   pulse_stop        ends the recording and the daemon; safe to call at any time, and twice
# Nothing outside DIR is touched, so it runs beside a user's own sound server.
pulse_pid= pulse_parec_pid= pulse_env=()

# The daemon and its tools (run through `env "${pulse_env[@]}"`, which keeps $! their own process)
# find their files under DIR. Only the server's address and cookie reach other programs: Wine must
# keep the real HOME, or a prefix it makes links its user folders to a home that goes with DIR.
pulse_start() {
  local pulse_dir=$1
  mkdir -p "$pulse_dir/run" "$pulse_dir/home"
  pulse_env=(HOME="$pulse_dir/home" XDG_RUNTIME_DIR="$pulse_dir/run" PULSE_RUNTIME_PATH="$pulse_dir/run")
  export PULSE_SERVER=unix:$pulse_dir/run/native PULSE_COOKIE=$pulse_dir/cookie
  unset PULSE_SINK PULSE_SOURCE
  env "${pulse_env[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --log-target=file:"$pulse_dir/pulse.log" \
    --load="module-null-sink sink_name=t" \
    --load="module-native-protocol-unix socket=$pulse_dir/run/native auth-anonymous=1" &
  pulse_pid=$!
  for _ in $(seq 100); do
    env "${pulse_env[@]}" pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! env "${pulse_env[@]}" pactl info >/dev/null 2>&1; then
    echo "private_pulse: PulseAudio did not start" >&2
    tail -5 "$pulse_dir/pulse.log" >&2 2>/dev/null
    return 1
  fi
  env "${pulse_env[@]}" pactl set-default-sink t
}

# The recording asks for blocks of 20 ms. Left to its defaults, the null sink renders 2 s ahead
# while nothing plays and parec takes 2 s blocks: the silence before the first sound is rewound
# away when a stream starts, and the last block is lost when parec is stopped, so the file's length
# would say little about how long anything ran.
pulse_record() {
  local parec=(parec -d t.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=20)
  if [[ $1 == *.wav ]]; then
    env "${pulse_env[@]}" "${parec[@]}" --file-format=wav "$1" &
  else
    env "${pulse_env[@]}" "${parec[@]}" --raw >"$1" &
  fi
  pulse_parec_pid=$!
  for _ in $(seq 100); do
    [ -n "$(env "${pulse_env[@]}" pactl list short source-outputs 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  echo "private_pulse: parec did not start recording" >&2
  return 1
}

pulse_record_stop() {
  sleep 0.3
  [ -n "$pulse_parec_pid" ] && kill "$pulse_parec_pid" 2>/dev/null && wait "$pulse_parec_pid" 2>/dev/null
  pulse_parec_pid=
  return 0
}

pulse_stop() {
  [ -n "$pulse_parec_pid" ] && kill "$pulse_parec_pid" 2>/dev/null && wait "$pulse_parec_pid" 2>/dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
  pulse_parec_pid= pulse_pid=
  return 0
}
