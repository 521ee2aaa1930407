#!/bin/sh
# The Dask job (cluster/count_corpus.py) on a LocalCluster: tests/cluster_test.py,
# or the test named second (tests/system/cluster_files.sh, cluster_corpora.sh).
set -u
for python in python3 /usr/bin/python3; do
    if "$python" -c "import distributed" 2>/dev/null; then
        exec "$python" "$(dirname "$0")/../${2:-cluster_test.py}" "$1"
    fi
done
echo "skipped: no Python with Dask distributed (Debian's python3-distributed)"
exit 77
