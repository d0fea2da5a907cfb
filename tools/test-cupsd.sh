#!/usr/bin/env bash
# Runs a private CUPS scheduler for the printing tests, all of it in one folder: configuration, socket, spool and
# logs. Its one queue "FWK-Test" (the PPD given) takes PDF and writes every job unchanged into
# <folder>/FWK-Test.pdf. Works as root (the filter then runs as lp) and as a normal user.
# The folder itself lies under /tmp and <folder> (in the build) is a link to it: as root the filter runs as lp,
# which cannot enter a checkout below a home folder of mode 700 or 750; stopping removes both.
#   tools/test-cupsd.sh start <folder> <ppd>    starts it and waits until the queue takes jobs
#   tools/test-cupsd.sh stop <folder>           stops it
set -euo pipefail

usage() { echo "Aufruf: $0 start <Ordner> <PPD-Datei> | stop <Ordner>" >&2; exit 2; }
fail() { echo "test-cupsd: $*" >&2; exit 1; }

[ $# -ge 2 ] || usage
command=$1
link=$2
[ -n "$link" ] && [ "$link" != "/" ] || usage
dir=""

# Stops the scheduler this script started: a number from its pid files that is still a cupsd with our configuration.
stop_server() {
  local file pid
  for file in "$dir/cupsd.pid" "$dir/state/cupsd.pid"; do
    [ -f "$file" ] || continue
    pid=$(cat "$file")
    rm -f "$file"
    [ -n "$pid" ] || continue
    [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" = "cupsd -f -c $dir/cupsd.conf -s $dir/cups-files.conf " ] || continue
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}

# Stops the scheduler behind the link and removes its folder and the link. A folder of an earlier version of this
# script (the build's own, not a link) is stopped and emptied of what the script made there.
remove_server() {
  if [ -L "$link" ]; then
    dir=$(readlink "$link")
    case $(basename "$dir") in
    fwk-cups.*)
      if [ -d "$dir" ]; then
        stop_server
        rm -rf "$dir"
      fi
      ;;
    esac
    rm -f "$link"
  elif [ -d "$link" ]; then
    dir=$(cd "$link" && pwd)
    stop_server
    rm -rf "$dir/spool" "$dir/state" "$dir/cache" "$dir/log" "$dir/bin" "$dir/ppd" "$dir/cupsd.conf" \
      "$dir/cups-files.conf" "$dir/printers.conf" "$dir/printers.conf.O" "$dir/classes.conf" \
      "$dir/subscriptions.conf" "$dir/FWK-Test.pdf" "$dir/cups.sock"
    rmdir "$dir" 2>/dev/null || true
  fi
}

case $command in
stop)
  remove_server
  exit 0
  ;;
start)
  [ $# -eq 3 ] || usage
  ppd=$3
  ;;
*)
  usage
  ;;
esac

for tool in cupsd lpadmin lpstat; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin
  command -v "$tool" >/dev/null || fail "$tool fehlt (Pakete cups-daemon und cups-client, tools/install-deps.sh)"
done
[ -r "$ppd" ] || fail "PPD-Datei $ppd fehlt"
cups_exec=""
for candidate in /usr/lib/cups/daemon/cups-exec /usr/libexec/cups/daemon/cups-exec; do
  [ -x "$candidate" ] && cups_exec=$candidate && break
done
[ -n "$cups_exec" ] || fail "cups-exec nicht gefunden (Paket cups-daemon)"

remove_server
mkdir -p "$(dirname "$link")"
link=$(cd "$(dirname "$link")" && pwd)/$(basename "$link")
# The tests reach the socket through the link.
[ $((${#link} + 10)) -lt 100 ] || fail "Pfad des Sockets zu lang ($((${#link} + 10)) Zeichen): $link/cups.sock"
dir=$(mktemp -d /tmp/fwk-cups.XXXXXX) || fail "kein Ordner unter /tmp anzulegen"
chmod 755 "$dir"
ln -s "$dir" "$link" || { rm -rf "$dir"; fail "Verweis $link nicht anzulegen"; }
socket=$dir/cups.sock

mkdir -p "$dir/spool/temp" "$dir/state" "$dir/cache" "$dir/log" "$dir/bin/filter" "$dir/bin/daemon" "$dir/ppd"
ln -s "$cups_exec" "$dir/bin/daemon/cups-exec"
# The queue's filter: the document as it came (cupsd writes nothing without a filter).
cat > "$dir/bin/filter/fwk-passthrough" <<'FILTER'
#!/bin/sh
exec cat "${6:--}"
FILTER
chmod 755 "$dir/bin/filter/fwk-passthrough"

cat > "$dir/cupsd.conf" <<CONF
Listen $socket
Browsing Off
BrowseLocalProtocols none
WebInterface No
LogLevel info
MaxLogSize 0
PreserveJobHistory Yes
PreserveJobFiles No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

{
  echo "FileDevice Yes"
  echo "ServerRoot $dir"
  echo "StateDir $dir/state"
  echo "CacheDir $dir/cache"
  echo "DataDir /usr/share/cups"
  echo "ServerBin $dir/bin"
  echo "RequestRoot $dir/spool"
  echo "TempDir $dir/spool/temp"
  echo "AccessLog $dir/log/access_log"
  echo "ErrorLog $dir/log/error_log"
  echo "PageLog $dir/log/page_log"
  if [ "$(id -u)" -eq 0 ]; then
    echo "SystemGroup root"
  else
    echo "User $(id -un)"
    echo "Group $(id -gn)"
    echo "SystemGroup $(id -gn)"
  fi
} > "$dir/cups-files.conf"

if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null; then
  # As root the filter runs as lp, which must reach the folder.
  runuser -u lp -- test -x "$dir/bin/filter/fwk-passthrough" ||
    fail "Benutzer lp erreicht $dir nicht (ein Elternordner ist für andere gesperrt)"
fi

cupsd -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/check" 2>&1 ||
  fail "Konfiguration ungültig: $(cat "$dir/log/check")"
# Its own session and no inherited output, so that the test runner does not wait for it.
setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"

started=""
for _ in $(seq 100); do
  if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    fail "cupsd hat sich beendet: $(tail -5 "$dir/log/error_log" 2>/dev/null; cat "$dir/log/cupsd.out")"
  fi
  if [ -S "$socket" ] && timeout 5 lpstat -h "$socket" -r 2>/dev/null | grep -q "is running"; then
    started=yes
    break
  fi
  sleep 0.1
done
[ -n "$started" ] || { stop_server; fail "cupsd antwortet nicht auf $socket"; }

timeout 20 lpadmin -h "$socket" -p FWK-Test -E -v "file://$dir/FWK-Test.pdf" -P "$ppd" 2>"$dir/log/lpadmin" ||
  { stop_server; fail "Warteschlange FWK-Test nicht angelegt: $(cat "$dir/log/lpadmin")"; }
timeout 20 lpadmin -h "$socket" -d FWK-Test ||
  { stop_server; fail "FWK-Test nicht als Standard gesetzt"; }
timeout 10 lpstat -h "$socket" -a FWK-Test | grep -q "accepting" ||
  { stop_server; fail "FWK-Test nimmt keine Aufträge an"; }
echo "test-cupsd: FWK-Test bereit an $socket"
