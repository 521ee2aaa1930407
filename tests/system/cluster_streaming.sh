#!/bin/sh
# The Dask job holds no list of its corpus: tests/cluster_streaming_test.py.
exec sh "$(dirname "$0")/cluster.sh" "$1" cluster_streaming_test.py
