#!/usr/bin/env bash
# The gallery's pictures, made from the examples by the programs themselves:
# each example menu (examples/**/*.mnu) and each picture source of the docs
# (docs/pictures/*.btm) is shown by tolva-preview as a page (--html), and
# headless chromium photographs the page's 80x25 screen into a PNG:
# examples/pictures/DIR-NAME.png for examples/DIR/NAME.mnu, and
# docs/pictures/NAME.png beside its source. examples/pictures/screens.sha256
# records, for each picture, a digest of the screen it shows as the page
# writes it (its characters and colours), so that a check can tell a picture
# the programs would now draw otherwise.
#
#   examples/make_pictures.sh [BUILD]           draw every picture again
#   examples/make_pictures.sh --check [BUILD]   draw nothing; fail unless every
#       example compiles with tolva, previews and walks its tree with --strict
#       (no warning), and every picture shows the screen the programs draw now
#
# BUILD is the build folder that holds tolva and tolva-preview (default:
# build). Run it again after a change to what the preview draws, and commit
# the pictures it changes. Drawing needs chromium; --check needs only the
# programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
tolva=$build/tolva
preview=$build/tolva-preview
record=$root/examples/pictures/screens.sha256
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The picture of a source: examples/system/main.mnu -> examples/pictures/system-main.png.
picture_of() {
  case $1 in
    examples/*) local name=${1#examples/}; name=${name%.*}; echo "examples/pictures/${name//\//-}.png" ;;
    *) echo "${1%.*}.png" ;;
  esac
}

# The digest of the screen a source shows: the page's screen element, which
# holds every cell's character and colours and nothing else of the page.
screen_digest() {
  local source=$1 page=$work/page.html
  (cd "$root/$(dirname "$source")" && "$preview" "$(basename "$source")" --html "$page" >/dev/null 2>&1)
  awk '/<div id="screen">/ { on = 1 } on { print } on && /<\/div>/ { exit }' "$page" \
    | sed -e 's/^.*<div id="screen">/<div id="screen">/' -e 's/<\/div>.*$/<\/div>/' | sha256sum | cut -d' ' -f1
}

# Compiles an example with tolva in a copy of its folder, previews it and
# walks its tree, each with --strict; prints what failed.
check_example() {
  local source=$1 dir name
  dir=$work/$(dirname "$source")
  name=$(basename "$source" .mnu)
  mkdir -p "$dir"
  cp "$root/$(dirname "$source")"/*.mnu "$dir/"
  (cd "$dir" && "$tolva" "$name" </dev/null >"$work/out" 2>&1 && [ -f "$name.btm" ]) \
    || { echo "$source: tolva does not compile it:"; cat "$work/out"; return 1; }
  (cd "$dir" && "$preview" "$name" --strict >/dev/null 2>"$work/out") \
    || { echo "$source: tolva-preview --strict fails:"; cat "$work/out"; return 1; }
  (cd "$dir" && "$preview" --tree "$name" --strict >"$work/out" 2>&1) \
    || { echo "$source: tolva-preview --tree --strict fails:"; cat "$work/out"; return 1; }
}

find_chromium() {
  local name
  for name in chromium chromium-browser; do
    command -v "$name" && return
  done
  echo "make_pictures.sh: chromium is not installed (apt-get install -y chromium)" >&2
  exit 1
}

# Photographs the page's screen, the top left 800x500 pixels of the page.
draw_picture() {
  local source=$1 picture=$2 chromium=$3 page=$work/page.html
  local args=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
              --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1
              --user-data-dir="$work/profile" --window-size=800,500 --screenshot="$root/$picture")
  [ "$(id -u)" -ne 0 ] || args+=(--no-sandbox)
  (cd "$root/$(dirname "$source")" && "$preview" "$(basename "$source")" --html "$page" >/dev/null 2>&1)
  "$chromium" "${args[@]}" "file://$page" >"$work/chromium.log" 2>&1 \
    || { cat "$work/chromium.log" >&2; exit 1; }
}

cd "$root"
mapfile -t examples < <(find examples -name '*.mnu' | LC_ALL=C sort)
mapfile -t sources < <(printf '%s\n' "${examples[@]}"; find docs/pictures -name '*.btm' | LC_ALL=C sort)

if $check; then
  failed=0
  for source in "${examples[@]}"; do
    check_example "$source" || failed=1
  done
  for source in "${sources[@]}"; do
    picture=$(picture_of "$source")
    want=$(awk -v p="$picture" '$2 == p { print $1 }' "$record" 2>/dev/null || true)
    if [ ! -f "$picture" ] || [ "$(screen_digest "$source")" != "$want" ]; then
      echo "$picture: not the screen tolva-preview draws now from $source: run examples/make_pictures.sh"
      failed=1
    fi
  done
  [ $failed -eq 0 ] && echo "${#examples[@]} examples compile and preview without warnings; ${#sources[@]} pictures are current"
  exit $failed
fi

chromium=$(find_chromium)
mkdir -p examples/pictures
: >"$work/record"
for source in "${sources[@]}"; do
  picture=$(picture_of "$source")
  draw_picture "$source" "$picture" "$chromium"
  echo "$(screen_digest "$source")  $picture" >>"$work/record"
  echo "$picture"
done
mv "$work/record" "$record"
