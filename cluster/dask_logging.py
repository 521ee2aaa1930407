"""Dask's and distributed's own logging, kept off standard error: the job
names each failure itself in one line, and the warnings and tracebacks Dask
logs beside it (a worker restarted, a task that failed, a scheduler
reconnected to) tell the user nothing more. --verbose keeps them."""
import logging
import os

# Above CRITICAL: nothing these loggers write gets through.
QUIET = logging.CRITICAL + 1
# The loggers that distributed configures, and asyncio's, which its event
# loops use; asyncio has no handler, so Python's last resort would print it.
LOGGERS = ("distributed", "distributed.client", "tornado", "tornado.application", "bokeh",
           "asyncio")
# Read by distributed as it is imported, here and in each worker process a
# LocalCluster of the job spawns (and spawns again after a worker dies).
ENVIRONMENT = "DASK_DISTRIBUTED__LOGGING"


def keep_dask_quiet():
    """Before distributed is imported, and before any cluster starts."""
    os.environ[ENVIRONMENT] = repr({name: QUIET for name in LOGGERS})
    # Where distributed was imported already, its loggers as they stand.
    for name in LOGGERS:
        logging.getLogger(name).setLevel(QUIET)
