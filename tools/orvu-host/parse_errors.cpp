#include "parse_errors.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <optional>
#include <nlohmann/json.hpp>

#include "diagnostics.h"
#include "plugin_scope.h"
#include "output/text.h"

namespace {

// Global options that take a value, so the word after them is no subcommand.
bool TakesValue(const std::string& word) { return word == "--plugin"; }

// Index in args of the first word that is no global option or its value;
// args.size() when there is none.
size_t CommandIndex(const std::vector<std::string>& args) {
    size_t i = 0;
    while (i < args.size() && !args[i].empty() && args[i][0] == '-') {
        if (args[i] == "--") return args.size();  // what follows is no subcommand
        i += TakesValue(args[i]) ? 2 : 1;
    }
    return std::min(i, args.size());
}

// The option a CLI11 message starts with ("--plugin: ..."), or "".
std::string LeadingOption(const std::string& what) {
    if (what.empty() || what[0] != '-') return "";
    return what.substr(0, what.find_first_of(": "));
}

const CLI::App* FindSubcommand(const CLI::App& app, const std::string& name) {
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return names;
}

// Every spelling of the options of `app`: "--json", "-q", ...
void AddOptionNames(const CLI::App& app, std::vector<std::string>* names) {
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) names->push_back("--" + name);
        for (const std::string& name : option->get_snames()) names->push_back("-" + name);
    }
}

// The words after "...not expected: " in CLI11's extras message.
std::vector<std::string> UnexpectedWords(const std::string& what) {
    std::vector<std::string> words;
    const size_t colon = what.find(": ");
    if (colon == std::string::npos) return words;
    std::string rest = what.substr(colon + 2);
    size_t start = 0;
    while (start < rest.size()) {
        const size_t end = std::min(rest.find(' ', start), rest.size());
        if (end > start) words.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

Diagnostic UnknownSubcommand(const CLI::App& app, const std::string& word) {
    const std::vector<std::string> names = SubcommandNames(app);
    const std::string nearest = NearestName(word, names);
    Diagnostic d{{}, "unknown subcommand '" + word + "'", ""};
    d.hint = nearest.empty() ? "the subcommands are " + JoinNames(names)
                             : "did you mean '" + nearest + "'?";
    return d;
}

Diagnostic UnexpectedArgument(const CLI::App& app, const CLI::App* sub, const std::string& word) {
    std::vector<std::string> options;
    AddOptionNames(app, &options);
    if (sub != nullptr) AddOptionNames(*sub, &options);
    const std::string where = sub != nullptr ? sub->get_name() + ": " : "";
    const std::string help = sub != nullptr ? "orvu-host " + sub->get_name() + " --help"
                                            : "orvu-host --help";
    if (word.empty() || word[0] != '-')
        return Diagnostic{{}, where + "unexpected argument '" + word + "'", "see '" + help + "'"};
    const std::string bare = word.substr(0, word.find('='));
    const std::string nearest = NearestName(bare, options);
    return Diagnostic{{}, where + "unknown option '" + bare + "'",
                      nearest.empty() ? "see '" + help + "' for the options"
                                      : "did you mean '" + nearest + "'?"};
}

// The first word typed of those CLI11 found no place for (it lists them in
// no useful order); none when the error is of another kind.
std::optional<Diagnostic> ExtraWordDiagnostic(const CLI::App& app, const CLI::ParseError& error,
                                              const std::vector<std::string>& args, size_t at,
                                              const CLI::App* sub) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr) return std::nullopt;
    const std::vector<std::string> words = UnexpectedWords(error.what());
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::find(words.begin(), words.end(), args[i]) == words.end()) continue;
        if (!args[i].empty() && args[i][0] == '-')
            return UnexpectedArgument(app, i > at ? sub : nullptr, args[i]);
        if (sub == nullptr) return UnknownSubcommand(app, args[i]);
        return UnexpectedArgument(app, sub, args[i]);
    }
    return std::nullopt;
}

// Before any subcommand only global options stand; names a stray one among
// the first "at" words.
std::optional<Diagnostic> StrayGlobalDiagnostic(const CLI::App& app, const std::vector<std::string>& args,
                                                size_t at) {
    std::vector<std::string> globals;
    AddOptionNames(app, &globals);
    for (size_t i = 0; i < at && args[i] != "--"; ++i) {
        const std::string bare = args[i].substr(0, args[i].find('='));
        if (std::find(globals.begin(), globals.end(), bare) == globals.end())
            return UnexpectedArgument(app, nullptr, args[i]);
        if (TakesValue(args[i])) ++i;
    }
    return std::nullopt;
}

}  // namespace

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string NearestName(const std::string& word, const std::vector<std::string>& candidates) {
    // A slip is a couple of letters; beyond a third of the word it is
    // another word, and a suggestion would only mislead.
    // A one-letter option has every other letter as its neighbour.
    if (word.size() <= 2) return "";
    const size_t most = std::max<size_t>(1, word.size() / 3);
    std::string best;
    size_t bestDistance = most + 1;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(word, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

Diagnostic ParseErrorDiagnostic(const CLI::App& app, const CLI::ParseError& error,
                                const std::vector<std::string>& args) {
    const size_t at = CommandIndex(args);
    const CLI::App* sub = nullptr;
    if (at < args.size()) sub = FindSubcommand(app, args[at]);
    if (auto extra = ExtraWordDiagnostic(app, error, args, at, sub)) return *extra;
    if (sub == nullptr && at < args.size()) return UnknownSubcommand(app, args[at]);
    if (sub == nullptr) {
        if (auto stray = StrayGlobalDiagnostic(app, args, at)) return *stray;
    }
    if (sub == nullptr && dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
        std::string(error.what()).find("subcommand") != std::string::npos) {
        return Diagnostic{{}, "no subcommand given",
                          "give one of " + JoinNames(SubcommandNames(app)) +
                              "; see 'orvu-host --help'"};
    }
    // A global option's mistake is the program's, wherever it stands.
    std::vector<std::string> globals;
    AddOptionNames(app, &globals);
    const std::string option = LeadingOption(error.what());
    if (!option.empty() && std::find(globals.begin(), globals.end(), option) != globals.end())
        sub = nullptr;
    const std::string where = sub != nullptr ? sub->get_name() + ": " : "";
    const std::string help = sub != nullptr ? "orvu-host " + sub->get_name() + " --help"
                                            : "orvu-host --help";
    return Diagnostic{{}, where + error.what(), "see '" + help + "'"};
}

int HandleParseError(CLI::App& app, const CLI::ParseError& error,
                     const std::vector<std::string>& args, bool json) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        // --help and --version: CLI11 prints them on stdout.
        return app.exit(error);
    }
    const Diagnostic diagnostic = ParseErrorDiagnostic(app, error, args);
    ShowDiagnostic(diagnostic);
    if (json) PrintJson(std::cout, DiagnosticJson(diagnostic));
    return kExitFailure;
}
