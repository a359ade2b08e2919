#!/usr/bin/env bash
# Runs the README's GNU parallel recipes with two job slots on this machine (-S 2/:) on a tree
# with subfolders, every TGA spelling and names beginning with "-", holding a blank or a line
# end, or not UTF-8 (Latin-1 bytes, as old archives have them), and one empty .tga (an exporter
# that crashed). Each run of rondix leaves a report, so a file converted twice or not at all
# shows; the empty file fails in exactly one job, which the recipe's status tells; the result
# must be the tree one run writes, byte for byte. Skipped (status 77) without GNU parallel.
#   parallel_test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
if ! parallel --version 2>/dev/null | grep -q '^GNU parallel'; then
  echo "GNU parallel is not installed: the parallel recipes are not run"
  exit 77
fi
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rondix-parallel-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Every run the recipes start leaves its report in $reports.
mkdir -p "$scratch/bin"
cat > "$scratch/bin/rondix" <<EOF
#!/bin/sh
exec "$build/rondix" --report="\$REPORTS/\$\$.jsonl" "\$@"
EOF
chmod +x "$scratch/bin/rondix"
export PATH="$scratch/bin:$PATH"

tree=$scratch/textures
latin1=$'\xe9t\xe9'  # "été" in Latin-1: not UTF-8
mkdir -p "$tree"/{walls/old,floors,doors/metal/rusty,"$latin1",empty}
"$build/bench_pictures" "$tree/walls" 10 9 7
"$build/bench_pictures" "$tree/walls/old" 8 5 4
"$build/bench_pictures" "$tree/floors" 6 6 6
"$build/bench_pictures" "$tree/doors/metal/rusty" 8 4 4
"$build/bench_pictures" "$tree/$latin1" 4 5 5
"$build/bench_pictures" "$tree" 8 8 3
mv "$tree/floors/pic000.tga" "$tree/floors/Tile.TGA"
mv "$tree/floors/pic001.tga" "$tree/floors/sol-$latin1.tga"
mv "$tree/doors/metal/rusty/pic001.tga" "$tree/doors/metal/rusty/hinge.targa"
mv "$tree/walls/old/pic001.tga" "$tree/walls/old/brick.TARGA"
mv "$tree/walls/pic002.tga" "$tree/walls/"$'mur\xa0\xff.tga'
mv "$tree/pic001.tga" "$tree/-top.Tga"
mv "$tree/pic002.tga" "$tree/two words.tga"
mv "$tree/pic003.tga" "$tree/"$'two\nlines.tga'
pictures=$(find "$tree" -type f -printf . | wc -c)
[ "$pictures" -eq 44 ] || { echo "the tree holds $pictures pictures, not 44" >&2; exit 1; }
: > "$tree/doors/crashed.tga"

recipe() {
  sed -n "/<!-- recipe: $1 -->/,/<!-- end of recipe -->/p" "$source_dir/README.md" |
    grep '^    ' | sed 's/^    //'
}

# The PNG files below $1, each with its checksum, by path.
pngs() { (cd "$1" && find . -name '*.png' -type f -print0 | sort -z | xargs -0r md5sum); }

fail() { echo "FAIL: $*" >&2; exit 1; }

# The reports of one recipe: every picture converted once, the empty file failed once.
check_reports() {
  local converted failed
  converted=$(cat "$REPORTS"/*.jsonl | grep -v '"totals":true' | grep -c '"status":"converted"')
  failed=$(cat "$REPORTS"/*.jsonl | grep '"status":"failed"' || true)
  [ "$(grep -c . <<<"$failed")" -eq 1 ] && grep -q 'crashed\.tga.*empty file' <<<"$failed" ||
    fail "$1: not just the empty file failed: $failed"
  [ "$converted" -eq "$pictures" ] || fail "$1: $converted conversions of $pictures pictures"
  # A name that is not UTF-8 is told apart by its exact bytes, in "input_hex".
  dups=$(cat "$REPORTS"/*.jsonl | grep -oE '"input":"[^"]*"(,"input_hex":"[^"]*")?' | sort | uniq -d)
  [ -z "$dups" ] || fail "$1: converted twice: $dups"
  [ "$(ls "$REPORTS" | wc -l)" -ge 2 ] || fail "$1: one job did all the work"
}

# One run, the trees to compare with: beside the inputs, and into an output folder.
mkdir -p "$scratch/one-out" "$scratch/reports-one"
cp -a "$tree" "$scratch/one-beside"
# The empty file fails each run (status 1); every picture is written.
REPORTS=$scratch/reports-one rondix -q -i "$scratch/one-beside" 2> /dev/null && fail "one run: the empty file passed"
REPORTS=$scratch/reports-one rondix -q -i "$tree" -o "$scratch/one-out" 2> /dev/null && fail "one run: the empty file passed"
beside=$(pngs "$scratch/one-beside")
[ "$(wc -l <<<"$beside")" -eq "$pictures" ] || fail "one run wrote $(wc -l <<<"$beside") files"

for name in "parallel pipe" "parallel arguments" "parallel shards"; do
  text=$(recipe "$name")
  [ -n "$text" ] || fail "no recipe \"$name\" in the README"
  work=$scratch/${name// /-}
  export REPORTS=$work/reports
  mkdir -p "$REPORTS" "$work/out"
  cp -a "$tree" "$work/textures"
  text=${text//\/tmp\//@WORK@/}
  text=${text//\/data\/textures/@WORK@/textures}
  text=${text//\/shared\/out/@WORK@/out}
  text=${text//@WORK@/$work}
  printf '%s\n' "${text//parallel /parallel --will-cite }" > "$work/recipe.sh"
  # The job that met the empty file fails, and so the recipe.
  (cd "$work" && bash -eo pipefail recipe.sh) > "$work/lines" 2>&1 &&
    { cat "$work/lines" >&2; fail "$name: the recipe hid the failed file"; }
  check_reports "$name"
  if [ "$name" = "parallel shards" ]; then
    expected=$(pngs "$scratch/one-out") got=$(pngs "$work/out")
  else
    expected=$beside got=$(pngs "$work/textures")
  fi
  [ "$expected" = "$got" ] || { diff <(echo "$expected") <(echo "$got") >&2; fail "$name: another tree"; }
  echo "$name: $pictures pictures, each converted once, the tree of one run"
done
