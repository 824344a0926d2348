#!/usr/bin/env bash
# Keeps the README and the pages under docs/ true to the tree:
# - every command they show (in backticks, or a line of a ```sh block) that
#   runs something of this tree: the program or script it names exists and
#   can run, and the files it names exist after the build. A script handed
#   the build tree in a setting (BUILD_DIR=build) is run with --check, and
#   must find there all it needs. "build" in the pages is the build tree
#   tested.
# - every relative link points at a file or folder that exists, and a link
#   to a heading (#anchor) at a heading the page has;
# - every folder docs/layout.md draws, and every path under those folders it
#   names in backticks, is in the tree.
set -euo pipefail
src=$1 build=$2
cd "$src"
problems=0 checked=0
pages=(README.md docs/*.md)

problem() {
  echo "$*"
  problems=$((problems + 1))
}

# The lines of a page outside its fenced blocks, or (with "sh") only the
# lines inside its ```sh blocks.
outside_fences() { awk '/^```/ { fenced = !fenced; next } !fenced' "$1"; }
sh_blocks() { awk '/^```/ { sh = !fenced && /^```sh/; fenced = !fenced; next } fenced && sh' "$1"; }
fenced_lines() { awk '/^```/ { fenced = !fenced; next } fenced' "$1"; }

here() {  # a path of the pages as seen from here
  case $1 in
    build/*) echo "$build/${1#build/}" ;;
    ./*) echo "$src/${1#./}" ;;
    *) echo "$src/$1" ;;
  esac
}

# --- Commands ---------------------------------------------------------------
# Commands start with a path of this tree, maybe after VAR=value settings.
commands_of() {
  {
    outside_fences "$1" | grep -o '`[^`]*`' | tr -d '`' || true
    sh_blocks "$1" | sed 's/[[:space:]]#.*$//; s/[[:space:]]*$//' || true
  } | grep -E '^(([A-Z_]+=[^ ]+ )*)(\./)?(build|bench|scripts|tools)/[^ ]+' | sort -u || true
}

for page in "${pages[@]}"; do
  mapfile -t commands < <(commands_of "$page")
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
      problem "$page: \`$cmd\`: $program is not there (looked at $path)"
      continue
    fi
    for a in "${args[@]}"; do
      if [[ $a == build/* && ! -e $(here "$a") ]]; then
        problem "$page: \`$cmd\`: $a is not there after the build"
      fi
    done
    if [[ -n $takes_build ]]; then
      if ! out=$(env "${env_args[@]}" "$path" --check 2>&1); then
        problem "$page: \`$cmd\`: $out"
      fi
    fi
  done
done

# --- Links ------------------------------------------------------------------
# The anchors of a page's headings, as the usual Markdown viewers make them:
# lower case, punctuation but '-' and '_' dropped, spaces made '-'.
anchors_of() {
  outside_fences "$1" | sed -n 's/^#\{1,6\}[[:space:]]\{1,\}//p' |
    tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

links=0
for page in "${pages[@]}"; do
  dir=$(dirname "$page")
  mapfile -t targets < <(outside_fences "$page" | grep -o '\]([^)]*)' | sed 's/^](//; s/)$//' || true)
  for t in "${targets[@]}"; do
    [[ $t =~ ^[a-z]+: ]] && continue  # a web address
    links=$((links + 1))
    file=${t%%#*} anchor=
    [[ $t == *'#'* ]] && anchor=${t#*#}
    if [[ -z $file ]]; then
      target=$page
    else
      target=$dir/$file
      if [[ ! -e $target ]]; then
        problem "$page: the link ($t) points at $target, which is not there"
        continue
      fi
    fi
    if [[ -n $anchor ]] && ! anchors_of "$target" | grep -qxF -- "$anchor"; then
      problem "$page: the link ($t): $target has no heading #$anchor"
    fi
  done
done

# --- The layout's paths -----------------------------------------------------
layout=docs/layout.md
mapfile -t rooms < <(fenced_lines "$layout" | tr -s ' \t' '\n\n' | grep -xE '[a-z][a-z_]*/' | sort -u || true)
[[ ${#rooms[@]} -gt 0 ]] || problem "$layout: draws no folders"
for r in "${rooms[@]}"; do
  [[ -d $r ]] || problem "$layout: names the folder $r, which is not in the tree"
done
paths=0
mapfile -t named < <(outside_fences "$layout" | grep -o '`[^`]*`' | tr -d '`' | sort -u || true)
for p in "${named[@]}"; do
  for r in "${rooms[@]}"; do
    [[ $p == "$r" ]] && break  # the folder itself: checked above
    if [[ $p == "$r"* ]]; then
      paths=$((paths + 1))
      [[ -e $p ]] || problem "$layout: names $p, which is not in the tree"
      break
    fi
  done
done

echo "$checked commands, $links links, ${#rooms[@]} folders and $paths paths of the layout checked, $problems problems"
[[ $checked -gt 0 && $links -gt 0 && $problems -eq 0 ]]
