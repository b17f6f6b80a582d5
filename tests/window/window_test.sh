#!/usr/bin/env bash
# The real program in a real X server: the title shows, the menus answer real
# key presses, and each way out ends with exit code 0. Screenshots stay in OUT.
# usage: window_test.sh GAME_BINARY GAME_DIR CLOSE_TOOL OUT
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

# With "damaged-tune" as a fifth argument, only this run: stage 1's tune is
# 3,000 random bytes. The game names it once as stage 1 starts, goes on
# drawing with Z held (each shot's sound takes the audio lock, which a mixer
# looping on a tune it cannot play would hold for good), and closes on request.
damaged_tune() {
  local data="$out/tune-data" log="$out/game-tune.log" line='cannot play music "corona.mid": '
  rm -rf "$data" && cp -r "$2" "$data" || fail "tune run: cannot copy the data"
  head -c 3000 /dev/urandom >"$data/corona.mid"
  # A frozen game ignores SIGTERM and fills its log: never leave one behind.
  trap 'kill -KILL ${pid:-} 2>/dev/null; kill $xvfb 2>/dev/null' EXIT
  tune_fail() { kill -KILL "$pid" 2>/dev/null; truncate -s 100K "$log"; fail "tune run: $*"; }
  start tune
  sleep 14
  press Return
  for _ in $(seq 300); do
    grep -q "$line" "$log" && break
    grep -q "synthesizer" "$log" && tune_fail "the damaged tune reached the synthesizer"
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
  "$closer" Sorvanne || tune_fail "could not ask the window to close"
  finish tune
  rm -rf "$data"
}
if [ "${5:-}" = damaged-tune ]; then
  damaged_tune "$@"
  echo "window test: damaged tune passed; screenshots in $out"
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
