#!/usr/bin/env bash
# rarpack_cli_test.sh RARPACK UNAR: packs files named on the command line and in a list file, in
# each mode, and checks that unar gives back the same files and folders.
set -eu
rarpack=$1 unar=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p in/sub
printf 'moon texture\n%.0s' $(seq 1 300) > in/moon.tga
head -c 5000 /dev/urandom > in/sub/noise.bin
: > in/empty.txt
printf '# media list\n\nTexture\\moon.tga=moon.tga\nData/noise.bin=sub/noise.bin\nShaders/\n' > in/list.txt

for mode in "" "--compress" "--solid" "--password pw" "--solid --password pw"; do
  rm -rf out && mkdir out
  # shellcheck disable=SC2086
  "$rarpack" out/a.rar $mode @in/list.txt "empty.txt=$work/in/empty.txt"
  "$unar" -q -f -D -p pw -o out/x out/a.rar > /dev/null
  cmp in/moon.tga out/x/Texture/moon.tga
  cmp in/sub/noise.bin out/x/Data/noise.bin
  cmp in/empty.txt out/x/empty.txt
  [ -d out/x/Shaders ]
done

# refused STATUS ARGS...: rarpack refuses with that exit status and leaves no archive behind. Each
# status is checked by hand: set -e takes no notice of a command negated with "!".
refused() {
  local want=$1 status=0
  shift
  "$rarpack" out/b.rar "$@" 2> /dev/null || status=$?
  if [ "$status" -ne "$want" ] || [ -e out/b.rar ] || [ -e out/b.rar.partial ]; then
    echo "rarpack $*: exit status $status, wanted $want and no archive" >&2
    exit 1
  fi
}
# A missing file and a bad entry fail the packing; an unknown option is a usage error.
refused 1 missing=in/none
refused 1 justaname
refused 2 --fast a=in/moon.tga
echo "rarpack: all modes extract"
