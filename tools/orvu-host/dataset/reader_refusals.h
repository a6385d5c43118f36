// What the reader's own checks say of a dataset the plug-in has just
// extracted on this thread, without reading it again: a refusal (a value
// the model would use and no product holds, image files that are not one
// per CCD, an image file cut short) stops every command that builds or
// hands on the model, with the reader's reason.
#ifndef ORVU_HOST_READER_REFUSALS_H
#define ORVU_HOST_READER_REFUSALS_H

#include <string>
#include <vector>

struct LastReadFindings {
    bool known = false;                   // the last read on this thread was of that volume
    std::vector<std::string> problems;    // every one, in the order found
    std::vector<std::string> refusals;    // those that refuse the set
    std::vector<std::string> modelRefusals;  // those that refuse the model too
};

// The last read of volumePath (the path the plug-in was given). When it is
// not known (another volume was read since), the volume is read again.
LastReadFindings FindingsOfLastRead(const std::u16string& volumePath);

// "the reader refuses the model: <first model refusal>", or "" when it has
// none.
std::string RefusalOfLastRead(const std::u16string& volumePath);

// "the reader refuses the set: <first refusal>", or "": for the checks,
// which also refuse an image file cut short.
std::string SetRefusalOfLastRead(const std::u16string& volumePath);

// For metadata and view, which print what the plug-in returns: one line on
// stderr when the reader found problems in the dataset, naming the first
// and where to see them all. Nothing when it found none.
void NoteReaderProblems(const std::u16string& volumePath, const std::string& path);

#endif
