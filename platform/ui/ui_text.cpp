// UTF-8 <-> UTF-16 for script texts and rendered output: display texts,
// so what cannot be decoded shows as U+FFFD instead of failing. The codec
// is the platform's one (core/native_file.h).
#include "core/native_file.h"
#include "ui/ui_registry.h"

std::u16string UiWideFromUtf8(const std::string& text) { return Utf8ToWideReplacing(text); }

std::string UiUtf8FromWide(const std::u16string& text) { return WideToUtf8Replacing(text); }
