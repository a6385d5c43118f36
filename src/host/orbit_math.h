/* OrbitMath as the plug-in uses it; the declarations are the installed
 * ones. */
#ifndef ORVU_ORBIT_MATH_H
#define ORVU_ORBIT_MATH_H

#include "orvu/orbit_math.h"

#endif
