#!/usr/bin/env bash
# tolva-preview.exe on the Windows console, under Wine, in a terminal that
# tmux keeps (a tmux server of this test's own): --live walks a main menu
# into its sub-menu and back, each screen as the show mode draws that menu,
# and Ctrl-Space leaves it with exit status 0; the show mode's screen has its
# 25 rows; --watch draws each screen in place, at the top of the window; a
# warning that quotes non-ASCII text reads right on the console.
# The menus lie in a folder with a blank in its name. Every step waits for
# what the terminal shows, and fails only when it never shows it.
# Usage: windows_console_test.sh TOLVA-PREVIEW.EXE WINE-RUN
set -euo pipefail
preview=$1
wine_run=$2
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
on_tmux() { tmux -S "$work/tmux.socket" "$@"; }
cleanup() {
  on_tmux kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/my menus"
dos_lines() { printf '%s\r\n' "$@"; }
dos_lines white black yellow blue "bright white" blue 2 "Main Menu" \
  "Games" "call games ^ goto menulabel" g "Quit" quit q >"$work/my menus/main.mnu"
dos_lines white black yellow red "bright white" red 1 "Games Menu" "Back" quit b >"$work/my menus/games.mnu"
dos_lines white black yellow blue "bright white" blue 2 "Menü" "Quit" quit q >"$work/umlaut.mnu"

# The first start of Wine in a new prefix takes a while.
deadline_seconds=300

fail() {
  echo "FAILED: $1"
  [ -n "${2:-}" ] && { echo "--- the terminal shows:"; shown "$2" 2>/dev/null || true; }
  exit 1
}

# Runs a command in a terminal of 30 rows and 100 columns (or COLUMNS); its
# exit status goes to NAME.status, and the terminal keeps what it showed.
start() {
  local name=$1 command=$2 columns=${3:-100}
  on_tmux new-session -d -s "$name" -x "$columns" -y 30 \
    "cd '$work' && $command; echo \$? > '$work/$name.status'; exec sleep 100000"
}

# What the terminal shows, without the blanks at the ends of its rows.
shown() { on_tmux capture-pane -p -t "$1" | sed 's/ *$//'; }

# Waits until the terminal shows a line that matches the extended regular
# expression.
wait_for() {
  local name=$1 pattern=$2 start=$SECONDS
  until shown "$name" | grep -Eq -- "$pattern"; do
    [ $((SECONDS - start)) -lt $deadline_seconds ] || fail "$name never showed /$pattern/" "$name"
    sleep 0.1
  done
}
# Waits until the program has ended; prints its exit status.
wait_until_ended() {
  local name=$1 start=$SECONDS
  until [ -s "$work/$name.status" ]; do
    [ $((SECONDS - start)) -lt $deadline_seconds ] || fail "$name never ended" "$name"
    sleep 0.1
  done
  cat "$work/$name.status"
}

# The 25 rows of the screen the terminal shows from its top.
screen_rows() { on_tmux capture-pane -p -t "$1" | head -n 25; }
# The screen of a menu as the show mode draws it, as text, into a file.
text_screen() { (cd "$work" && "$wine_run" "$preview" "$1" --text) | tr -d '\r' >"$2"; }

text_screen 'my menus\main' "$work/main.screen"
text_screen 'my menus\games' "$work/games.screen"
[ "$(wc -l <"$work/main.screen")" -eq 25 ] || fail "--text does not give 25 rows"
same_screen() {
  screen_rows "$1" >"$work/shown.screen"
  diff "$2" "$work/shown.screen" || fail "$1 does not show $3 as the show mode draws it (above: - drawn, + shown)" "$1"
}

# --live: the main menu, its title between its box lines and the status under it.
start live "'$wine_run' '$preview' --live 'my menus\\main'"
wait_for live '^Menu c:\\main\.btm\. Ctrl-Space leaves the live preview\.$'
wait_for live '║ +Main Menu +║'
same_screen live "$work/main.screen" "the main menu"

on_tmux send-keys -t live g
wait_for live '^Menu c:\\games\.btm, called from c:\\main\.btm\. Ctrl-Space leaves the live preview\.$'
wait_for live '^Key g: 4DOS runs: call games\. Into c:\\games\.btm \(called\)\.$'
wait_for live '│ +Games Menu +│'
same_screen live "$work/games.screen" "the games menu"

on_tmux send-keys -t live b
wait_for live '^Menu c:\\main\.btm\. Ctrl-Space leaves the live preview\.$'
wait_for live '^Key b: 4DOS runs: quit\. c:\\games\.btm ends: back in c:\\main\.btm after the call\.'
wait_for live '║ +Main Menu +║'
same_screen live "$work/main.screen" "the main menu again"

on_tmux send-keys -t live C-Space
status=$(wait_until_ended live)
[ "$status" = 0 ] || fail "--live left with exit status $status, not 0" live

# The show mode: the screen's 25 rows at the top of the console, each as
# --text has it.
start show "'$wine_run' '$preview' 'my menus\\main'"
status=$(wait_until_ended show)
[ "$status" = 0 ] || fail "the show mode ended with exit status $status, not 0" show
wait_for show '║ +Main Menu +║'
same_screen show "$work/main.screen" "the main menu"

# --watch: each drawing in place, from the top of the window. Once the
# description changes, the window shows the watch's line and, under it, the
# new screen as --text draws it, and nothing of the screen before; q ends it.
dos_lines white black yellow blue "bright white" blue 2 "First Menu" "Quit" quit q >"$work/watched.mnu"
start watch "'$wine_run' '$preview' watched --watch"
wait_for watch '║ +First Menu +║'
dos_lines white black yellow blue "bright white" blue 2 "The Second Menu" "Quit" quit q >"$work/watched.mnu"
wait_for watch '║ +The Second Menu +║'
text_screen watched "$work/watched.screen"
[ "$(shown watch | head -n 1)" = "tolva-preview --watch: drawn again each time watched changes; Ctrl-C or q ends it." ] ||
  fail "--watch did not draw again from the window's top" watch
on_tmux capture-pane -p -t watch | sed -n 2,26p >"$work/shown.screen"
diff "$work/watched.screen" "$work/shown.screen" ||
  fail "--watch does not show the new screen in place (above: - drawn, + shown)" watch
on_tmux send-keys -t watch q
status=$(wait_until_ended watch)
[ "$status" = 0 ] || fail "--watch left with exit status $status, not 0" watch

# A warning that quotes text in UTF-8, written on the console (wide enough
# for the quote to stand on the warning's first row).
start warning "'$wine_run' '$preview' umlaut.mnu" 200
status=$(wait_until_ended warning)
[ "$status" = 0 ] || fail "the show mode ended with exit status $status, not 0" warning
wait_for warning '^umlaut\.mnu:8:1: warning: .*it shows "Menü" as "Men├╝"'

echo "passed"
