// The processors that this process may run on.
#pragma once

unsigned availableProcessors();
