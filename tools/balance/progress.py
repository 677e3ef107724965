"""A progress bar with the time left, rewritten in place on stderr."""

import sys
import time


def format_seconds(seconds: float) -> str:
    seconds = max(0, int(round(seconds)))
    hours, rest = divmod(seconds, 3600)
    minutes, secs = divmod(rest, 60)
    return f"{hours}:{minutes:02d}:{secs:02d}" if hours else f"{minutes}:{secs:02d}"


def line(done: int, total: int, elapsed: float, width: int = 30, label: str = "matches",
         workers: int | None = None) -> str:
    """'[#######.......] 120/300 matches  2:01 elapsed  3:02 left', then the rate and the workers
    when a cluster plays them; no estimate before the first."""
    share = done / total if total else 1.0
    filled = int(width * min(1.0, share))
    left = format_seconds(elapsed / done * (total - done)) if done else "?"
    text = (f"[{'#' * filled}{'.' * (width - filled)}] {done}/{total} {label}  "
            f"{format_seconds(elapsed)} elapsed  {left} left")
    if workers is not None:
        text += f"  {done / elapsed if elapsed > 0 else 0:.2f}/s  {workers} worker{'s' if workers != 1 else ''}"
    return text


class ProgressBar:
    def __init__(self, total: int, label: str):
        self.total = total
        self.label = label
        self.start = time.monotonic()
        self.terminal = sys.stderr.isatty()
        self.last = None
        self.tenths = 0

    def show(self, done: int, workers: int | None = None):
        text = line(done, self.total, time.monotonic() - self.start, label=self.label, workers=workers)
        if text == self.last:
            return
        self.last = text
        if self.terminal:
            sys.stderr.write("\r" + text)
            sys.stderr.flush()
        elif self.total and done * 10 // self.total > self.tenths:
            # Logs and CI get a line at every tenth instead of a line rewritten in place.
            self.tenths = done * 10 // self.total
            sys.stderr.write(text + "\n")
            sys.stderr.flush()

    def done(self, done: int, workers: int | None = None):
        text = line(done, self.total, time.monotonic() - self.start, label=self.label, workers=workers)
        if not self.terminal and done * 10 // max(1, self.total) <= self.tenths:
            return  # the line of the last tenth already said it
        sys.stderr.write(("\r" if self.terminal else "") + text + "\n")
        sys.stderr.flush()
