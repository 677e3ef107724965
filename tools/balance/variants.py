"""Content variants for sweeps: `FILE:/json/pointer=V1,V2,...` names a field of a content file and
the values to try; every combination of the sweeps is one variant, a copy of the content folder
with those values written in, checked by the game before any match is played."""

import hashlib
import itertools
import json
import shutil
import subprocess
from dataclasses import dataclass, field
from pathlib import Path


class VariantError(Exception):
    """A sweep that cannot be applied or a variant the game's content check refuses."""


@dataclass(frozen=True)
class Sweep:
    file: str
    pointer: str
    values: tuple

    @property
    def name(self) -> str:
        return f"{self.file}:{self.pointer}"


@dataclass
class Variant:
    name: str  # a short folder-safe name: base, v1, v2, ...
    changes: list = field(default_factory=list)  # (file, pointer, value)

    @property
    def label(self) -> str:
        if not self.changes:
            return "content as shipped"
        return ", ".join(f"{file}:{pointer}={json.dumps(value)}" for file, pointer, value in self.changes)

    def fingerprint(self) -> str:
        return hashlib.sha256(json.dumps(self.changes, sort_keys=True).encode()).hexdigest()[:16]


def parse_value(text: str):
    """A JSON value when the text is one (numbers, true, [1, 2]); otherwise the text as a string."""
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        return text


def split_values(text: str) -> list[str]:
    """Commas part the values, except inside brackets, braces or quotes: 'x,[1, 2]' is two values."""
    values, depth, quoted, current = [], 0, False, ""
    for char in text:
        if char == '"':
            quoted = not quoted
        elif not quoted and char in "[{":
            depth += 1
        elif not quoted and char in "]}":
            depth -= 1
        elif char == "," and depth == 0 and not quoted:
            values.append(current)
            current = ""
            continue
        current += char
    return values + [current]


def parse_sweep(text: str) -> Sweep:
    """'arenas/Square.json:/objects/3/speed=4,6,8'."""
    target, sep, values = text.partition("=")
    file, colon, pointer = target.partition(":")
    if not sep or not colon or not file or not pointer.startswith("/") or not values:
        raise VariantError(f"--sweep {text!r}: expected FILE:/json/pointer=V1,V2,... "
                           "(e.g. arenas/Square.json:/objects/0/speed=4,6)")
    path = Path(file)
    if path.is_absolute() or ".." in path.parts:
        raise VariantError(f"--sweep {text!r}: the file must lie inside the content folder")
    return Sweep(file, pointer, tuple(parse_value(v.strip()) for v in split_values(values)))


def combinations(sweeps: list[Sweep]) -> list[Variant]:
    if not sweeps:
        return [Variant("base")]
    variants = []
    for n, values in enumerate(itertools.product(*(s.values for s in sweeps)), start=1):
        variants.append(Variant(f"v{n}", [(s.file, s.pointer, v) for s, v in zip(sweeps, values)]))
    return variants


def _tokens(pointer: str) -> list[str]:
    return [t.replace("~1", "/").replace("~0", "~") for t in pointer.split("/")[1:]]


def set_field(document, file: str, pointer: str, value):
    """Writes `value` at an existing JSON pointer; a path that names nothing is an error naming it."""
    parent = None
    node = document
    tokens = _tokens(pointer)
    for depth, token in enumerate(tokens):
        here = "/" + "/".join(tokens[:depth + 1])
        parent = node
        if isinstance(node, dict):
            if token not in node:
                raise VariantError(f"{file}: {here}: no such field (sweep {file}:{pointer})")
            node = node[token]
        elif isinstance(node, list):
            if not token.isdigit() or int(token) >= len(node):
                raise VariantError(f"{file}: {here}: no such element (sweep {file}:{pointer})")
            node = node[int(token)]
        else:
            raise VariantError(f"{file}: {here}: {type(node).__name__} has no fields (sweep {file}:{pointer})")
    if parent is None:
        raise VariantError(f"{file}: the sweep {pointer!r} names the whole file, not a field")
    if isinstance(parent, dict):
        parent[tokens[-1]] = value
    else:
        parent[int(tokens[-1])] = value


def apply(source: Path, destination: Path, changes: list):
    """A copy of the content folder at `source` with the changes written in, built beside
    `destination` and moved there whole, so a folder at `destination` is always complete."""
    if destination.exists():
        return
    building = destination.with_name(destination.name + ".building")
    if building.exists():
        shutil.rmtree(building)
    shutil.copytree(source, building)
    by_file = {}
    for file, pointer, value in changes:
        path = building / file
        if file not in by_file:
            try:
                by_file[file] = json.loads(path.read_text())
            except FileNotFoundError:
                shutil.rmtree(building)
                raise VariantError(f"{file}: no such file in {source} (sweep {file}:{pointer})") from None
            except json.JSONDecodeError as error:
                shutil.rmtree(building)
                raise VariantError(f"{file}: not JSON ({error})") from None
        try:
            set_field(by_file[file], file, pointer, value)
        except VariantError:
            shutil.rmtree(building)
            raise
    for file, document in by_file.items():
        (building / file).write_text(json.dumps(document, indent=4) + "\n")
    try:
        building.rename(destination)
    except OSError:
        # Another process built the same variant meanwhile; its copy is as good as ours.
        shutil.rmtree(building, ignore_errors=True)


def check(game: Path, content: Path, variant: Variant):
    """The game's own content check of a variant; its problems end the run before any match."""
    done = subprocess.run([str(game), "--check-content", "--content-dir", str(content)],
                          capture_output=True, text=True)
    if done.returncode != 0:
        lines = [l for l in (done.stdout + done.stderr).splitlines() if l.strip()]
        raise VariantError(f"variant {variant.name} ({variant.label}) fails the content check:\n  " +
                           "\n  ".join(lines[-12:]))
