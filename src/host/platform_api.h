/* Visibility of the host platform library's interface; declared with the
 * installed headers. */
#ifndef ORVU_HOST_PLATFORM_API_H
#define ORVU_HOST_PLATFORM_API_H

#include "orvu/platform_api.h"

#endif
