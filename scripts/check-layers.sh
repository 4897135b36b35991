#!/usr/bin/env bash
# Checks that every folder under src/ includes only headers of its own layer
# and of the layers below it, and that base includes nothing outside itself.
# Prints each offending file and line; fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The layer of each folder, from the bottom up.
declare -A layer=(
  [base]=1
  [platform]=2
  [expr]=3 [rewrite]=3 [numeric]=3 [algebra]=3 [integrals]=3
  [layout]=4 [boxes]=4 [eqedit]=4 [notebook]=4 [graphs]=4 [dialogs]=4 [output]=4 [shell]=4
  [app]=5
)

status=0
complain() {
  echo "$1: $2" >&2
  status=1
}

cd "$root/src"
for folder in */; do
  folder=${folder%/}
  if [ -z "${layer[$folder]:-}" ]; then
    complain "src/$folder" "folder has no layer in scripts/check-layers.sh"
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ "$target" = "$folder" ] && continue
    if [ -z "${layer[$target]:-}" ]; then
      complain "src/$file:$line" "includes \"$target/...\", a folder with no layer"
    elif [ "$folder" = base ]; then
      complain "src/$file:$line" "base includes a header of $target"
    elif [ "${layer[$target]}" -gt "${layer[$folder]}" ]; then
      complain "src/$file:$line" "$folder (layer ${layer[$folder]}) includes a header of $target (layer ${layer[$target]})"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -r --include='*.h' --include='*.cpp' "$folder" || true)
done

[ $status -eq 0 ] && echo "Layers: every include goes to the same layer or one below."
exit $status
