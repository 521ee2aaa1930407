#!/bin/sh
# The files that the Dask job counts: tests/cluster_files_test.py.
exec sh "$(dirname "$0")/cluster.sh" "$1" cluster_files_test.py
