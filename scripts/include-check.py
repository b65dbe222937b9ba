#!/usr/bin/env python3
"""Checks that every quoted #include says which library its header comes from: it names the header by its path
from the repository root ("packvfs/vfs/entry_index.h") or, for a library with a public include folder, by its
path there, even from beside it.
Headers of the third-party libraries we build against (libjpeg) are found through their own include paths.
Exit code 0 only when every include follows the rule."""
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
skipped_dirs = {".git", "build"}
third_party = {"jpeglib.h", "jconfig.h", "jconfigint.h", "jerror.h", "jmorecfg.h", "jpegint.h"}
include = re.compile(r'\s*#\s*include\s+"([^"]+)"')

# Packages npm installs for the designer's browser tests are not ours.
installed_packages = "node_modules"
public_roots = [os.path.join(folder, "include") for folder, subfolders, _ in os.walk(root)
                if "include" in subfolders and not os.path.relpath(folder, root).startswith(("build", ".git"))
                and installed_packages not in folder.split(os.sep)]

breaks = []
for folder, subfolders, files in os.walk(root):
    subfolders[:] = [name for name in subfolders
                     if not (folder == root and name in skipped_dirs) and name != installed_packages]
    for name in files:
        if not name.endswith((".cpp", ".h", ".c")):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                found = include.match(line)
                if not found:
                    continue
                header = found.group(1)
                if header in third_party:
                    continue
                from_root = "/" in header and any(os.path.isfile(os.path.join(base, header))
                                                  for base in [root] + public_roots)
                if not from_root:
                    breaks.append(f"{os.path.relpath(path, root)}:{number}: \"{header}\" is not a path from the "
                                  "repository root or a public include folder")

for line in breaks:
    print(line)
if breaks:
    print(f"include-check: {len(breaks)} includes do not say where their header is")
    sys.exit(1)
print("include-check: every include names its header's place")
