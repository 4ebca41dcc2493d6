#!/usr/bin/env bash
# Times tolva-preview and measures its peak memory on the worst inputs we
# know how to build, each beside `wc -l` of the same file as a yardstick:
#   gotos.btm   a program just under 64K bytes of labels and gotos in a chain
#   loop.btm    the same chain closed into a loop: 100,000 gotos, then stopped
#   redraw.btm  a menu of 92 keys whose every key draws 1,400 lines again
#   worst.btm   a loop of 100,000 scrputs before the key wait, then that menu
#   oneline.btm a 100 MB file of one line (4DOS refuses it; 64K are read)
#   title.mnu   a description whose title is 100 MB
# Each is run with --keys and --key a, so the choice model and a key press
# run too.
#
# usage: bench/preview_cost.sh [path/to/tolva-preview]
# Needs: bash, python3, GNU coreutils (wc, head, tr, stat), /usr/bin/time,
# and 300 MB free in the temporary directory (TMPDIR, else /tmp).
set -euo pipefail

source "$(dirname "$0")/preview_bench.sh"
previewBench preview-cost "${1:-}"
cd "$work"

python3 - <<'PY'
keys = [bytes([c]) for c in range(33, 127) if c not in (34, 37)]

def chain(n, loop):
    body = [b'cls']
    for i in range(n):
        body += [b':l%d' % i, b'goto l%d' % (i + 1)]
    body += [b':l%d' % n] + ([b'goto l0'] if loop else [b'inkey %%k', b'iff "%k" == "a" then', b'  goto l0', b'endiff'])
    return b'\r\n'.join(body) + b'\r\n'

n = 3300
while len(chain(n + 10, False)) < 65536:
    n += 10
open('gotos.btm', 'wb').write(chain(n, False))
open('loop.btm', 'wb').write(chain(n, True))

def menu(drawing):
    body = [b':menu', b'cls'] + drawing + [b'inkey %%k']
    for i, key in enumerate(keys):
        body += [(b'iff' if i == 0 else b'elseiff') + b' "%k" == "' + key + b'" then', b'  goto menu']
    return body + [b'endiff']

rows = [b'scrput %d 1 white on blue Row number %d' % (j % 25, j) for j in range(1400)]
open('redraw.btm', 'wb').write(b'\r\n'.join(menu(rows)) + b'\r\n')

line = b' ^ '.join([b'scrput 3 3 white on blue Counting %x'] * 18)
counting = [b'set x=', b':top', b'set x=%x%1'] + [line] * 25 + [
    b'iff "%x" == "' + b'1' * 200 + b'" then', b'  goto done', b'endiff', b'goto top', b':done']
worst = counting + menu([line] * 60)
open('worst.btm', 'wb').write(b'\r\n'.join(worst) + b'\r\n')

with open('title.mnu', 'wb') as f:
    f.write(b'white\r\nblack\r\nyellow\r\nblue\r\nwhite\r\nblue\r\n2\r\n')
    f.write(b'T' * 100_000_000)
    f.write(b'\r\nGo\r\ngo.exe\r\ng\r\n')
PY
head -c 100000000 /dev/zero | tr '\0' 'x' > oneline.btm

printf '%-12s %10s %12s %12s %14s\n' input bytes "preview s" "preview KiB" "wc -l s"
for file in gotos.btm loop.btm redraw.btm worst.btm oneline.btm title.mnu; do
  read -r seconds peak < <(measure "$preview" "$file" --keys --key a --text)
  read -r yard _ < <(measure wc -l "$file")
  printf '%-12s %10s %12s %12s %14s\n' "$file" "$(stat -c %s "$file")" "$seconds" "$peak" "$yard"
done
