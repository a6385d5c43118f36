// Placeholder until the entry points land.
#include "orvu/orvu.h"
