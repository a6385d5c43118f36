// Loads the built module by path, as a host does.
#ifndef ORVU_TESTS_PLUGIN_MODULE_LOADER_H
#define ORVU_TESTS_PLUGIN_MODULE_LOADER_H

#include <string>

// Path of liborvu.so in ORVU_BIN_DIR; empty when the variable is unset.
std::string ModulePath();
// The module's handle, loaded once per test program; null on failure.
void* ModuleHandle();
void* ModuleSymbol(const char* name);

#endif
