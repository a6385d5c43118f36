// Which group of subcommands a command line needs. Building every
// subcommand's options and help texts is most of the host's own start-up
// (about 0.8 M instructions, more than the plug-in's whole pass), so a line
// that plainly names one subcommand builds only the group that holds it;
// anything else (help, the version, a mistake) builds them all, and a
// line the smaller application refuses is parsed again with all of them,
// so every message stays what it was.
#ifndef ORVU_HOST_COMMAND_GROUPS_H
#define ORVU_HOST_COMMAND_GROUPS_H

#include <string>
#include <vector>

// groups[k] lists the subcommand names of group k. Returns the group of
// the first word that is not a global option (--json, -q, --quiet,
// --plugin PATH, --plugin=PATH), or -1 when that word is no subcommand,
// when any other option comes before it, or when a later word is also a
// subcommand name (the full application may read it as one).
int GroupOfCommandLine(const std::vector<std::string>& args,
                       const std::vector<std::vector<std::string>>& groups);

#endif
