#!/usr/bin/env bash
# Shows that check_include_floors.sh catches what it is there to catch: each
# case writes one include into a small tree of the product's folders and
# wants the check to pass, or to fail naming that include and why.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_include_floors.sh
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

failures=0
# case NAME FILE INCLUDE WANT: WANT is "pass" or a piece of the complaint.
case_of() {
  local name=$1 file=$2 include=$3 want=$4 output status=0
  rm -rf "$root/tree" && mkdir -p "$root/tree"
  for folder in platform preview/screen preview/machine preview/live preview/recovery; do
    mkdir -p "$root/tree/$folder" && echo '#pragma once' >"$root/tree/$folder/own.h"
  done
  mkdir -p "$root/tree/$(dirname "$file")"
  printf '#pragma once\n#include "%s"\n' "$include" >>"$root/tree/$file"
  output=$(bash "$check" "$root/tree" 2>&1) || status=$?
  if [ "$want" = pass ]; then
    [ "$status" -eq 0 ] && return
  elif [ "$status" -ne 0 ] && [[ "$output" == *"$file:"*"$want"* ]]; then
    return
  fi
  echo "case '$name': wanted $want, got status $status:" >&2
  echo "$output" >&2
  failures=$((failures + 1))
}

case_of "down a sub-floor" preview/machine/a.h preview/screen/own.h pass
case_of "down to platform" preview/screen/a.h platform/own.h pass
case_of "within a sub-folder" preview/live/a.h preview/live/own.h pass
case_of "up a sub-floor" preview/screen/a.h preview/machine/own.h "from a floor above its own"
case_of "up from platform" platform/a.h preview/screen/own.h "from a floor above its own"
case_of "beside on one floor" preview/live/a.h preview/recovery/own.h "beside its own floor"
case_of "a sub-folder with no floor" preview/extra/a.h platform/own.h "which has no floor"
case_of "a file outside the product" preview/machine/a.h tests/support/own.h "no part of the product"
case_of "a host header" preview/machine/a.h platform/posix_own.h "the host's own"

[ "$failures" -eq 0 ] && echo "the floors check catches every case"
exit "$failures"
