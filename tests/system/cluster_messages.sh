#!/bin/sh
# The Dask job's messages in the user's language: tests/cluster_messages_test.py.
exec sh "$(dirname "$0")/cluster.sh" "$1" cluster_messages_test.py
