// Every wrong input a new user tried, as orvu-host answers it: the exact
// stderr lines (the plug-in's chain, the reason, what to do), stdout and
// the exit status, in text and in --json form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/host_runner.h"
#include "host/sample_copies.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string S = kSampleScene;
const std::string kExplainHint = "orvu-host: see 'orvu-host explain ";
// Without its SUP the records are derived from the leader; the "nosup" copy
// has its leader's polynomials blanked too, so nothing can be.
const std::string kNoSup = "SUP-" + S + ": file is missing; the records cannot be derived: LED-" + S +
                           ": record 3 (map projection), offset 1964: image-to-ground polynomial is all zero";
const std::string kGiveVolume = "orvu-host: give the path of a volume file (VOL-...)";
const std::string kEphemerisChain =
    "ExtractSensorMetaData (477, severity 2): Failed to get sensor ephemeris data";

// How the --json form of a case answers: an error object, or the command's
// own answer carrying "problem" and "hint".
enum class JsonForm { Error, Answer };

struct WrongInput {
    const char* name;
    std::string args;  // "{dir}" stands for the folder of the copies
    int exitCode;
    std::string out;   // text form
    std::vector<std::string> err;
    JsonForm form;
};

// Named in test output by its case, not by its bytes.
void PrintTo(const WrongInput& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Explain(const std::string& path) { return kExplainHint + path + "' for what the reader finds"; }

std::vector<WrongInput> Cases() {
    const std::string full = "{dir}/full/";
    const std::string joined = "{dir}/full{/}";  // the host adds a name with its separator
    return {
        {"check_missing", "check {dir}/VOL-NONE", 1, "invalid\n",
         {"orvu-host: no such file: {dir}/VOL-NONE", kGiveVolume}, JsonForm::Answer},
        {"check_folder", "check {dir}/full", 1, "invalid\n",
         {"orvu-host: {dir}/full is a folder, not a volume file",
          "orvu-host: give its volume file: " + joined + "VOL-" + S},
         JsonForm::Answer},
        // A folder named like a volume is no candidate; two volumes are a choice.
        {"check_folder_beside_vol_folder", "check {dir}/mixed", 1, "invalid\n",
         {"orvu-host: {dir}/mixed is a folder, not a volume file",
          "orvu-host: give its volume file: {dir}/mixed{/}VOL-" + S},
         JsonForm::Answer},
        {"check_folder_two_volumes", "check {dir}/two", 1, "invalid\n",
         {"orvu-host: {dir}/two is a folder, not a volume file",
          "orvu-host: give a volume file (VOL-...) in it, or use 'check -r' on the folder"},
         JsonForm::Answer},
        {"check_image", "check " + full + "IMG-01-" + S, 1, "invalid\n",
         {"orvu-host: " + full + "IMG-01-" + S + " is an image file, not a volume file",
          // the module names the volume beside an image in the folder as typed
          "orvu-host: give the volume file instead: " + full + "VOL-" + S},
         JsonForm::Answer},
        {"check_five_bytes", "check {dir}/VOL-BROKEN", 1, "invalid\n",
         {"orvu-host: not a valid volume file: {dir}/VOL-BROKEN; VOL-BROKEN: record 1 (volume "
          "descriptor), offset 0: file ends at byte 5, before the record",
          Explain("{dir}/VOL-BROKEN")},
         JsonForm::Answer},
        {"check_unreadable", "check /proc/self/mem", 1, "invalid\n",
         {"orvu-host: cannot read /proc/self/mem: Input/output error",
          "orvu-host: check the file's permissions"},
         JsonForm::Answer},
        {"metadata_missing", "metadata {dir}/VOL-NONE", 1, "",
         {"orvu-host: no such file: {dir}/VOL-NONE", kGiveVolume}, JsonForm::Error},
        {"model_folder", "model {dir}/nosup", 1, "",
         {"orvu-host: {dir}/nosup is a folder, not a volume file",
          "orvu-host: give its volume file: {dir}/nosup{/}VOL-" + S},
         JsonForm::Error},
        {"metadata_leader", "metadata " + full + "LED-" + S, 1, "",
         {"orvu-host: " + full + "LED-" + S + " is a leader file, not a volume file",
          "orvu-host: give the volume file instead: " + joined + "VOL-" + S},
         JsonForm::Error},
        {"model_trailer", "model " + full + "TRL-" + S, 1, "",
         {"orvu-host: " + full + "TRL-" + S + " is a trailer file, not a volume file",
          "orvu-host: give the volume file instead: " + joined + "VOL-" + S},
         JsonForm::Error},
        {"model_unreadable", "model /proc/self/mem", 1, "",
         {"orvu-host: cannot read /proc/self/mem: Input/output error",
          "orvu-host: check the file's permissions"},
         JsonForm::Error},
        {"metadata_no_sup", "metadata {dir}/nosup/VOL-" + S, 1, "",
         {kEphemerisChain,
          "orvu-host: the metadata of {dir}/nosup/VOL-" + S + " could not be read; " + kNoSup,
          "orvu-host: put SUP-" + S + " in {dir}/nosup, beside the volume file"},
         JsonForm::Error},
        {"model_no_led", "model {dir}/noled/VOL-" + S, 1, "",
         {kEphemerisChain,
          "orvu-host: the metadata of {dir}/noled/VOL-" + S + " could not be read; LED-" + S +
              ": file is missing",
          "orvu-host: put LED-" + S + " in {dir}/noled, beside the volume file"},
         JsonForm::Error},
        {"project_no_sup", "project {dir}/nosup/VOL-" + S, 1, "",
         {kEphemerisChain,
          "orvu-host: the metadata of {dir}/nosup/VOL-" + S + " could not be read; " + kNoSup,
          "orvu-host: put SUP-" + S + " in {dir}/nosup, beside the volume file"},
         JsonForm::Error},
        // The plug-in shows orvuIsFileValid's report itself; the host asks
        // before it extracts, so no 0:0:0 model is ever printed.
        {"model_no_images", "model {dir}/noimg/VOL-" + S, 1, "",
         {"IsFileValid (301, severity 2): No images in specified path!",
          "orvu-host: not a valid volume file: {dir}/noimg/VOL-" + S + "; VOL-" + S +
              ": no image files beside it",
          Explain("{dir}/noimg/VOL-" + S)},
         JsonForm::Error},
        {"explain_image", "explain " + full + "IMG-02-" + S, 1,
         full + "IMG-02-" + S + " is an image file, not a volume file\n",
         {"orvu-host: give the volume file instead: " + joined + "VOL-" + S}, JsonForm::Answer},
        {"explain_no_sup", "explain {dir}/nosup/VOL-" + S, 1, kNoSup + "\n",
         {"orvu-host: put SUP-" + S + " in {dir}/nosup, beside the volume file"}, JsonForm::Answer},
        // explain lists every problem the reader found, in the order found.
        {"explain_five_bytes", "explain {dir}/VOL-BROKEN", 1,
         "VOL-BROKEN: record 1 (volume descriptor), offset 0: file ends at byte 5, before the record\n"
         "LED-BROKEN: file is missing\nVOL-BROKEN: no image files beside it\nSUP-BROKEN: file is missing\n",
         {"orvu-host: the dataset's files need repair"}, JsonForm::Answer},
        {"explain_missing", "explain {dir}/VOL-NONE", 1, "no such file: {dir}/VOL-NONE\n",
         {kGiveVolume}, JsonForm::Answer},
        {"support_missing", "support {dir}/VOL-NONE", 1, "no support files\n",
         {"orvu-host: no such file: {dir}/VOL-NONE", kGiveVolume}, JsonForm::Answer},
        {"report_missing", "report {dir}/VOL-NONE --html {dir}/page.html", 1, "",
         {"orvu-host: no such file: {dir}/VOL-NONE", kGiveVolume}, JsonForm::Error},
        {"view_leader", "view " + full + "LED-" + S + " --no-ui", 1, "",
         {"orvu-host: " + full + "LED-" + S + " is a leader file, not a volume file",
          "orvu-host: give the volume file instead: " + joined + "VOL-" + S},
         JsonForm::Error},
    };
}

class WrongInputs : public ::testing::TestWithParam<WrongInput> {
protected:
    static void SetUpTestSuite() {
        copies_ = new SampleCopies();
        copies_->Copy("full");
        copies_->Copy("nosup");
        copies_->Copy("noled");
        copies_->Copy("noimg");
        fs::remove(copies_->File("nosup", "SUP-"));
        {
            std::fstream leader(copies_->File("nosup", "LED-"), std::ios::in | std::ios::out | std::ios::binary);
            leader.seekp(2 * 4680 + 1964);  // the map projection record's polynomial blocks
            const std::string zeros(8 * 320, '\0');
            leader.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        }
        fs::remove(copies_->File("noled", "LED-"));
        for (int i = 1; i <= 6; ++i) fs::remove(copies_->File("noimg", "IMG-0" + std::to_string(i) + "-"));
        std::ofstream(fs::path(copies_->root()) / "VOL-BROKEN") << "VOL-B";
        copies_->Copy("mixed");
        fs::create_directories(fs::path(copies_->root()) / "mixed" / "VOL-FOLDER");
        fs::create_directories(fs::path(copies_->root()) / "two");
        fs::copy_file(copies_->File("full", "VOL-"), fs::path(copies_->root()) / "two" / "VOL-A");
        fs::copy_file(copies_->File("full", "VOL-"), fs::path(copies_->root()) / "two" / "VOL-B");
    }
    static void TearDownTestSuite() {
        delete copies_;
        copies_ = nullptr;
    }
    static std::vector<std::string> ExpectedErr(const WrongInput& c) {
        std::vector<std::string> lines;
        for (const std::string& line : c.err) lines.push_back(WithDir(line, copies_->root()));
        return lines;
    }
    static SampleCopies* copies_;
};

SampleCopies* WrongInputs::copies_ = nullptr;

// "orvu-host: " lines in order: the reason, then what to do.
std::vector<std::string> HostLines(const std::vector<std::string>& lines) {
    std::vector<std::string> own;
    const std::string prefix = "orvu-host: ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) own.push_back(line.substr(prefix.size()));
    return own;
}

TEST_P(WrongInputs, TextForm) {
    const WrongInput& c = GetParam();
#ifdef _WIN32
    if (c.args.find("/proc/") != std::string::npos) {
        GTEST_SKIP() << "/proc/self/mem, the unreadable file of this case, is Linux's";
    }
#endif
    const HostRun run = RunHost(WithDir(c.args, copies_->root()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, WithDir(c.out, copies_->root()));
    EXPECT_EQ(Lines(run.err), ExpectedErr(c));
}

TEST_P(WrongInputs, JsonForm) {
    const WrongInput& c = GetParam();
#ifdef _WIN32
    if (c.args.find("/proc/") != std::string::npos) {
        GTEST_SKIP() << "/proc/self/mem, the unreadable file of this case, is Linux's";
    }
#endif
    const HostRun run = RunHost("--json " + WithDir(c.args, copies_->root()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::vector<std::string> err = ExpectedErr(c);
    EXPECT_EQ(Lines(run.err), err);
    const json answer = json::parse(run.out, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << run.out;
    const std::vector<std::string> own = HostLines(err);
    const std::string hint = own.empty() ? "" : own.back();
    if (c.form == JsonForm::Error) {
        ASSERT_EQ(own.size(), 2u);
        std::vector<std::string> chain;
        // What the plug-in handed back; orvuIsFileValid's report it shows itself.
        for (const std::string& line : err)
            if (line.rfind("orvu-host: ", 0) != 0 && line.rfind("IsFileValid", 0) != 0)
                chain.push_back(line);
        EXPECT_EQ(answer, (json{{"error", {{"message", own[0]}, {"chain", chain}, {"hint", hint}}}}));
    } else {
        const std::string text = WithDir(c.out, copies_->root());
        // The text's first line; explain's JSON lists every line besides.
        const std::string problem = own.size() == 2 ? own[0] : text.substr(0, text.find('\n'));
        EXPECT_EQ(answer["problem"], problem) << run.out;
        if (answer.contains("problems") && !answer["problems"].empty()) {
            EXPECT_EQ(answer["problems"], json(Lines(text))) << run.out;
        }
        EXPECT_EQ(answer["hint"], hint) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Host, WrongInputs, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// A dataset that does not read gives no page at all, never a page of zeros.
TEST(WrongInputsReport, NoPageForADatasetThatDoesNotRead) {
    SampleCopies copies;
    const std::string page = copies.root() + "/page.html";
    const HostRun run = RunHost("report " + Quote(copies.root() + "/VOL-NONE") + " --html " + Quote(page));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(page));
}

}  // namespace
