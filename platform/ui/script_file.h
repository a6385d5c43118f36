// Finding and reading a script file beside the module that asks for it.
#ifndef ORVU_PLATFORM_UI_SCRIPT_FILE_H
#define ORVU_PLATFORM_UI_SCRIPT_FILE_H

#include <string>

// Reads fileName (a plain name, no directory) from the directory of the
// module holding codeAddress. At most maxBytes are accepted. On failure
// returns false with a reason; displayPath gets the full path (UTF-8).
bool ReadScriptBesideModule(const void* codeAddress, const std::u16string& fileName,
                            size_t maxBytes, std::string* bytes, std::string* displayPath,
                            std::string* reason);

#endif
