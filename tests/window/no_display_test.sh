#!/usr/bin/env bash
# With no display to show the window on, the real program stops at start-up
# with one line and exit code -1 (255) rather than running unseen; a video
# driver the user names in SDL_VIDEODRIVER is still taken, even an unseen one.
# usage: no_display_test.sh GAME_BINARY GAME_DIR OUT
set -uo pipefail
game=$1 data=$2 out=$3
mkdir -p "$out"

fail() { echo "no-display test: $*" >&2; exit 1; }

# A display number no X server holds.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

prefix='sorvanne: no display to open the window on: '
# name | settings | seconds allowed | exit code | the reason after the prefix ("": no line)
# Exit code 124 is timeout's: the game was still running when it was stopped.
cases=(
  "no DISPLAY||30|255|DISPLAY is not set, and no Wayland or console display answered"
  "DISPLAY with no server|DISPLAY=:$free|30|255|no X server answers at DISPLAY=:$free"
  "x11 asked for, no server|DISPLAY=:$free SDL_VIDEODRIVER=x11|30|255|x11 not available"
  "offscreen asked for|SDL_VIDEODRIVER=offscreen|3|124|"
  "dummy asked for|SDL_VIDEODRIVER=dummy|3|124|"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name settings seconds want reason <<<"$c"
  log="$out/${name// /-}.log"
  # shellcheck disable=SC2086  # settings are separate NAME=VALUE words
  (cd "$data" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    SDL_AUDIODRIVER=dummy $settings timeout -k 5 "$seconds" "$game") >"$log" 2>&1
  rc=$?
  [ "$rc" -eq "$want" ] || fail "$name: exit code $rc, expected $want (log in $log)"
  ours=$(grep -c '^sorvanne: ' "$log")
  if [ -n "$reason" ]; then
    [ "$ours" -eq 1 ] || fail "$name: $ours lines of the game's own on stderr, expected one"
    grep -qxF "$prefix$reason" "$log" || fail "$name: no line \"$prefix$reason\" in $log"
  else
    grep -qF "$prefix" "$log" && fail "$name: refused a driver the user asked for"
  fi
done
echo "no-display test: passed"
