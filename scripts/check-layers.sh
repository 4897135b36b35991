#!/usr/bin/env bash
# Checks that every folder under src/ includes only headers of its own layer
# and of the layers below it, and that base includes nothing outside itself;
# and that the tests of a folder (tests/<folder>/) include only headers of
# that folder's layer and below, their engine-level support (tests/support/)
# nothing above the engine and their document-level support
# (tests/documentsupport/) nothing of app. Prints each offending file and
# line; fails when there is one.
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

# The folder a quoted include names ("expr/obj.h" names expr).
includedFolder() {
  sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$1"
}

# Checks the folders under $1 (src or tests) against the layers of the
# array named $2; with a third argument, the folder shared by all (tests'
# support) may be included from any of them.
checkTree() {
  local tree=$1 shared=${3:-}
  local -n layers=$2
  cd "$root/$tree"
  for folder in */; do
    folder=${folder%/}
    if [ -z "${layers[$folder]:-}" ]; then
      complain "$tree/$folder" "folder has no layer in scripts/check-layers.sh"
      continue
    fi
    while IFS=: read -r file line text; do
      target=$(includedFolder "$text")
      [ "$target" = "$folder" ] || [ "$target" = "$shared" ] && continue
      if [ -z "${layers[$target]:-}" ]; then
        complain "$tree/$file:$line" "includes \"$target/...\", a folder with no layer"
      elif [ "$tree" = src ] && [ "$folder" = base ]; then
        complain "$tree/$file:$line" "base includes a header of $target"
      elif [ "${layers[$target]}" -gt "${layers[$folder]}" ]; then
        complain "$tree/$file:$line" "$folder (layer ${layers[$folder]}) includes a header of $target (layer ${layers[$target]})"
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -r --include='*.h' --include='*.cpp' "$folder" || true)
  done
}

checkTree src layer

# The tests. Every test program runs on the platform's headless back end, so
# the tests of base may include platform's headers too. The engine-level
# support serves the tests of every folder; the document-level support only
# those of the document and its interface.
declare -A testlayer
for folder in "${!layer[@]}"; do testlayer[$folder]=${layer[$folder]}; done
testlayer[base]=${layer[platform]}
testlayer[support]=${layer[expr]}
testlayer[documentsupport]=${layer[layout]}
# The program that runs the engine with nothing above it.
testlayer[standalone]=${layer[expr]}
# The tests of the GTK back end and of the dialog runtime on it, which
# also start the program.
testlayer[gui]=${layer[shell]}
# The end-to-end run, which drives the program on the display.
testlayer[e2e]=${layer[shell]}
# The self-test's notebooks, which a display test and a person run.
testlayer[selftest]=${layer[dialogs]}

checkTree tests testlayer support

[ $status -eq 0 ] && echo "Layers: every include goes to the same layer or one below."
exit $status
