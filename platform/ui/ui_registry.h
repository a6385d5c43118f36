// Where live scripts, parts and the shown-frame order are kept.
#ifndef ORVU_PLATFORM_UI_REGISTRY_H
#define ORVU_PLATFORM_UI_REGISTRY_H

#include <memory>
#include <string>
#include <vector>

#include "ui/ui_model.h"

bool UiRegistryHasRoot();
void UiRegistrySetRoot(bool present);
UiRootRecord* UiRegistryRoot();

void UiRegistryAdopt(std::unique_ptr<UiScript> script);
bool UiRegistryIsLive(const UiPart* part);
bool UiRegistryIsLiveScript(const UiScript* script);
// Removes the frame (and its script once it holds no frame); false when
// the frame is not live.
bool UiRegistryDiscardFrame(UiPart* frame);
// Removes every frame the script still holds, and the script; false when
// the script is not live.
bool UiRegistryDiscardScript(UiScript* script);
// The live frame with this id, or null; ids are never reused.
UiPart* UiRegistryFrameById(uint64_t id);
void UiRegistryMarkShown(UiPart* frame);
const std::vector<UiPart*>& UiRegistryShownFrames();
int UiRegistryLiveFrameCount();
void UiRegistryClear();

// Leaves a report in the holder unless it already holds one, which is kept.
void UiReport(HostError** error, const char16_t* operation, int32_t location,
              const std::u16string& message);

std::u16string UiWideFromUtf8(const std::string& text);
std::string UiUtf8FromWide(const std::u16string& text);

#endif
