#!/usr/bin/env bash
# Runs the README's recipe for several machines on a tree with subfolders, every TGA
# spelling and a name beginning with "-": the four shares side by side, as four machines (or
# four runs on one machine) would. The result must be the tree one run over the whole folder
# writes, file for file and byte for byte.
#   several_machines_test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rondix-recipe-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run PATH="$build:$PATH"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

data=$scratch/textures
# "empty" holds no picture: its run says so and the others go on.
mkdir -p "$data"/{walls/old,floors,sky,doors/metal/rusty,empty}
"$build/bench_pictures" "$data/walls" 3 9 7
"$build/bench_pictures" "$data/walls/old" 2 5 4
"$build/bench_pictures" "$data/floors" 2 6 6
"$build/bench_pictures" "$data/doors/metal/rusty" 2 4 4
"$build/bench_pictures" "$data" 2 8 3
mv "$data/floors/pic000.tga" "$data/floors/Tile.TGA"
mv "$data/doors/metal/rusty/pic001.tga" "$data/doors/metal/rusty/hinge.targa"
cp "$data/walls/pic001.tga" "$data/sky/-dawn.tga"
mv "$data/pic001.tga" "$data/-top.Tga"

# The recipe as the README gives it, on our folders.
recipe=$(sed -n '/<!-- recipe: several machines -->/,/<!-- end of recipe -->/p' "$source_dir/README.md" |
  grep '^    ' | sed 's/^    //' |
  sed -e "s|/data/textures|@DATA@|g" -e "s|/shared/out|@OUT@|g" -e "s|/tmp/|@TMP@/|g" |
  sed -e "s|@DATA@|$data|g" -e "s|@OUT@|$scratch/out|g" -e "s|@TMP@|$scratch|g")
[ -n "$recipe" ] || { echo "FAIL: no recipe in the README" >&2; exit 1; }
mkdir -p "$scratch/out"
share_loop=$(grep '^while read' <<<"$recipe")
(
  cd "$data"
  eval "$(grep -v '^while read\|^find \. -maxdepth 1' <<<"$recipe")"
  # Every share at once, as separate machines would run them.
  for share in "$scratch"/share.*; do
    eval "${share_loop//$scratch\/share.aa/$share}" &
  done
  eval "$(grep '^find \. -maxdepth 1' <<<"$recipe")"
  wait
) 2> "$scratch/errors"
grep -v '^rondix: ./empty: no TGA file in this folder$\|^Error: Invalid input file$' "$scratch/errors" >&2 &&
  { echo "FAIL: unexpected messages" >&2; exit 1; }

mkdir -p "$scratch/one"
rondix -q -i "$data" -o "$scratch/one"
expected=$(cd "$scratch/one" && find . -type f | sort)
got=$(cd "$scratch/out" && find . -type f | sort)
if [ "$expected" != "$got" ]; then
  echo "FAIL: the recipe wrote other files" >&2
  diff <(echo "$expected") <(echo "$got") >&2 || true
  exit 1
fi
[ "$(wc -l <<<"$expected")" -eq 12 ] || { echo "FAIL: $(wc -l <<<"$expected") files, not 12" >&2; exit 1; }
while read -r f; do
  cmp -s "$scratch/one/$f" "$scratch/out/$f" || { echo "FAIL: $f differs" >&2; exit 1; }
done <<<"$expected"
echo "the recipe wrote the same $(wc -l <<<"$expected") files as one run"
