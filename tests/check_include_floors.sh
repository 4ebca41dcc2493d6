#!/usr/bin/env bash
# Checks that every include of the product points down its floors, listed
# below from the lowest up. Folders on one line share a floor and include
# neither each other. A folder that is split into sub-folders (preview/) has
# a floor for each of them; the files directly in it sit on its own line,
# and a sub-folder missing from the list is refused until it gets a floor.
#
# description and generator sit on two floors, generator above: it includes
# description, never the reverse; preview compiles through driver's runTolva,
# never the reverse; the browser build's entry points in web/ call preview.
# A folder may include itself. Besides, only the host's own files
# (platform/posix_*, win32_*, web_*) include host headers, theirs or the
# system's. Tests, fuzz targets and benchmarks may include anything. Prints
# each offending include and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

floors=(
  "platform"
  "run"
  "description"
  "generator"
  "driver"
  "preview/screen"      # the screen and its text
  "preview/batch"       # the batch language as 4DOS reads it
  "preview/commands"    # the 4DOS commands, and what of the machine they see
  "preview/machine"     # the 4DOS machine, and a menu's run key by key
  "preview/source"      # where the batch program comes from
  "preview/menu"        # the menu it shows: choices, keys, starts, tree, page
  "preview/invocation"  # what a mode is given
  "preview/recovery preview/live"
  "preview/modes"
  "preview"             # main
  "web"
)

declare -A floor_of split
for index in "${!floors[@]}"; do
  for folder in ${floors[$index]}; do
    floor_of[$folder]=$index
    parent=${folder%/*}
    [ "$parent" != "$folder" ] && split[$parent]=1
  done
done

# The listed folder a path lies in: its own directory, or the nearest one
# above that is not split; empty when it lies in no listed folder.
folder_of() {
  local dir=${1%/*}
  [ "$dir" = "$1" ] && dir=""
  while [ -n "$dir" ]; do
    if [ -n "${floor_of[$dir]:-}" ]; then
      echo "$dir"
      return
    fi
    local parent=${dir%/*}
    [ "$parent" = "$dir" ] && return
    [ -n "${split[$parent]:-}" ] && return
    dir=$parent
  done
}

host_file() { [[ "$1" =~ ^platform/(posix|win32|web)_ ]]; }

status=0
complain() {
  echo "$1:$2: $3" >&2
  status=1
}

check_file() {
  local file=$1 own ours line=0 text target theirs their_floor
  own=$(folder_of "$file")
  if [ -z "$own" ]; then
    complain "$file" 0 "lies in ${file%/*}/, which has no floor; give it one in $0"
    return
  fi
  ours=${floor_of[$own]}
  while IFS= read -r text; do
    line=$((line + 1))
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      theirs=$(folder_of "$target")
      if [ -z "$theirs" ]; then
        complain "$file" "$line" "includes \"$target\", which is no part of the product"
        continue
      fi
      their_floor=${floor_of[$theirs]}
      if [ "$their_floor" -gt "$ours" ]; then
        complain "$file" "$line" "includes \"$target\" from a floor above its own"
      elif [ "$their_floor" -eq "$ours" ] && [ "$theirs" != "$own" ]; then
        complain "$file" "$line" "includes \"$target\" from $theirs/, beside its own floor"
      elif host_file "$target" && ! host_file "$file"; then
        complain "$file" "$line" "includes the host's own \"$target\"; use platform/host_platform.h"
      fi
    elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(unistd|fcntl|termios|poll|dirent|signal|pty|windows|emscripten)\.h\> ||
            "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<sys/ ]]; then
      host_file "$file" || complain "$file" "$line" "includes a host header outside the host's own files"
    fi
  done <"$file"
}

tops=$(printf '%s\n' ${floors[@]} | sed 's#/.*##' | sort -u)
for top in $tops; do
  [ -d "$top" ] || continue
  while IFS= read -r file; do
    check_file "$file"
  done < <(find "$top" -type f \( -name '*.h' -o -name '*.cc' \) | sort)
done

[ "$status" -eq 0 ] && echo "every include points down"
exit "$status"
