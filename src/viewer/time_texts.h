// Date and time texts of a UtcDateTime, set into a part.
#ifndef ORVU_VIEWER_TIME_TEXTS_H
#define ORVU_VIEWER_TIME_TEXTS_H

#include "host/host_ui.h"
#include "orvu/records.h"

// "%d-%d-%d" of year, month, day; an absent time shows an empty text.
void SetDateText(UiPart* part, const UtcDateTime* time, HostError** error);
// "%d:%d:%lf" of hour, minute, seconds; an absent time shows an empty text.
void SetTimeText(UiPart* part, const UtcDateTime* time, HostError** error);

#endif
