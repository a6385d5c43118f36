// Command-line mistakes as the user should hear of them: every parse error
// exits with status 2, names the word that was wrong and, where a
// subcommand or option is spelt nearly right, suggests it.
#ifndef ORVU_HOST_PARSE_ERRORS_H
#define ORVU_HOST_PARSE_ERRORS_H

#include <string>
#include <vector>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

struct Diagnostic;

// Levenshtein distance, for "did you mean".
size_t EditDistance(const std::string& a, const std::string& b);

// The closest of the candidates to `word` when it is close enough to be a
// likely slip, else "".
std::string NearestName(const std::string& word, const std::vector<std::string>& candidates);

// The diagnostic for a parse error of `args` (argv without the program).
Diagnostic ParseErrorDiagnostic(const CLI::App& app, const CLI::ParseError& error,
                                const std::vector<std::string>& args);

// Help and version requests print and give 0; every other parse error is
// reported (stderr; stdout too under --json) and gives 2.
int HandleParseError(CLI::App& app, const CLI::ParseError& error,
                     const std::vector<std::string>& args, bool json);

#endif
