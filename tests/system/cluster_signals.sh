#!/bin/sh
# The Dask job stopped by a signal: tests/cluster_signals_test.py.
exec sh "$(dirname "$0")/cluster.sh" "$1" cluster_signals_test.py
