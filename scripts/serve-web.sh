#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh left in build-web/site/ on
# http://127.0.0.1:PORT/ (the loopback only), for trying it out.
#
#   scripts/serve-web.sh [PORT] [SITE]     (default 8380 and build-web/site)
#
# A number is taken as the port, anything else as the page's folder, in
# either order.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8380
site=build-web/site
for argument in "$@"; do
  if [[ "$argument" =~ ^[0-9]+$ ]]; then
    port="$argument"
  else
    site="$argument"
  fi
done
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "no such port: $port (1 to 65535)" >&2
  exit 2
fi
[ -f "$site/index.html" ] || { echo "no page in $site: run scripts/build-web.sh first" >&2; exit 1; }
echo "serving $site on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
