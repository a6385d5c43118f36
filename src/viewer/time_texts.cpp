#include "viewer/time_texts.h"

#include "host/host_core.h"

void SetDateText(UiPart* part, const UtcDateTime* time, HostError** error) {
    if (time == nullptr) {
        UiSetText(part, u"", error);
        return;
    }
    char16_t* text = WideFormat(u"%d-%d-%d", error, time->year, time->month, time->day);
    UiSetText(part, text, error);
    HostFree(text);
}

void SetTimeText(UiPart* part, const UtcDateTime* time, HostError** error) {
    if (time == nullptr) {
        UiSetText(part, u"", error);
        return;
    }
    char16_t* text = WideFormat(u"%d:%d:%lf", error, time->hour, time->minute, time->seconds);
    UiSetText(part, text, error);
    HostFree(text);
}
