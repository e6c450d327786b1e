#!/usr/bin/env python3
"""Checks that the includes under src/ point one way, as docs/architecture.md describes."""
import re
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'^#include ([<"])(.+)[>"]', re.M)
SYSTEM = re.compile(r"Q[A-Zt]\w*(/.*)?|qt6keychain/.*|(sys|linux)/.*|(unistd|fcntl|dlfcn|pthread|spawn|iconv)\.h")
# The layers that everyone may include, and what each of them may include itself.
SHARED = {"base": {"base"}, "common": {"base", "common"}, "frameworkapi": {"base", "common", "frameworkapi"}}
KNOWS_THE_SYSTEM = {"base", "platform", "practice"}


def module_of(path):
    """The nearest folder with a CMakeLists.txt."""
    return next((folder for folder in path.parents if (SOURCE / folder / "CMakeLists.txt").exists()), None)


def complaint(source, bracket, name):
    layer, target = source.parts[0], Path(name)
    if bracket == "<":
        if SYSTEM.fullmatch(name) and layer not in KNOWS_THE_SYSTEM:
            return "Qt and the operating system stay in base/, platform/ and practice/"
        return None
    if not (SOURCE / target).is_file() or ".." in target.parts:
        return "name a header by its path below src/"
    target_layer = target.parts[0]
    if layer in SHARED:
        return None if target_layer in SHARED[layer] else f"{layer}/ may not include {target_layer}/"
    if target_layer in SHARED or module_of(source) == module_of(target):
        return None
    if target_layer in ("platform", "practice"):
        return None if layer in KNOWS_THE_SYSTEM else f"the product may not include {target_layer}/"
    return None if "api" in target.parts else "from another library include only its api/ folder"


def main():
    failed = False
    for path in sorted(SOURCE.rglob("*")):
        if path.suffix in (".h", ".cpp"):
            source = path.relative_to(SOURCE)
            for bracket, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if problem := complaint(source, bracket, name):
                    print(f"src/{source}: {name}: {problem}")
                    failed = True
    return failed


if __name__ == "__main__":
    sys.exit(main())
