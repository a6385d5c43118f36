// Frames from parse trees; colon-path lookup.
#include "ui/ui_build.h"

#include "ui/ui_registry.h"

namespace {

constexpr int kMaxCommands = 256;

std::unique_ptr<UiPart> MakePart(const TgsNode& node, UiPart* parent, UiScript* script) {
    auto part = std::make_unique<UiPart>();
    part->kind = node.kind;
    part->name = UiWideFromUtf8(node.name);
    part->label = UiWideFromUtf8(node.label);
    part->command = UiWideFromUtf8(node.command);
    part->parent = parent;
    part->script = script;
    if (node.kind == TgsKind::Frame) part->text = part->label;
    for (const TgsNode& child : node.children) {
        part->children.push_back(MakePart(child, part.get(), script));
    }
    return part;
}

bool CommandsBound(const UiPart* part, const UiScript* script, std::string* reason) {
    if (!part->command.empty()) {
        bool found = false;
        for (const UiBoundCommand& c : script->commands) found = found || c.name == part->command;
        if (!found) {
            *reason = "command '" + UiUtf8FromWide(part->command) + "' of part '" +
                      UiUtf8FromWide(part->name) + "' is not in the command table";
            return false;
        }
    }
    for (const auto& child : part->children) {
        if (!CommandsBound(child.get(), script, reason)) return false;
    }
    return true;
}

std::u16string NextSegment(const std::u16string& path, size_t* pos) {
    size_t end = path.find(u':', *pos);
    if (end == std::u16string::npos) end = path.size();
    std::u16string segment = path.substr(*pos, end - *pos);
    *pos = end == path.size() ? end : end + 1;
    return segment;
}

UiPart* ChildNamed(UiPart* part, const std::u16string& name) {
    for (const auto& child : part->children) {
        if (child->name == name) return child.get();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<UiScript> UiBuildScript(const std::vector<TgsNode>& frames,
                                        const UiCommand* commands,
                                        const std::u16string& fileName, std::string* reason) {
    auto script = std::make_unique<UiScript>();
    script->fileName = fileName;
    for (int i = 0; commands != nullptr && commands[i].name != nullptr; ++i) {
        if (i >= kMaxCommands) {
            *reason = "command table longer than 256 entries";
            return nullptr;
        }
        script->commands.push_back({commands[i].name, commands[i].handler});
    }
    for (const TgsNode& node : frames) {
        script->frames.push_back(MakePart(node, nullptr, script.get()));
    }
    for (const auto& frame : script->frames) {
        if (!CommandsBound(frame.get(), script.get(), reason)) return nullptr;
    }
    return script;
}

UiPart* UiLookupBelow(UiPart* part, const std::u16string& path) {
    size_t pos = 0;
    while (part != nullptr && pos < path.size()) part = ChildNamed(part, NextSegment(path, &pos));
    return path.empty() ? nullptr : part;
}

UiPart* UiLookupPath(UiScript* script, const std::u16string& path) {
    size_t pos = 0;
    std::u16string first = NextSegment(path, &pos);
    for (const auto& frame : script->frames) {
        if (frame->name != first) continue;
        if (pos >= path.size()) return path.back() == u':' ? nullptr : frame.get();
        return UiLookupBelow(frame.get(), path.substr(pos));
    }
    return nullptr;
}
