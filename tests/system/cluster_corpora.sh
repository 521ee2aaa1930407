#!/bin/sh
# The Dask job over corpora where it once went wrong: tests/cluster_corpora_test.py.
exec sh "$(dirname "$0")/cluster.sh" "$1" cluster_corpora_test.py
