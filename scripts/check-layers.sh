#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file includes a header from a higher layer, or from another layer on
# its own step, in the order that docs/code-map.md gives on its "layers:" line. Tests,
# benchmarks and fuzz targets may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

order=$(sed -n 's/^\(    \)\{0,1\}layers: //p' docs/code-map.md)
[ -n "$order" ] || { echo "docs/code-map.md has no 'layers:' line"; exit 1; }

git ls-files '*.h' '*.cpp' | awk -v order="$order" '
  BEGIN {
    steps = split(order, step, "|")
    for (s = 1; s <= steps; ++s) {
      n = split(step[s], names, " ")
      for (i = 1; i <= n; ++i) rank[names[i]] = s
    }
  }
  {
    file = $0
    split(file, parts, "/")
    own = parts[1]
    if (!(own in rank)) next
    line = 0
    while ((getline text < file) > 0) {
      ++line
      if (text !~ /^#include "[a-z_-]+\//) continue
      target = text
      sub(/^#include "/, "", target)
      sub(/\/.*/, "", target)
      if (!(target in rank) || target == own) continue
      if (rank[target] > rank[own])
        { printf "%s:%d: %s includes %s, a higher layer\n", file, line, own, target; bad = 1 }
      else if (rank[target] == rank[own])
        { printf "%s:%d: %s includes %s, on the same step\n", file, line, own, target; bad = 1 }
    }
    close(file)
  }
  END { exit bad }'
