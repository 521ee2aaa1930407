/*
 * Counts the processors set in the process's affinity mask, or one where no mask is had;
 * prepareThreads() does nothing.
 */
#include <windows.h>

#include "processors.h"

unsigned availableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
        unsigned count = 0;
        // Each pass clears the lowest set bit: 1011, 1010, 1000, 0 counts 3.
        for (; process != 0; process &= process - 1) {
            ++count;
        }
        return count;
    }
    return 1;
}

void prepareThreads() {}  // one process heap already
