// Names of the entries of one directory, read through the native API.
#ifndef ORVU_PLATFORM_DIRECTORY_ENTRIES_H
#define ORVU_PLATFORM_DIRECTORY_ENTRIES_H

#include <string>
#include <vector>

// Every entry name except "." and ".."; names the wide form cannot carry
// are left out. False when the directory cannot be read. May throw
// std::bad_alloc.
bool ReadDirectoryNames(const char16_t* directory, std::vector<std::u16string>* names);

#endif
