#pragma once
// Print files handed to CUPS through libcups.
#include "platform/Platform.h"

// Sends Request's file to its queue as one job; the answer says whether the
// scheduler took it and, when not, why in its own words.
SpoolResult CupsSubmit(const SpoolRequest& request);
