#!/usr/bin/env python3
"""Fails when a quoted #include breaks the folder layering.

Each folder may include its own files and those of the folders in a lower layer, never a folder
of its own layer or a higher one. The engine's backends may include one another as long as no
two include each other. Tests, benchmarks and fuzz targets may include everything and are not
checked. Usage: check_layering.py [SOURCE_ROOT]
"""
import os
import re
import sys

# Lower layers first. A folder's layer is the first entry whose prefix matches its path.
LAYERS = [
    ["engine/base"],
    ["engine/platform"],
    ["engine/render", "engine/audio", "engine/net"],
    ["engine/scene"],
    ["engine/actions"],
    ["engine/ui"],
    ["engine/director"],
    ["engine/backend"],
    ["src/common"],
    ["src/data"],
    ["src/widgets", "src/host"],
    ["src/board"],
    ["src/menus"],
    ["src/play"],
    ["src/editor", "src/demo"],
    ["src/shell"],
    ["app", "tools", "web"],
]

# Folders that never include SDL, curl or mixer headers.
NO_SYSTEM_BACKENDS = ("engine/base", "engine/platform", "engine/render", "engine/audio",
                      "engine/net", "engine/scene", "engine/actions", "engine/ui",
                      "engine/director", "src", "app", "tools")
BACKEND_HEADER = re.compile(r'#\s*include\s*[<"](SDL|curl/|SDL2/)')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
CHECKED_ROOTS = ("engine", "src", "app", "tools", "web")
GAME_FOLDERS = ("common", "data", "widgets", "host", "board", "menus", "play", "editor", "demo",
                "shell")


def folder_of(path):
    """The layering unit of a path: engine/<sub>, engine/backend/<sub>, src/<sub> or a top folder."""
    parts = path.split("/")
    if parts[0] == "engine" and len(parts) > 2 and parts[1] == "backend":
        return "engine/backend/" + parts[2] if len(parts) > 3 else "engine/backend"
    if parts[0] in ("engine", "src") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def layer_of(folder):
    for rank, names in enumerate(LAYERS):
        for name in names:
            if folder == name or folder.startswith(name + "/"):
                return rank
    return None


def resolve(include):
    """The repository path an include names: engine paths are rooted, game paths are src-relative."""
    first = include.split("/")[0]
    if first in ("engine", "app", "tools", "web"):
        return include
    if first in GAME_FOLDERS:
        return "src/" + include
    return None


def check(root):
    faults = []
    backend_edges = set()
    for top in CHECKED_ROOTS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                src = folder_of(rel)
                src_rank = layer_of(src)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                if rel.startswith(NO_SYSTEM_BACKENDS) and BACKEND_HEADER.search(text):
                    faults.append(f"{rel}: includes an SDL or curl header outside engine/backend")
                for inc in QUOTED.findall(text):
                    target = resolve(inc)
                    if target is None:
                        continue
                    dst = folder_of(target)
                    if dst == src:
                        continue
                    dst_rank = layer_of(dst)
                    if src_rank is None or dst_rank is None:
                        faults.append(f"{rel}: \"{inc}\": folder {src if src_rank is None else dst} "
                                      "has no layer")
                    elif src.startswith("engine/backend/") and dst.startswith("engine/backend"):
                        backend_edges.add((src, dst))
                    elif dst_rank >= src_rank:
                        faults.append(f"{rel}: \"{inc}\": {src} may not include {dst}")
    for a, b in sorted(backend_edges):
        if (b, a) in backend_edges and a < b:
            faults.append(f"{a} and {b} include each other")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} includes break the layering")
        return 1
    print("layering: every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
