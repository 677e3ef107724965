"""Runs the chunks of a balance run on Dask's distributed scheduler: a local cluster of worker
processes on the cores this process may use, or an existing cluster at --scheduler."""

import logging
from pathlib import Path

import dask
from distributed import Client, LocalCluster, wait

import chunk_task

HERE = Path(__file__).resolve().parent
# A task whose worker dies is given to another worker; a chunk that takes down this many in a row
# is itself at fault and fails the run.
ALLOWED_WORKER_LOSSES = 3
# A chunk that raises (every restart of its game stopped early) is tried again this often.
TASK_RETRIES = 1


def connect(scheduler: str | None, workers: int) -> tuple[Client, LocalCluster | None]:
    dask.config.set({"distributed.scheduler.allowed-failures": ALLOWED_WORKER_LOSSES,
                     "distributed.worker.daemon": False})
    if scheduler:
        client = Client(scheduler, timeout=30)
        # Workers of another machine import the task from these files, not from their own checkout.
        for name in ("variants.py", "chunk_task.py"):
            client.upload_file(str(HERE / name))
        return client, None
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=":0",
                           silence_logs=logging.ERROR, scheduler_port=0)
    return Client(cluster), cluster


def worker_count(client: Client) -> int:
    try:
        return len(client.scheduler_info()["workers"])
    except Exception:  # the scheduler is busy or gone: the bar shows what it last knew
        return 0


def run(client: Client, tasks: list[dict], on_result, on_progress=None, poll_seconds: float = 0.5):
    """Submits every chunk; `on_result(task, result)` runs on this thread as each one finishes, in
    the order they finish; `on_progress()` at least every `poll_seconds`. A chunk that failed for
    good raises its error here, after the chunks finished before it were handed over."""
    futures = {}
    for task in tasks:
        key = f"chunk-{task['run']}-{task['variant']}-{task['chunk']}"
        futures[client.submit(chunk_task.play_chunk, task, key=key, pure=False, retries=TASK_RETRIES)] = task
    pending = set(futures)
    try:
        while pending:
            try:
                done, pending = wait(pending, timeout=poll_seconds, return_when="FIRST_COMPLETED")
            except TimeoutError:
                done = set()
            for future in done:
                on_result(futures[future], future.result())
            if on_progress:
                on_progress()
    finally:
        for future in pending:
            future.cancel()
