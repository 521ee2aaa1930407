// How the table is drawn on this console: for a chart, the width its bars
// may reach and their characters.
#pragma once

#include "formats.h"

TableStyle consoleTableStyle(bool chart);
