// The HostUi operations as the module calls them. Every operation is a
// firewall and checks its handle against the live set first, so a stale or
// null handle yields a report instead of a crash.
#include <cmath>

#include "host/host_ui.h"
#include "ui/script_file.h"
#include "ui/ui_build.h"
#include "ui/ui_registry.h"

namespace {

constexpr size_t kMaxValueText = 1u << 16;  // characters of one value text

std::u16string Copy(const char16_t* text) {
    std::u16string out;
    if (text == nullptr) return out;
    while (text[out.size()] != 0 && out.size() <= kMaxValueText) out.push_back(text[out.size()]);
    return out;
}

bool Usable(UiPart* part, HostError** error, const char16_t* operation) {
    if (UiRegistryIsLive(part)) return true;
    UiReport(error, operation, 1, part == nullptr ? u"no part given" : u"not a live part");
    return false;
}

bool UsableFrame(UiPart* frame, HostError** error, const char16_t* operation) {
    if (!Usable(frame, error, operation)) return false;
    if (frame->kind == TgsKind::Frame) return true;
    UiReport(error, operation, 2, u"part '" + frame->name + u"' is not a frame");
    return false;
}

UiScript* ParseAt(const void* caller, const char16_t* fileName, HostError** error,
                  const UiCommand* commands) {
    std::u16string name = Copy(fileName);
    std::string bytes, path, reason;
    if (!ReadScriptBesideModule(caller, name, TgsLimits::kMaxBytes, &bytes, &path, &reason)) {
        UiReport(error, u"UiParseScript", 1, UiWideFromUtf8(path + ": " + reason));
        return nullptr;
    }
    std::vector<TgsNode> frames;
    if (!TgsParse(bytes.data(), bytes.size(), path, &frames, &reason)) {
        UiReport(error, u"UiParseScript", 2, UiWideFromUtf8(reason));
        return nullptr;
    }
    std::unique_ptr<UiScript> script = UiBuildScript(frames, commands, name, &reason);
    if (!script) {
        UiReport(error, u"UiParseScript", 3, UiWideFromUtf8(path + ": " + reason));
        return nullptr;
    }
    UiScript* handle = script.get();
    UiRegistryAdopt(std::move(script));
    return handle;
}

}  // namespace

extern "C" {

UiRootRecord* UiRoot(void) { return UiRegistryRoot(); }

__attribute__((noinline)) UiScript* UiParseScript(void*, const char16_t* fileName, UiPart*,
                                                  HostError** error, int32_t,
                                                  const UiCommand* commands, void*) {
    const void* caller = __builtin_return_address(0);
    try {
        return ParseAt(caller, fileName, error, commands);
    } catch (...) {
        UiReport(error, u"UiParseScript", 4, u"out of memory");
        return nullptr;
    }
}

UiPart* UiFindPart(UiScript* script, const char16_t* path, HostError** error) {
    try {
        std::u16string wanted = Copy(path);
        if (!UiRegistryIsLiveScript(script)) {
            UiReport(error, u"UiFindPart", 1, u"not a live script");
            return nullptr;
        }
        UiPart* part = UiLookupPath(script, wanted);
        if (part == nullptr) UiReport(error, u"UiFindPart", 2, u"no part at '" + wanted + u"'");
        return part;
    } catch (...) {
        UiReport(error, u"UiFindPart", 3, u"out of memory");
        return nullptr;
    }
}

void UiSetContext(UiPart* frame, void* context, HostError** error) {
    if (UsableFrame(frame, error, u"UiSetContext")) frame->context = context;
}

void UiInstallCellArray(UiPart* part) {
    try {
        if (!UiRegistryIsLive(part) || part->kind != TgsKind::Table || part->table) return;
        part->table = std::make_unique<UiTable>();
    } catch (...) {
    }
}

void UiSetText(UiPart* part, const char16_t* text, HostError** error) {
    try {
        if (!Usable(part, error, u"UiSetText")) return;
        if (part->kind != TgsKind::Text && part->kind != TgsKind::Label) {
            UiReport(error, u"UiSetText", 2, u"part '" + part->name + u"' holds no text");
            return;
        }
        part->text = Copy(text);
        part->hasValue = text != nullptr;
    } catch (...) {
        UiReport(error, u"UiSetText", 3, u"out of memory");
    }
}

void UiSetNumber(UiPart* part, double value, HostError** error) {
    if (!Usable(part, error, u"UiSetNumber")) return;
    if (part->kind != TgsKind::Number) {
        UiReport(error, u"UiSetNumber", 2, u"part '" + part->name + u"' holds no number");
        return;
    }
    part->number = value;
    part->hasValue = true;
}

void UiSetFrameTitle(UiPart* frame, const char16_t* title, HostError** error) {
    try {
        if (UsableFrame(frame, error, u"UiSetFrameTitle")) frame->text = Copy(title);
    } catch (...) {
        UiReport(error, u"UiSetFrameTitle", 3, u"out of memory");
    }
}

void UiShowFrame(UiPart* frame, HostError** error) {
    try {
        if (UsableFrame(frame, error, u"UiShowFrame")) UiRegistryMarkShown(frame);
    } catch (...) {
        UiReport(error, u"UiShowFrame", 3, u"out of memory");
    }
}

void UiRemoveFrame(UiPart* frame, HostError** error) {
    if (UsableFrame(frame, error, u"UiRemoveFrame")) UiRegistryDiscardFrame(frame);
}

void UiReleaseScript(UiScript* script, HostError** error) {
    try {
        if (!UiRegistryDiscardScript(script)) {
            UiReport(error, u"UiReleaseScript", 1, u"not a live script");
        }
    } catch (...) {
        UiReport(error, u"UiReleaseScript", 3, u"out of memory");
    }
}

}  // extern "C"
