// Placeholder: filled by the owner of these exports.
#include "orvu/orvu.h"
