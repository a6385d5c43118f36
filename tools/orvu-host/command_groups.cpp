#include "command_groups.h"

namespace {

int GroupOfName(const std::string& word, const std::vector<std::vector<std::string>>& groups) {
    for (size_t k = 0; k < groups.size(); ++k) {
        for (const std::string& name : groups[k]) {
            if (word == name) return static_cast<int>(k);
        }
    }
    return -1;
}

// The index of the subcommand word, past the global options before it;
// args.size() when an option other than those comes first.
size_t SubcommandIndex(const std::vector<std::string>& args) {
    size_t i = 0;
    while (i < args.size()) {
        const std::string& word = args[i];
        if (word == "--json" || word == "-q" || word == "--quiet" || word.rfind("--plugin=", 0) == 0) {
            i += 1;
        } else if (word == "--plugin") {
            i += 2;
        } else if (!word.empty() && word[0] == '-') {
            return args.size();
        } else {
            return i;
        }
    }
    return args.size();
}

}  // namespace

int GroupOfCommandLine(const std::vector<std::string>& args,
                       const std::vector<std::vector<std::string>>& groups) {
    const size_t at = SubcommandIndex(args);
    if (at >= args.size()) return -1;
    const int group = GroupOfName(args[at], groups);
    for (size_t i = at + 1; group >= 0 && i < args.size(); ++i) {
        if (GroupOfName(args[i], groups) >= 0) return -1;
    }
    return group;
}
