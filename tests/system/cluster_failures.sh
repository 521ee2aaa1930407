#!/bin/sh
# The Dask job when the cluster fails it: tests/cluster_failures_test.py.
exec sh "$(dirname "$0")/cluster.sh" "$1" cluster_failures_test.py
