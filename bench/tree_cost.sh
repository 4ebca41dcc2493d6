#!/usr/bin/env bash
# Times tolva-preview --tree and measures its peak memory on menu systems of
# growing size, each beside `wc -l` of all its descriptions as a yardstick:
#   chain N   N menus in one folder, each calling the next (depth N)
#   wide N    a menu of 18 keys, each starting a menu of 18 keys, and so on
#             until there are N menus (breadth)
# and prints, for each shape, the time of the largest beside the smallest,
# which for a tree that costs the same per menu is about their ratio of
# menus (5 for 1,000 and 5,000).
#
# usage: bench/tree_cost.sh [path/to/tolva-preview]
# Needs: bash, python3, GNU coreutils (wc), /usr/bin/time, and 60 MB free in
# the temporary directory (TMPDIR, else /tmp).
set -euo pipefail

source "$(dirname "$0")/preview_bench.sh"
previewBench tree-cost "${1:-}"

python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
keys = 'abcdefghijklmnoprs'  # 18 keys, and q for quit: 19 choices

def write(folder, name, calls):
    lines = ['white', 'black', 'yellow', 'blue', 'bright white', 'blue', '2', 'Menu ' + name]
    for key, called in zip(keys, calls):
        lines += ['Go to ' + called, 'call ' + called, key]
    lines += ['Quit', 'quit', 'q']
    with open(os.path.join(folder, name + '.mnu'), 'w', newline='') as f:
        f.write('\r\n'.join(lines) + '\r\n')

for n in (1000, 5000):
    chain = os.path.join(work, 'chain%d' % n)
    os.mkdir(chain)
    for i in range(n):
        write(chain, 'm%d' % i, ['m%d' % (i + 1)] if i + 1 < n else [])
    wide = os.path.join(work, 'wide%d' % n)
    os.mkdir(wide)
    for i in range(n):
        children = [c for c in range(18 * i + 1, 18 * i + 19) if c < n]
        write(wide, 'm%d' % i, ['m%d' % c for c in children])
PY

printf '%-11s %8s %10s %12s %10s\n' input menus "tree s" "tree KiB" "wc -l s"
for shape in chain wide; do
  first=""
  for n in 1000 5000; do
    cd "$work/$shape$n"
    read -r seconds peak < <(measure "$preview" --tree m0)
    read -r yard _ < <(measure sh -c 'cat ./*.mnu | wc -l')
    printf '%-11s %8s %10s %12s %10s\n' "$shape$n" "$n" "$seconds" "$peak" "$yard"
    [ -z "$first" ] && first=$seconds || last=$seconds
  done
  python3 -c "import sys; a, b = map(float, sys.argv[1:3]); print('  %s: 5000 menus in %.1f times the time of 1000' % (sys.argv[3], b / a if a else float('nan')))" "$first" "$last" "$shape"
done
