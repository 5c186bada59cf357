#!/usr/bin/env python3
"""Checks every #include "..." of the project against the CMake targets.

A file may include a header of its own target's folder, or of a library its
target links (directly or through the libraries it links); anything else only
builds because the repository root is on every include path. Headers of
folders without a library (a test's shared fixtures) link nothing. On top of that
the layers hold: engine/ includes neither game/ nor server/, server/ does not
include game/, protocol/ includes neither game/ nor server/.

Usage: check_includes.py BUILD/module_links.txt SOURCE_ROOT
"""
import os
import re
import sys

FORBIDDEN = {"engine": ("game", "server"), "server": ("game",), "protocol": ("game", "server")}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_targets(links_file, root):
    targets = {}
    with open(links_file) as f:
        for line in f:
            name, kind, folder, sources, links = line.rstrip("\n").split("\t")
            folder = os.path.relpath(folder, root)
            files = [os.path.relpath(os.path.join(root, folder, s), root) for s in sources.split(";") if s]
            targets[name] = {"kind": kind, "folder": folder, "files": files, "links": links.split(";") if links else []}
    return targets


def folder_owners(targets):
    """The target each folder's headers belong to: its library, else its one executable."""
    owners = {}
    for name, t in sorted(targets.items()):
        folder = t["folder"]
        if folder not in owners or (t["kind"] == "STATIC_LIBRARY" and targets[owners[folder]]["kind"] != "STATIC_LIBRARY"):
            owners[folder] = name
    return owners


def linked(targets, name):
    seen, todo = set(), [name]
    while todo:
        for lib in targets[todo.pop()]["links"]:
            if lib in targets and lib not in seen:
                seen.add(lib)
                todo.append(lib)
    return seen


def main():
    links_file, root = sys.argv[1], os.path.abspath(sys.argv[2])
    targets = read_targets(links_file, root)
    owners = folder_owners(targets)
    problems = []
    for name, t in sorted(targets.items()):
        reach = linked(targets, name) | {name}
        files = set(t["files"])
        if owners.get(t["folder"]) == name:
            folder = os.path.join(root, t["folder"])
            files |= {os.path.join(t["folder"], f) for f in os.listdir(folder) if f.endswith(".h")}
        for file in sorted(files):
            layer = file.split(os.sep)[0]
            with open(os.path.join(root, file), errors="replace") as f:
                for number, text in enumerate(f, 1):
                    match = INCLUDE.match(text)
                    if not match or not os.path.exists(os.path.join(root, match.group(1))):
                        continue
                    header = match.group(1)
                    where = f"{file}:{number}: includes {header}"
                    if header.split("/")[0] in FORBIDDEN.get(layer, ()):
                        problems.append(f"{where}, but {layer}/ never includes {header.split('/')[0]}/")
                        continue
                    owner = owners.get(os.path.dirname(header))
                    # Headers of a test's own folder (shared fixtures) have no library to link.
                    if owner and targets[owner]["kind"] == "STATIC_LIBRARY" and owner not in reach:
                        problems.append(f"{where} but target {name} does not link {owner}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) without a link; add the library to the target's CMakeLists.txt")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
