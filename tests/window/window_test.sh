#!/usr/bin/env bash
# The real program in a real X server: the title shows, the menus answer real
# key presses, and each way out ends with exit code 0. Screenshots stay in OUT.
# usage: window_test.sh GAME_BINARY GAME_DIR CLOSE_TOOL OUT [MODE [AUDIO_LEVELS_TOOL]]
set -uo pipefail
game=$1 data=$2 closer=$3 out=$4
mkdir -p "$out"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "window test: $*" >&2; exit 1; }

start() {
  (cd "$data" && exec "$game") >"$out/game-$1.log" 2>&1 &
  pid=$!
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name '^Sorvanne$' 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "run $1: no window appeared"
  xdotool windowfocus "$id" 2>/dev/null
  xdotool mousemove 320 240
}

press() {  # hold each key for a few frames, then let go
  for k in "$@"; do
    xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.35
  done
}

finish() {  # wait for the game to end; its exit code must be 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "run $1: the game did not end"; fi
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "run $1: exit code $rc"
}

closes_within_a_second() {  # asks the window to close; the game must be gone within 1 s
  "$closer" Sorvanne || return 1
  for _ in $(seq 10); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then return 1; fi
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "run $1: exit code $rc"
}

# With "damaged-tune" or "far-end-tune" as a fifth argument, only this run:
# stage 1's tune is 3,000 random bytes, or 126 bytes whose end falls on tick
# 2^32 (a player counting ticks in 32 bits restarts it for good, holding the
# audio lock). The game names it once as stage 1 starts, goes on drawing with
# Z held (each shot's sound takes the audio lock), and closes on request
# within a second.
tune_run() {
  local mode=$1 data="$out/tune-data" log="$out/game-tune.log" line='cannot play music "corona.mid": '
  rm -rf "$data" && cp -r "$3" "$data" || fail "tune run: cannot copy the data"
  if [ "$mode" = far-end-tune ]; then
    line+='a track ends too late to play'
    {
      printf '\x4d\x54\x68\x64\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0'
      printf '\x4d\x54\x72\x6b\x00\x00\x00\x68\x00\x90\x3c\x64'
      for _ in $(seq 16); do printf '\xff\xff\xff\x7f\xf0\x00'; done
      printf '\x10\xff\x2f\x00'
    } >"$data/corona.mid"
    [ "$(stat -c %s "$data/corona.mid")" -eq 126 ] || fail "tune run: the tune is not 126 bytes"
  else
    head -c 3000 /dev/urandom >"$data/corona.mid"
  fi
  # A frozen game ignores SIGTERM and fills its log: never leave one behind.
  trap 'kill -KILL ${pid:-} 2>/dev/null; kill $xvfb 2>/dev/null' EXIT
  tune_fail() { kill -KILL "$pid" 2>/dev/null; truncate -s 100K "$log"; fail "tune run: $*"; }
  start tune
  sleep 14
  press Return
  for _ in $(seq 300); do
    grep -q "$line" "$log" && break
    grep -q synthesizer "$log" && tune_fail "the damaged tune reached the synthesizer"
    sleep 0.1
  done
  grep -q "$line" "$log" || tune_fail "stage 1 never started (no line for its tune)"
  xdotool keydown z
  sleep 2
  local shot changed
  for shot in 1 2 3; do import -window root "$out/tune-$shot.png"; sleep 1.5; done
  xdotool keyup z
  for shot in 2 3; do
    changed=$(compare -metric AE "$out/tune-$((shot - 1)).png" "$out/tune-$shot.png" null: 2>&1)
    awk -v n="$changed" 'BEGIN { exit !(n + 0 > 100) }' ||
      tune_fail "the screen stood still between shots $((shot - 1)) and $shot ($changed pixels)"
  done
  [ "$(grep -c . "$log")" -eq 1 ] || tune_fail "other lines than the tune's: $(head -c 300 "$log")"
  closes_within_a_second tune || tune_fail "the game did not close within a second of the request"
  rm -rf "$data"
}
if [ "${5:-}" = damaged-tune ] || [ "${5:-}" = far-end-tune ]; then
  tune_run "$5" "$@"
  echo "window test: $5 passed; screenshots in $out"
  exit 0
fi

# With "disk-audio" as a fifth argument, only this run, with SDL's disk audio
# driver writing what the mixer plays to a file: stage 1's music is audible
# before the first shot, and nothing clips in 20 s of play with Z held, its
# shots, enemies and explosions over the music. No tune is reported.
disk_audio() {
  local levels=$6 raw="$out/audio.raw" log="$out/game-audio.log" from music play
  rm -f "$raw"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw
  seconds_written() { awk -v b="$(stat -c %s "$raw")" 'BEGIN { printf "%.2f", b / 176400 }'; }
  start audio
  sleep 14
  press Return
  sleep 1
  from=$(seconds_written)
  sleep 3
  music=$(seconds_written)
  xdotool keydown z
  sleep 20
  xdotool keyup z
  play=$(seconds_written)
  closes_within_a_second audio || fail "audio run: the game did not close within a second"
  local quiet loud
  quiet=$("$levels" "$raw" "$from" "$music") || fail "audio run: cannot read $raw"
  loud=$("$levels" "$raw" "$from" "$play")
  echo "window test: stage 1 music alone: $quiet"
  echo "window test: stage 1 with Z held: $loud"
  awk -v r="$(echo "$quiet" | awk '{ print $6 }')" 'BEGIN { exit !(r + 0 > 500) }' ||
    fail "audio run: stage 1's music is not audible ($quiet)"
  [ "$(echo "$loud" | awk '{ print $8 }')" = 0 ] || fail "audio run: the mix clipped ($loud)"
  ! grep -q '^sorvanne:' "$log" || fail "audio run: lines from the game: $(grep '^sorvanne:' "$log" | head -3)"
  rm -f "$raw"
}
if [ "${5:-}" = disk-audio ]; then
  disk_audio "$@"
  echo "window test: disk audio passed"
  exit 0
fi

# Run 1: the title menu after the logo (329 frames; waits leave room for a slow
# sanitizer build), then Down, Down, Enter on exit.
start 1
sleep 14
import -window root "$out/title.png" || fail "no screenshot"
mean=$(convert "$out/title.png" -colorspace gray -format '%[fx:mean]' info:)
spread=$(convert "$out/title.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
awk -v m="$mean" -v s="$spread" 'BEGIN { exit !(m > 0.01 && s > 0.02) }' ||
  fail "the title screenshot is black or flat (mean $mean, spread $spread)"
press Down Down Return
finish 1

# Run 2: start a game, pause in play, quit from the pause menu.
start 2
sleep 14
press Return
sleep 5
import -window root "$out/play.png"
press Escape
import -window root "$out/pause.png"
press Down Return
finish 2

# Run 3: close the window during play.
start 3
sleep 14
press Return
sleep 5
"$closer" Sorvanne || fail "could not ask the window to close"
finish 3
echo "window test: passed; screenshots in $out"
