#!/usr/bin/env bash
# Starts Trevix (through run.sh) on a local test store: the store page of the store window's
# tests on http://127.0.0.1:18790 and its packages (a Node.js test plug-in and an icon pack)
# on https://127.0.0.1:18791 with a certificate made for this run. Trevix runs with a private
# HOME below the folder given (default: a new temporary one), so the user's own settings,
# plug-ins and scenes stay untouched. Open the store with the tool bar's Store button.
set -euo pipefail

PROJECT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FIXTURES="$PROJECT_ROOT/tests/trevix/storewindow/fixtures"
WORK="${1:-$(mktemp -d /tmp/trevix-test-store.XXXXXX)}"
mkdir -p "$WORK/pkg/packages" "$WORK/home"

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/key.pem" -out "$WORK/cert.pem" -days 1 \
  -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null
cp "$FIXTURES/store.html" "$WORK/pkg/"

python3 - "$FIXTURES" "$WORK" <<'PY'
import json, os, sys, urllib.parse, zipfile
fixtures, work = sys.argv[1], sys.argv[2]
items = []
for archive, top, kind, title in [("plugin.zip", "com.trevix.storetest.doVideva", "plugins", "Store Test"),
                                  ("icons.zip", "com.trevix.storetest.diRuduPack", "icons", "Store Test Icons")]:
    with zipfile.ZipFile(os.path.join(work, "pkg", "packages", archive), "w") as z:
        for root, _, files in os.walk(os.path.join(fixtures, top)):
            for name in files:
                path = os.path.join(root, name)
                z.write(path, os.path.relpath(path, fixtures))
    items.append({"kind": kind, "title": title, "fileName": archive, "installedName": top,
                  "url": "https://127.0.0.1:18791/packages/" + archive})
page = "http://127.0.0.1:18790/store.html?" + urllib.parse.urlencode({"items": json.dumps(items)})
config = os.path.join(work, "home", ".local", "share", "Quenby", "Trevix", "config")
os.makedirs(config, exist_ok=True)
with open(os.path.join(config, "TrevixConfig.plist"), "a") as settings:
    settings.write('[Store]\nPageUrl="%s"\n' % page)
PY

python3 -m http.server 18790 --bind 127.0.0.1 --directory "$WORK/pkg" >"$WORK/page.log" 2>&1 &
PAGE_PID=$!
python3 - "$WORK" >"$WORK/packages.log" 2>&1 <<'PY' &
import functools, http.server, ssl, sys
work = sys.argv[1]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=work + "/pkg")
server = http.server.ThreadingHTTPServer(("127.0.0.1", 18791), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(work + "/cert.pem", work + "/key.pem")
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
PY
PACKAGES_PID=$!
trap 'kill $PAGE_PID $PACKAGES_PID 2>/dev/null || true' EXIT

echo "Test store: $WORK (Trevix's data in $WORK/home)"
HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config" \
  SSL_CERT_FILE="$WORK/cert.pem" bash "$PROJECT_ROOT/scripts/run.sh"
