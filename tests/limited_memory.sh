# Sourced by the tests that run the program under an address-space limit.
if [ "${LETTERFREQ_SANITIZED:-}" = 1 ]; then
    echo "skipped: an address-space limit cannot hold a sanitizer's shadow memory"
    exit 77
fi
