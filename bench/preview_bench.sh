# What the benchmarks of tolva-preview share, sourced by them: the binary
# under test, the tools they need, a temporary folder and one measure.
#
#   previewBench NAME [path/to/tolva-preview]
# sets preview (the binary's absolute path, by default the one in build/) and
# work (a new folder in TMPDIR, else /tmp, removed when the script ends), and
# stops the script with status 2 when the binary or a tool is missing.
#   measure COMMAND...
# runs COMMAND with its output thrown away and prints "seconds peak-KiB".

previewBench() {
  local name=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  preview=${2:-$here/../build/tolva-preview}
  preview=$(cd "$(dirname "$preview")" && pwd)/$(basename "$preview")
  [ -x "$preview" ] || { echo "no tolva-preview at $preview (build it first, or give its path)" >&2; exit 2; }
  [ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time; apt-get install time)" >&2; exit 2; }
  command -v python3 >/dev/null || { echo "needs python3" >&2; exit 2; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/tolva-$name.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

measure() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  cat "$work/time.txt"
}
