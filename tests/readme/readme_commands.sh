#!/usr/bin/env bash
# Every command the README shows in backticks that runs something of this
# tree: the program or script it names exists and can run, and the files it
# names exist after the build. A script handed the build tree in a setting
# (BUILD_DIR=build) is run with --check, and must find there all it needs.
# "build" in the README is the build tree tested.
set -euo pipefail
src=$1 build=$2
cd "$src"
problems=0 checked=0

# Commands start with a path of this tree, maybe after VAR=value settings.
mapfile -t commands < <(grep -o '`[^`]*`' README.md | tr -d '`' |
  grep -E '^(([A-Z_]+=[^ ]+ )*)(\./)?(build|bench|scripts|tools)/[^ ]+' | sort -u)

here() {  # a README path as seen from here
  case $1 in
    build/*) echo "$build/${1#build/}" ;;
    ./*) echo "$src/${1#./}" ;;
    *) echo "$src/$1" ;;
  esac
}

for cmd in "${commands[@]}"; do
  read -r -a words <<<"$cmd"
  env_args=() program="" args=() takes_build=
  for w in "${words[@]}"; do
    if [[ -z $program && $w =~ ^[A-Z_]+=(.*)$ ]]; then
      value=${BASH_REMATCH[1]}
      if [[ $value == build || $value == build/* ]]; then
        value=$(here "$value/")
        value=${value%/}
        takes_build=1
      fi
      env_args+=("${w%%=*}=$value")
    elif [[ -z $program ]]; then
      program=$w
    else
      args+=("$w")
    fi
  done
  checked=$((checked + 1))
  path=$(here "$program")
  if [[ ! -x $path ]]; then
    echo "README: \`$cmd\`: $program is not there (looked at $path)"
    problems=$((problems + 1))
    continue
  fi
  for a in "${args[@]}"; do
    if [[ $a == build/* && ! -e $(here "$a") ]]; then
      echo "README: \`$cmd\`: $a is not there after the build"
      problems=$((problems + 1))
    fi
  done
  if [[ -n $takes_build ]]; then
    if ! out=$(env "${env_args[@]}" "$path" --check 2>&1); then
      echo "README: \`$cmd\`: $out"
      problems=$((problems + 1))
    fi
  fi
done
echo "$checked README commands checked, $problems problems"
[[ $checked -gt 0 && $problems -eq 0 ]]
