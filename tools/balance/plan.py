"""Cuts a balance run into chunks: runs of consecutive levels that one game process plays on a fresh
data folder, spread over a range of levels so that every arena and tier gets its share at any size."""

import re
from dataclasses import dataclass

# Seeds of neighbouring chunks lie far apart, so their autopilots and bots never share a stream.
SEED_STRIDE = 1000003


@dataclass(frozen=True)
class Chunk:
    index: int
    start_level: int
    matches: int
    seed: int


def parse_levels(text: str) -> tuple[int, int]:
    """'1-40' -> (1, 40); a single level 'N' is the range N-N."""
    found = re.fullmatch(r"\s*(\d+)\s*(?:-\s*(\d+)\s*)?", text)
    if not found:
        raise ValueError(f"--levels takes FIRST-LAST, e.g. 1-40, not {text!r}")
    first = int(found.group(1))
    last = int(found.group(2) or first)
    if first < 1 or last < first:
        raise ValueError(f"--levels {text}: levels start at 1 and the last is not below the first")
    return first, last


def career(matches: int, first_level: int, chunk_matches: int, seed: int) -> list[Chunk]:
    """Chunks that each start a fresh player at the first level and climb on past the range's end:
    the economy of long sessions (when the shop runs dry), not the arenas' share."""
    count = -(-matches // chunk_matches)
    sizes = [matches // count + (1 if i < matches % count else 0) for i in range(count)]
    return [Chunk(i, first_level, size, seed + SEED_STRIDE * i) for i, size in enumerate(sizes)]


def plan(matches: int, levels: tuple[int, int], chunk_matches: int, seed: int) -> list[Chunk]:
    """Chunks of about `chunk_matches` consecutive levels whose starts are spread evenly over the
    range, so a short run samples every arena and tier; a chunk that would run past the last level
    goes on from the first as a chunk of its own (a chunk is one process's climb)."""
    first, last = levels
    span = last - first + 1
    count = -(-matches // chunk_matches)
    sizes = [matches // count + (1 if i < matches % count else 0) for i in range(count)]
    chunks = []
    for i, size in enumerate(sizes):
        offset = i * span // count
        while size > 0:
            part = min(size, span - offset)
            chunks.append(Chunk(len(chunks), first + offset, part, seed + SEED_STRIDE * len(chunks)))
            size -= part
            offset = 0
    return chunks
