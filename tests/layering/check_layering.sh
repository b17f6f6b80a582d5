#!/usr/bin/env bash
# The layering rule, checked on every #include of the game code:
#   check_layering.sh SRC_DIR
# A game file (src/shell, src/player, src/enemies, src/bullets) includes only the
# C++ standard library (<cmath>, <cstdint>, ...; not <math.h>), its own headers and
# platform/platform.h. SDL, the codecs and the platform's other headers stay
# inside src/platform. platform.h itself keeps to the standard library, so
# nothing reaches the game through it either. Prints every include that breaks
# the rule, by file and line, and exits 1; silent and 0 when all keep it.
set -uo pipefail

src=${1:?usage: check_layering.sh SRC_DIR}
src=$(cd "$src" && pwd -P) || exit 2
game_dirs=(shell player enemies bullets)
rule="game code (src/shell, src/player, src/enemies, src/bullets) includes only the C++ standard library (as <cname>), the game's own headers and platform/platform.h; SDL, the codecs and the platform's other headers stay in src/platform"
platform_rule="src/platform/platform.h is all the game sees of the platform: it includes only the C++ standard library (as <cname>)"

bad=0
report() {  # file line text why
  echo "layering: src/${1#"$src"/}:$2: $3" >&2
  echo "  $4" >&2
  bad=1
}

# True when $1 (an absolute, normalised path) is a game file.
is_game_file() {
  local d
  for d in "${game_dirs[@]}"; do
    [[ $1 == "$src/$d/"* ]] && return 0
  done
  return 1
}

check_file() {  # file why
  local file=$1 why=$2 number line target resolved
  while IFS=: read -r number line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include(_next)?[[:space:]]*\<([^\>]*)\> ]]; then
      target=${BASH_REMATCH[2]}
      # The standard library's headers have no extension and no folder.
      [[ $target =~ ^[a-z_0-9]+$ ]] && continue
      report "$file" "$number" "#include <$target>" "$why"
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include(_next)?[[:space:]]*\"([^\"]*)\" ]]; then
      target=${BASH_REMATCH[2]}
      resolved=""
      for base in "${file%/*}" "$src"; do
        if [[ -f $base/$target ]]; then
          resolved=$base/$target
          [[ $target == *..* || $target == *./* ]] && resolved=$(realpath -m "$resolved")
          break
        fi
      done
      if [[ $why == "$rule" ]]; then
        [[ -n $resolved ]] && is_game_file "$resolved" && continue
        [[ $resolved == "$src/platform/platform.h" ]] && continue
      fi
      report "$file" "$number" "#include \"$target\"" "$why"
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include ]]; then
      # A macro include (FreeType's FT_FREETYPE_H style) names no file we can see.
      report "$file" "$number" "${line#"${line%%[![:space:]]*}"}" "$why"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
}

for d in "${game_dirs[@]}"; do
  [[ -d $src/$d ]] || { echo "layering: no folder $src/$d" >&2; exit 2; }
  while IFS= read -r -d '' file; do
    check_file "$file" "$rule"
  done < <(find "$src/$d" -type f -print0 | sort -z)
done
check_file "$src/platform/platform.h" "$platform_rule"

exit $bad
