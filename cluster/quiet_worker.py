"""Run by each worker of the job's local cluster as it starts, and again
after a restart: it ignores SIGINT. The workers are in the terminal's
process group, so Ctrl-C reached each of them too, and each printed its
traceback; the job alone hears it, and closes the cluster."""
import signal


def dask_setup(_worker):
    signal.signal(signal.SIGINT, signal.SIG_IGN)
