#!/usr/bin/env bash
# Formats every tracked C++ file of the tree with clang-format 14 and the tree's .clang-format.
#   tools/format.sh           rewrites the files in place
#   tools/format.sh --check   changes nothing; lists the files that would change and exits 1 if there are any
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "Aufruf: $0 [--check]" >&2; exit 2 ;;
esac

# Another major version lays out some lines differently; the tree is formatted with 14.
clang_format=${CLANG_FORMAT:-}
if [ -z "$clang_format" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then clang_format=$candidate; break; fi
  done
fi
if [ -z "$clang_format" ]; then
  echo "clang-format nicht gefunden (Paket clang-format-14)." >&2
  exit 2
fi
if ! "$clang_format" --version | grep -q 'version 14\.'; then
  echo "$clang_format ist nicht Version 14: $("$clang_format" --version)" >&2
  exit 2
fi

# The tree holds no third-party or generated C++; generated sources live in the build folders, which are not tracked.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${#files[@]}" -eq 0 ]; then
  echo "Keine C++-Dateien gefunden." >&2
  exit 2
fi
jobs=$(nproc)

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" "$clang_format" -i --style=file
  exit 0
fi

# Each file is compared with what the tool makes of it; the names of those that differ are printed.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
export clang_format
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" sh -c '
  for file do
    "$clang_format" --style=file "$file" | cmp -s - "$file" || printf "%s\n" "$file"
  done' sh > "$list"
if [ -s "$list" ]; then
  sort "$list"
  echo "$(wc -l < "$list") Dateien sind nicht formatiert; tools/format.sh formatiert sie." >&2
  exit 1
fi
