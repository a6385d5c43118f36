// The toolkit's one process-wide state. The host drives it from one thread.
#include "ui/ui_registry.h"

#include <algorithm>
#include <unordered_set>

namespace {

struct Registry {
    bool hasRoot = false;
    UiRootRecord root{nullptr};
    std::vector<std::unique_ptr<UiScript>> scripts;
    std::unordered_set<const UiPart*> liveParts;
    std::vector<UiPart*> shown;
    uint64_t nextFrameId = 1;
};

Registry& State() {
    static Registry* registry = new Registry();  // lives for the process
    return *registry;
}

void Enlist(const UiPart* part) {
    State().liveParts.insert(part);
    for (const auto& child : part->children) Enlist(child.get());
}

void Delist(const UiPart* part) {
    State().liveParts.erase(part);
    for (const auto& child : part->children) Delist(child.get());
}

}  // namespace

bool UiRegistryHasRoot() { return State().hasRoot; }
void UiRegistrySetRoot(bool present) { State().hasRoot = present; }
UiRootRecord* UiRegistryRoot() { return State().hasRoot ? &State().root : nullptr; }

void UiRegistryAdopt(std::unique_ptr<UiScript> script) {
    for (const auto& frame : script->frames) {
        frame->frameId = State().nextFrameId++;
        Enlist(frame.get());
    }
    State().scripts.push_back(std::move(script));
}

bool UiRegistryIsLive(const UiPart* part) {
    return part != nullptr && State().liveParts.count(part) != 0;
}

bool UiRegistryIsLiveScript(const UiScript* script) {
    for (const auto& s : State().scripts) {
        if (s.get() == script) return script != nullptr;
    }
    return false;
}

bool UiRegistryDiscardFrame(UiPart* frame) {
    if (!UiRegistryIsLive(frame) || frame->kind != TgsKind::Frame) return false;
    Registry& r = State();
    r.shown.erase(std::remove(r.shown.begin(), r.shown.end(), frame), r.shown.end());
    Delist(frame);
    UiScript* script = frame->script;
    auto& frames = script->frames;
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [frame](const std::unique_ptr<UiPart>& f) { return f.get() == frame; }),
                 frames.end());
    if (frames.empty()) {
        r.scripts.erase(std::remove_if(r.scripts.begin(), r.scripts.end(),
                                       [script](const std::unique_ptr<UiScript>& s) {
                                           return s.get() == script;
                                       }),
                        r.scripts.end());
    }
    return true;
}

bool UiRegistryDiscardScript(UiScript* script) {
    if (!UiRegistryIsLiveScript(script)) return false;
    // Each discard may end the script itself, so the frames are taken first.
    std::vector<UiPart*> frames;
    for (const auto& frame : script->frames) frames.push_back(frame.get());
    for (UiPart* frame : frames) UiRegistryDiscardFrame(frame);
    Registry& r = State();
    r.scripts.erase(std::remove_if(r.scripts.begin(), r.scripts.end(),
                                   [script](const std::unique_ptr<UiScript>& s) {
                                       return s.get() == script;
                                   }),
                    r.scripts.end());
    return true;
}

UiPart* UiRegistryFrameById(uint64_t id) {
    for (const auto& s : State().scripts) {
        for (const auto& f : s->frames) {
            if (f->frameId == id) return f.get();
        }
    }
    return nullptr;
}

void UiRegistryMarkShown(UiPart* frame) {
    auto& shown = State().shown;
    if (std::find(shown.begin(), shown.end(), frame) == shown.end()) shown.push_back(frame);
    frame->shown = true;
}

const std::vector<UiPart*>& UiRegistryShownFrames() { return State().shown; }

int UiRegistryLiveFrameCount() {
    int count = 0;
    for (const auto& s : State().scripts) count += static_cast<int>(s->frames.size());
    return count;
}

void UiRegistryClear() {
    Registry& r = State();
    r.shown.clear();
    r.liveParts.clear();
    r.scripts.clear();
}

void UiReport(HostError** error, const char16_t* operation, int32_t location,
              const std::u16string& message) {
    if (error == nullptr) return;
    if (*error != nullptr) return;
    *error = ErrorNew(operation, location, 2, nullptr, message.c_str());
}
