#!/usr/bin/env bash
# Checks that every include of the product points down its floors:
#   platform < run < description < generator < driver < preview < web
# (description and generator sit on one floor, generator above: it includes
# description, never the reverse; preview compiles through driver's runTolva,
# never the reverse; the browser build's entry points in web/ call preview).
# A folder may include itself. Besides, only the host's
# own files (platform/posix_*, web_*, later win32_*) include host headers,
# theirs or the system's. Tests, fuzz targets and benchmarks may include
# anything. Prints each offending include and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

floor() {
  case "$1" in
    platform) echo 0 ;;
    run) echo 1 ;;
    description) echo 2 ;;
    generator) echo 3 ;;
    driver) echo 4 ;;
    preview) echo 5 ;;
    web) echo 6 ;;
    *) echo -1 ;;
  esac
}

host_file() { [[ "$1" =~ ^platform/(posix|win32|web)_ ]]; }

status=0
complain() {
  echo "$1:$2: $3" >&2
  status=1
}

for folder in platform run description generator driver preview web; do
  own=$(floor "$folder")
  while IFS= read -r file; do
    line=0
    while IFS= read -r text; do
      line=$((line + 1))
      if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        target=${BASH_REMATCH[1]}
        theirs=$(floor "${target%%/*}")
        if [ "$theirs" -lt 0 ]; then
          complain "$file" "$line" "includes \"$target\", which is no part of the product"
        elif [ "$theirs" -gt "$own" ]; then
          complain "$file" "$line" "includes \"$target\" from a floor above its own"
        elif host_file "$target" && ! host_file "$file"; then
          complain "$file" "$line" "includes the host's own \"$target\"; use platform/host_platform.h"
        fi
      elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(unistd|fcntl|termios|poll|dirent|signal|pty|windows|emscripten)\.h\> ||
              "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<sys/ ]]; then
        host_file "$file" || complain "$file" "$line" "includes a host header outside the host's own files"
      fi
    done <"$file"
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cc' \) | sort)
done

[ "$status" -eq 0 ] && echo "every include points down"
exit "$status"
