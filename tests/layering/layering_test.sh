#!/usr/bin/env bash
# The layering check catches each kind of forbidden include, naming the file,
# its line and the rule, and passes the tree as it is:
#   layering_test.sh CHECK SRC_DIR WORK_DIR
set -uo pipefail
check=${1:?}
src=${2:?}
work=${3:?}

fail=0
# file, the line to insert after line 1, what the report must name
cases=(
  "shell/menus.cpp|#include <SDL2/SDL.h>|src/shell/menus.cpp:2: #include <SDL2/SDL.h>"
  "player/player.cpp|#include <SDL.h>|src/player/player.cpp:2: #include <SDL.h>"
  "bullets/patterns_rings.cpp|#include \"platform/decoders.h\"|src/bullets/patterns_rings.cpp:2: #include \"platform/decoders.h\""
  "enemies/enemy.h|#include \"platform/platform_control.h\"|src/enemies/enemy.h:2: #include \"platform/platform_control.h\""
  "shell/field.h|#include \"../platform/platform_internal.h\"|src/shell/field.h:2: #include \"../platform/platform_internal.h\""
  "enemies/timelines.cpp|  #  include \"platform/file_read.h\"|src/enemies/timelines.cpp:2: #include \"platform/file_read.h\""
  "bullets/shot_group.h|#include <png.h>|src/bullets/shot_group.h:2: #include <png.h>"
  "shell/assets.cpp|#include <jpeglib.h>|src/shell/assets.cpp:2: #include <jpeglib.h>"
  "player/bomb.cpp|#include FT_FREETYPE_H|src/player/bomb.cpp:2: #include FT_FREETYPE_H"
  "shell/screens.cpp|#include <fontconfig/fontconfig.h>|src/shell/screens.cpp:2: #include <fontconfig/fontconfig.h>"
  "shell/keys.h|#include <iconv.h>|src/shell/keys.h:2: #include <iconv.h>"
  "enemies/stage.h|#include <fluidsynth.h>|src/enemies/stage.h:2: #include <fluidsynth.h>"
  "platform/platform.h|#include <SDL2/SDL.h>|src/platform/platform.h:2: #include <SDL2/SDL.h>"
  "platform/platform.h|#include \"platform/decode_limits.h\"|src/platform/platform.h:2: #include \"platform/decode_limits.h\""
)

rm -rf "$work"
mkdir -p "$work"
cp -r "$src" "$work/src"
if ! out=$("$check" "$work/src" 2>&1); then
  echo "FAIL: the tree as it is breaks the rule:"
  echo "$out"
  fail=1
fi

for c in "${cases[@]}"; do
  IFS='|' read -r file line expect <<<"$c"
  sed -i "1a\\$line" "$work/src/$file"
  out=$("$check" "$work/src" 2>&1)
  rc=$?
  cp "$src/$file" "$work/src/$file"
  if [[ $rc -ne 1 || $out != *"layering: $expect"* || $out != *"includes only the C++ standard library"* ]]; then
    echo "FAIL: $line in src/$file: exit $rc, report:"
    echo "$out"
    fail=1
  fi
done

# What the rule allows stays allowed.
for c in "shell/menus.cpp|#include \"assets.h\"" "bullets/shot_group.h|#include <vector>"; do
  IFS='|' read -r file line <<<"$c"
  sed -i "1a\\$line" "$work/src/$file"
  if ! out=$("$check" "$work/src" 2>&1); then
    echo "FAIL: $line in src/$file is reported:"
    echo "$out"
    fail=1
  fi
  cp "$src/$file" "$work/src/$file"
done

rm -rf "$work"
[[ $fail -eq 0 ]] && echo "layering check: the tree passes; ${#cases[@]} forbidden includes caught"
exit $fail
