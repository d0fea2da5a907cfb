#!/usr/bin/env bash
# Checks every quoted #include of the libraries, their tests and the benchmarks against the library order.
# Prints each include that reaches up or sideways and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The library order, lowest first, from the file CMake builds by: one level a line (libraries on one line sit
# side by side and may not include each other); "name: a b" is a library beside the order that may include a and b.
levels=()
declare -A side=()
while read -r line; do
  line=${line%%#*}
  [[ -z "${line// /}" ]] && continue
  if [[ "$line" == *:* ]]; then
    side[${line%%:*}]=${line#*:}
  else
    levels+=("$line")
  fi
done <cmake/library-order.txt

# Pairs "from to" that are allowed, one a line, for awk.
allowed=()
below=""
for level in "${levels[@]}"; do
  for lib in $level; do
    for dep in $below; do allowed+=("$lib $dep"); done
  done
  below="$below $level"
done
for lib in "${!side[@]}"; do
  for dep in ${side[$lib]}; do allowed+=("$lib $dep"); done
done
libs="$below ${!side[*]}"

folders=()
for lib in $libs; do [ -d "$lib" ] && folders+=("$lib"); done
[ -d tests ] && folders+=(tests)
[ -d bench ] && folders+=(bench)

# Every file below the checked folders, so that relative includes can be resolved without a process each.
files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) | sort)

grep -rnH --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
     -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" 2>/dev/null |
awk -v libs="$libs" -v allowedList="$(printf '%s\n' "${allowed[@]}")" -v fileList="$files" '
  function normalize(path,    n, parts, out, i, m) {
    n = split(path, parts, "/")
    m = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (m > 0) m--; continue }
      out[++m] = parts[i]
    }
    path = ""
    for (i = 1; i <= m; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
  }
  # The unit a path belongs to: a library, tests/<folder> or bench.
  function unit(path,    parts) {
    split(path, parts, "/")
    if (parts[1] == "tests") return "tests/" parts[2]
    return parts[1]
  }
  function permitted(from, to,    base) {
    if (from == to) return 1
    if (from ~ /^tests\//) {
      if (to == "tests/common") return 1
      if (to in isLib) {
        if (from == "tests/fuzz" || from == "tests/common") return 1
        base = substr(from, 7)
        return base == to || ((base SUBSEP to) in allow)
      }
      # The test helpers of a library serve the tests of the libraries above it.
      if (to ~ /^tests\//) return ((substr(from, 7) SUBSEP substr(to, 7)) in allow)
      return 0
    }
    # Benchmarks build their scenes with the shared test fixtures.
    if (from == "bench") return (to in isLib) || to == "tests/common"
    return (from SUBSEP to) in allow
  }
  BEGIN {
    n = split(libs, list, " ")
    for (i = 1; i <= n; i++) isLib[list[i]] = 1
    n = split(allowedList, pairs, "\n")
    for (i = 1; i <= n; i++) { split(pairs[i], p, " "); allow[p[1], p[2]] = 1 }
    n = split(fileList, fl, "\n")
    for (i = 1; i <= n; i++) exists[fl[i]] = 1
    bad = 0
  }
  {
    # file:line:text
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    inc = text; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    dir = file; sub(/\/[^\/]*$/, "", dir)

    first = inc; sub(/\/.*/, "", first)
    if (index(inc, "/") && (first in isLib || first == "tests" || first == "bench")) {
      target = normalize(inc)
      # Through the tests folder on the include path, "helpviewer/x.h" may be a test header.
      if (!(target in exists) && (("tests/" target) in exists)) target = "tests/" target
    } else if ((normalize(dir "/" inc)) in exists) {
      target = normalize(dir "/" inc)
    } else if (file ~ /^tests\// && (("tests/" inc) in exists)) {
      target = "tests/" inc
    } else if (index(inc, "/") == 0) {
      next  # generated next to the object (moc output and the like)
    } else {
      printf "%s:%s: #include \"%s\": no such file in the tree\n", file, line, inc
      bad = 1
      next
    }
    from = unit(file)
    to = unit(target)
    if (!permitted(from, to)) {
      printf "%s:%s: #include \"%s\": %s may not include %s\n", file, line, inc, from, to
      bad = 1
    }
  }
  END { exit bad }
'
