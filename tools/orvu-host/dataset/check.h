// What the host checks before it lets the plug-in extract anything, in a
// host's order: the path itself (there, a file, readable, a volume rather
// than another file of the set), then orvuIsFileValid. Each refusal comes
// as a Diagnostic with its own plain reason and what to do about it.
#ifndef ORVU_HOST_DATASET_CHECK_H
#define ORVU_HOST_DATASET_CHECK_H

#include <string>

#include "diagnostics.h"
#include "plugin_loader.h"

// A problem with the file as such: missing, a folder, no regular file or
// unreadable. False for a readable regular file.
bool FileProblem(const std::string& path, Diagnostic* diagnostic);

// A problem with the path as such: missing, a folder, no regular file,
// unreadable, or an image, leader, trailer or supplementary file given in
// place of the volume. False when the path is a readable file that is not
// named as another member of a dataset. `plugin` may be null; with it the
// volume of a misplaced member is looked up through the plug-in.
bool PathProblem(const OrvuPlugin* plugin, const std::string& path, Diagnostic* diagnostic);

// What to do about a reader's problem with the dataset at `path`: where a
// missing file belongs, else to ask `explain`.
std::string ReaderHint(const std::string& path, const std::string& problem);

// The reader's reason and the hint for a dataset the plug-in turned down
// or could not read; `headline` leads the message when the reader has
// nothing to add.
Diagnostic ReaderDiagnostic(const std::string& path, const std::string& headline);

// PathProblem, then orvuIsFileValid (whose own report the plug-in shows).
// True when the plug-in accepts the volume; otherwise *diagnostic says why.
bool AcceptedVolume(const OrvuPlugin& plugin, const std::string& path, Diagnostic* diagnostic);

#endif
