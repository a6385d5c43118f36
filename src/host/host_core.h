/* HostCore as the plug-in uses it. The declarations are the installed
 * ones, so that the module and hosts share one copy. */
#ifndef ORVU_HOST_CORE_H
#define ORVU_HOST_CORE_H

#include "orvu/host_core.h"

#endif
