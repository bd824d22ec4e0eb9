#!/usr/bin/env python3
"""Makes the page's served folder from emscripten's output.

usage: package.py RAW_FOLDER OUT_FOLDER --icons ICON_FOLDER

The script, code and data get names with a hash of their content (index.<hash>.wasm ...), so a
server may keep them forever (served immutable) and a new build is never mixed with an old one.
index.html (always revalidated) names them, links the manifest, icons and favicon, and registers
sw.js, the service worker that keeps every file of this version for playing offline.
"""
import argparse
import hashlib
import json
import os
import re
import sys

THEME = "#2d7a3e"
BACKGROUND = "#000000"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed(name, data):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest(data), ext)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("raw")
    parser.add_argument("out")
    parser.add_argument("--icons", required=True)
    args = parser.parse_args()

    def read(name):
        with open(os.path.join(args.raw, name), "rb") as f:
            return f.read()

    # Files named by what holds them: the data and code first, then the script that names them.
    names = {}
    files = {}
    for name in ("index.wasm", "index.data"):
        data = read(name)
        names[name] = hashed(name, data)
        files[names[name]] = data
    script = read("index.js").decode("utf-8")
    for old, new in names.items():
        script = script.replace(old, new)
    script_bytes = script.encode("utf-8")
    names["index.js"] = hashed("index.js", script_bytes)
    files[names["index.js"]] = script_bytes

    icons = {}
    for icon in sorted(os.listdir(args.icons)):
        if not icon.endswith(".png"):
            continue
        with open(os.path.join(args.icons, icon), "rb") as f:
            data = f.read()
        icons[icon] = hashed(icon, data)
        files[icons[icon]] = data
    for needed in ("icon-32.png", "icon-180.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png"):
        if needed not in icons:
            sys.exit("package.py: the icon %s is missing from %s" % (needed, args.icons))

    manifest = {
        "name": "Tarnwick",
        "short_name": "Tarnwick",
        "description": "Link two equal fruit tiles with a path of at most three straight lines.",
        "start_url": "./index.html",
        "scope": "./",
        "id": "./index.html",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": [
            {"src": icons["icon-192.png"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": icons["icon-512.png"], "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": icons["icon-maskable-512.png"], "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    manifest_bytes = (json.dumps(manifest, indent=2, ensure_ascii=False) + "\n").encode("utf-8")

    page = read("index.html").decode("utf-8")
    for old, new in names.items():
        page = re.sub(r'(["\'])%s\1' % re.escape(old), lambda m: m.group(1) + new + m.group(1), page)
    head = "\n".join([
        '<link rel="manifest" href="manifest.webmanifest">',
        '<link rel="icon" type="image/png" sizes="32x32" href="%s">' % icons["icon-32.png"],
        '<link rel="apple-touch-icon" sizes="180x180" href="%s">' % icons["icon-180.png"],
        '<link rel="preload" href="%s" as="fetch" crossorigin>' % names["index.wasm"],
        "<script>var tarnwickSizes = { code: %d, data: %d };</script>" % (
            len(files[names["index.wasm"]]), len(files[names["index.data"]])),
    ])
    page = page.replace("<!--TW_HEAD-->", head)
    # Registered once the page's files are in: the worker's copies then come from the browser's
    # cache (the files are immutable), not a second download over the network.
    register = ("<script>\n  // Plays offline after the first visit: the service worker keeps this version's files.\n"
                "  window.tarnwickRegisterWorker = function() {\n"
                "    if (\"serviceWorker\" in navigator && location.protocol !== \"file:\")\n"
                "      navigator.serviceWorker.register(\"sw.js\").catch(function(e) {"
                " console.warn(\"tarnwick: no offline copy: \" + e); });\n  };\n</script>")
    page = page.replace("<!--TW_SCRIPTS-->", register)
    page_bytes = page.encode("utf-8")

    version = digest(page_bytes + manifest_bytes + b"".join(files[k] for k in sorted(files)))
    cached = ["./", "index.html", "manifest.webmanifest"] + sorted(files)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("__VERSION__", version).replace("__FILES__", json.dumps(cached))

    # A fresh folder: the files of older builds go.
    os.makedirs(args.out, exist_ok=True)
    ours = re.compile(r"^(index\.|icon-|sw\.js$|manifest\.webmanifest$|files\.json$)")
    for old in os.listdir(args.out):
        path = os.path.join(args.out, old)
        if ours.match(old) and os.path.isfile(path):
            os.remove(path)
    out = dict(files)
    out["index.html"] = page_bytes
    out["manifest.webmanifest"] = manifest_bytes
    out["sw.js"] = worker.encode("utf-8")
    out["files.json"] = (json.dumps({"version": version, "names": names, "icons": icons}, indent=2) + "\n").encode()
    for name, data in out.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
