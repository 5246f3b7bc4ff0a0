#!/usr/bin/env bash
# Serves the page that scripts/build-web.sh left in build-web/site/ on
# http://127.0.0.1:8380/ (the loopback only), for trying it out.
set -euo pipefail
cd "$(dirname "$0")/.."
site="${1:-build-web/site}"
[ -f "$site/index.html" ] || { echo "no page in $site: run scripts/build-web.sh first" >&2; exit 1; }
echo "serving $site on http://127.0.0.1:8380/ (Ctrl+C stops)"
exec python3 -m http.server 8380 --bind 127.0.0.1 --directory "$site"
