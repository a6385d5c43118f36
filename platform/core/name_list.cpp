// The host's counted list of owned texts.
#include <cstring>

#include "host/host_core.h"

namespace {

const char16_t kOperation[] = u"NameListAppend";

// A report already in the holder becomes the cause, so none is lost.
void Report(HostError** error, int32_t location, const char16_t* message) {
    if (error == nullptr) return;
    HostError* report = ErrorNew(kOperation, location, 2, *error, message);
    if (report != nullptr) *error = report;
}

NameList* NewList(HostError** error) {
    auto* list = static_cast<NameList*>(HostAlloc(1, sizeof(NameList)));
    if (list == nullptr) Report(error, 1, u"Out of memory creating a name list");
    return list;
}

// Doubles the array when full; false (list unchanged) when it cannot.
bool Reserve(NameList* list, HostError** error) {
    if (list->count < list->capacity) return true;
    if (list->capacity > INT32_MAX / 2) {
        Report(error, 2, u"Name list is full");
        return false;
    }
    int32_t capacity = list->capacity == 0 ? 4 : list->capacity * 2;
    auto* names = static_cast<char16_t**>(
        HostAlloc(static_cast<size_t>(capacity), sizeof(char16_t*)));
    if (names == nullptr) {
        Report(error, 3, u"Out of memory growing a name list");
        return false;
    }
    if (list->count > 0) {
        std::memcpy(names, list->names, static_cast<size_t>(list->count) * sizeof(char16_t*));
    }
    HostFree(list->names);
    list->names = names;
    list->capacity = capacity;
    return true;
}

}  // namespace

extern "C" NameList* NameListAppend(NameList* list, const char16_t* text, HostError** error) {
    if (text == nullptr) return list;
    bool created = list == nullptr;
    if (created) list = NewList(error);
    if (list == nullptr) return nullptr;
    char16_t* copy = WideDup(text);
    if (copy == nullptr) {
        Report(error, 4, u"Out of memory copying a name");
        if (created) HostFree(list);
        return created ? nullptr : list;
    }
    if (!Reserve(list, error)) {
        HostFree(copy);
        if (created) HostFree(list);
        return created ? nullptr : list;
    }
    list->names[list->count++] = copy;
    return list;
}

extern "C" void NameListFree(NameList* list, HostError** /*error*/) {
    if (list == nullptr) return;
    for (int32_t i = 0; i < list->count; ++i) HostFree(list->names[i]);
    HostFree(list->names);
    HostFree(list);
}
