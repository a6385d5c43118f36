#include "dataset/reader_refusals.h"

#include <iostream>
#include <sstream>

#include "core/terminal_text.h"
#include "dataset/reader_findings.h"
#include "host/ceos_reader.h"
#include "output/text.h"

namespace {

std::vector<std::string> Lines(const char16_t* text) {
    std::vector<std::string> lines;
    std::istringstream in(text != nullptr ? Utf8(text) : std::string());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

LastReadFindings FindingsOfLastRead(const std::u16string& volumePath) {
    LastReadFindings f;
    const char16_t* problems = nullptr;
    const char16_t* refusals = nullptr;
    const char16_t* model = nullptr;
    if (CeosReader::LastReadProblems(volumePath.c_str(), &problems, &refusals, &model) == 0) {
        f.known = true;
        f.problems = Lines(problems);
        f.refusals = Lines(refusals);
        f.modelRefusals = Lines(model);
        return f;
    }
    ReaderFindings read;
    if (!InspectWithReader(volumePath, &read)) return f;
    f.known = true;
    f.problems = read.problems;
    f.refusals = read.refusals;
    f.modelRefusals = read.modelRefusals;
    return f;
}

std::string RefusalOfLastRead(const std::u16string& volumePath) {
    const LastReadFindings f = FindingsOfLastRead(volumePath);
    return f.modelRefusals.empty() ? std::string() : "the reader refuses the model: " + f.modelRefusals.front();
}

std::string SetRefusalOfLastRead(const std::u16string& volumePath) {
    const LastReadFindings f = FindingsOfLastRead(volumePath);
    return f.refusals.empty() ? std::string() : "the reader refuses the set: " + f.refusals.front();
}

void NoteReaderProblems(const std::u16string& volumePath, const std::string& path) {
    const LastReadFindings f = FindingsOfLastRead(volumePath);
    if (f.problems.empty()) return;
    const size_t more = f.problems.size() - 1;
    std::cerr << "orvu-host: the reader found " << f.problems.size()
              << (f.problems.size() == 1 ? " problem" : " problems") << " in " << TerminalSafe(path) << ": "
              << TerminalSafe(f.problems.front())
              << (more > 0 ? " (and " + std::to_string(more) + " more)" : std::string())
              << "; see 'orvu-host explain " << TerminalSafe(path) << "'\n";
}
