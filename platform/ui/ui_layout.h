// The plain-text layout of a frame, shared by the print and terminal views.
#ifndef ORVU_PLATFORM_UI_LAYOUT_H
#define ORVU_PLATFORM_UI_LAYOUT_H

#include <string>
#include <vector>

#include "ui/ui_model.h"

// One entry per screen line, UTF-8, without line ends. Tables show every
// row below their row count.
std::vector<std::string> UiLayoutFrame(const UiPart& frame);

#endif
