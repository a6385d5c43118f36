// Scripts for toolkit tests, written beside the test program: the toolkit
// looks for a script in the directory of the code that asks for it.
#ifndef ORVU_TESTS_UI_SCRIPT_FIXTURE_H
#define ORVU_TESTS_UI_SCRIPT_FIXTURE_H

#include <string>

#include "host/host_ui.h"

std::string ProgramDirectory();
void WriteScriptBesideProgram(const std::string& name, const std::string& text);
std::string Utf8(const char16_t* text);
// The whole chain as "operation location: message" links joined by " <- ".
std::string ChainText(const HostError* report);

// A frame "main" with a text, a number, a group holding a table and a
// close button; close command "shut".
extern const char kSampleScript[];

#endif
