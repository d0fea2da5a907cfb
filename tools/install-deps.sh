#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config ccache
  qt6-base-dev libgl-dev qt6-webengine-dev qt6-pdf-dev
  zlib1g-dev libzip-dev libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev
  libpolyclipping-dev nettle-dev libfontconfig-dev libfreetype-dev
  libcups2-dev qt6-translations-l10n
  libhunspell-dev hunspell-de-de hunspell-en-us
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  cups-daemon cups-client cups-ipp-utils poppler-utils openssl
  fonts-liberation2 fonts-dejavu-core
  fonts-urw-base35 fonts-dejavu-extra
  xvfb xauth openbox x11-utils
  universal-ctags
  qemu-user
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installiere fehlende Pakete: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
