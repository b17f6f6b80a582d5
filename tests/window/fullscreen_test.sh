#!/usr/bin/env bash
# Full screen on a 1920 x 1080 X server, once with no window manager (a kiosk
# or cabinet) and once under a light one: the window covers the display, the
# title menu shows letterboxed and centred (240 black columns each side, and
# between them the title as the sim draws it), held keys reach the menu with
# nobody giving the window focus, and Exit ends the game with exit code 0.
# Without a window manager a window asked for (SORVANNE_WINDOWED=1) stays one.
# Screenshots and logs stay in OUT.
# usage: fullscreen_test.sh GAME_BINARY GAME_DIR SIM_BINARY OUT
set -uo pipefail
game=$1 data=$2 sim=$3 out=$4
mkdir -p "$out"
wm=matchbox-window-manager

fail() { echo "full-screen test: $*" >&2; exit 1; }
command -v "$wm" >/dev/null || fail "$wm is missing (scripts/setup installs it)"

# 640 x 480 scaled by 2.25 is 1440 x 1080, centred: 240 columns of black each side.
screen=1920x1080 picture=1440x1080 bar=240 right=1680
# Root-mean-square difference from the sim's title: about 0.01 when right
# (scaling and the fps readout); a picture 3 pixels off centre is above 0.05.
most=0.03

"$sim" --data "$data" --frames 400 --screenshot "400:$out/title-sim.png" >/dev/null ||
  fail "the sim could not draw the title"

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT

held() {  # each key held for a few passes: the game reads the keys once a pass
  for k in "$@"; do
    xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.35
  done
}

difference() {  # the picture between the bars against the sim's title
  convert "$1" -crop "$picture+$bar+0" +repage -filter box -resize '640x480!' "$out/picture.png" &&
    compare -metric RMSE "$out/picture.png" "$out/title-sim.png" null: 2>&1 |
    sed -n 's/.*(\(.*\)).*/\1/p'
}

brightest() {  # the brightest grey level in a WIDTHxHEIGHT+X+Y part of a screenshot
  convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:maxima]' info:
}

window_geometry() {  # WIDTHxHEIGHT+X+Y of the game's window on the root
  local id
  id=$(xdotool search --name '^Sorvanne$' 2>/dev/null | tail -1)
  xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width/ { w = $NF } /Height/ { h = $NF }
    END { print w "x" h "+" x "+" y }'
}

# One run: RUN is "bare" (no window manager) or "managed" (under $wm).
run() {
  local name=$1 shot="$out/$1.png" log="$out/game-$1.log"
  # Xvfb picks a free display and says which on descriptor 3.
  exec 3>"$out/display-$name"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$out/xvfb-$name.log" 2>&1 &
  local xvfb=$!
  pids+=("$xvfb")
  exec 3>&-
  local number=""
  for _ in $(seq 100); do
    number=$(cat "$out/display-$name")
    [ -n "$number" ] && break
    sleep 0.1
  done
  [ -n "$number" ] || fail "$name: Xvfb did not start"
  export DISPLAY=:$number
  if [ "$name" = managed ]; then
    "$wm" -use_titlebar no >"$out/wm.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "$name: $wm did not start"
  fi

  (cd "$data" && exec env -u SORVANNE_WINDOWED SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$game") >"$log" 2>&1 &
  local pid=$!
  pids+=("$pid")

  # The title comes after the logo (329 passes); room for a sanitizer build.
  local seen="" until=$((SECONDS + 45))
  while [ "$SECONDS" -lt "$until" ]; do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$name: the game ended at start-up: $(head -c 300 "$log")"
    import -window root "$shot" 2>/dev/null || continue
    seen=$(difference "$shot")
    awk -v d="$seen" -v m="$most" 'BEGIN { exit !(d != "" && d < m) }' && break
  done
  local geometry
  geometry=$(window_geometry)
  awk -v d="$seen" -v m="$most" 'BEGIN { exit !(d != "" && d < m) }' ||
    fail "$name: no centred title between the bars (difference ${seen:-none}, window $geometry)"
  [ "$geometry" = "$screen+0+0" ] || fail "$name: the window is $geometry, not $screen+0+0"
  local left rightmost
  left=$(brightest "$shot" "${bar}x1080+0+0")
  rightmost=$(brightest "$shot" "${bar}x1080+$right+0")
  if [ "$left" != 0 ] || [ "$rightmost" != 0 ]; then
    fail "$name: the bars are not black (brightest $left left, $rightmost right)"
  fi

  # Down, Down, Enter: Exit. No one focuses the window: it must get the keys.
  held Down Down Return
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$name: the game did not end on Exit"
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc"
  ! grep -q '^sorvanne: ' "$log" || fail "$name: the game reported $(grep -m1 '^sorvanne: ' "$log")"

  # A window asked for stays a 640 x 480 window, centred where SDL put it.
  if [ "$name" = bare ]; then
    (cd "$data" && exec env SORVANNE_WINDOWED=1 SDL_VIDEODRIVER=x11 \
      SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$game") >"$out/game-windowed.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do
      xdotool search --name '^Sorvanne$' >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 2  # past the wait that full screen allows a window manager
    geometry=$(window_geometry)
    [ "$geometry" = "640x480+640+300" ] || fail "windowed: the window is $geometry"
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    [ "$rc" -eq 0 ] || fail "windowed: exit code $rc on SIGTERM"
  fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  pids=()
  wait 2>/dev/null
  echo "full-screen test: $name passed (title difference $seen)"
}

run bare
run managed
echo "full-screen test: passed; screenshots in $out"
