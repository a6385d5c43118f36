// Which volume file a path stands for: the file itself, the one VOL- file
// of a folder, or the VOL- file of the set an IMG-, LED-, TRL- or SUP- file
// belongs to (the same name after the member's prefix).
#ifndef ORVU_BRIDGES_VOLUME_OF_H
#define ORVU_BRIDGES_VOLUME_OF_H

#include <string>

// False with a reason for a folder without exactly one VOL- file.
bool VolumeOf(const std::string& path, std::string* volume, std::string* reason);

#endif
