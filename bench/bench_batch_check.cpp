// check -r as a whole process over generated trees.
//
// Time: a tree of N small datasets (copies of an AVNIR-2 scene of
// orvu-synth, see Datasets) checked with
// --jobs 1, 2, 4, 8. The marginal cost of a dataset on one worker is
// (t(N) - t(empty tree)) / N, which leaves out the start-up; the parallel
// efficiency of j workers is that of the checking alone,
// (t(1) - t0) / (j * (t(j) - t0)), t0 the empty tree's start-up; the whole
// process's t(1) / (j * t(j)) is printed beside it. The fastest of R runs counts.
//
// The machine's own ceiling: the tree is written as eight parts, and eight
// processes of one worker each, one a part, run at once. They share
// nothing but the machine, so their efficiency is the most 8 workers can
// reach here and now; --jobs 8 is also given as a share of it.
//
// Memory: trees of E entries (folders of 1,000 empty files, one in ten a
// volume file that is too short to be valid) checked with the default
// workers; the child's peak resident set must not grow with E.
//
// usage: [REPETITIONS=R] bench_batch_check [DATASETS [ENTRIES...]]
//        (default 10000 datasets, trees of 100000 and 1000000 entries, R=3)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kParts = 8;

Measured Fastest(const std::vector<std::vector<std::string>>& argvs, int repetitions) {
    Measured best;
    for (int r = 0; r < repetitions; ++r) {
        const Measured m = RunChildren(argvs);
        if (r == 0 || m.seconds < best.seconds) best = m;
        if (!WIFEXITED(m.status) || WEXITSTATUS(m.status) > 1) {
            std::fprintf(stderr, "orvu-host failed (status %d)\n", m.status);
            std::exit(1);
        }
    }
    return best;
}

// Own copies, not hard links: links share one inode, whose counters every
// worker's open would fight over, which no real tree does. An image file
// keeps its first 4 KiB (its descriptor, all a check reads) and is sparse
// beyond, so a dataset costs about 80 KiB of disk.
void Datasets(const fs::path& scene, const fs::path& tree, long count) {
    for (long i = 0; i < count; ++i) {
        const fs::path folder =
            tree / std::to_string(i % kParts) / std::to_string(i / 100) / std::to_string(i);
        fs::create_directories(folder);
        for (const auto& file : fs::directory_iterator(scene)) {
            const std::string name = file.path().filename().string();
            if (name.rfind("IMG-", 0) != 0) {
                if (name.find("truth") == std::string::npos) fs::copy_file(file.path(), folder / name);
                continue;
            }
            std::ifstream in(file.path(), std::ios::binary);
            std::string head(4096, '\0');
            in.read(&head[0], static_cast<std::streamsize>(head.size()));
            std::ofstream(folder / name, std::ios::binary)
                .write(head.data(), in.gcount());
            fs::resize_file(folder / name, fs::file_size(file.path()));
        }
    }
}

void Entries(const fs::path& tree, long count) {
    for (long i = 0; i < count; ++i) {
        const fs::path folder = tree / std::to_string(i / 1000);
        if (i % 1000 == 0) fs::create_directories(folder);
        const std::string name = (i % 10 == 0 ? "VOL-" : "IMG-") + std::to_string(i);
        const int fd = open((folder / name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0 && (i % 10 != 0 || write(fd, "VOL", 3) == 3)) close(fd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long datasets = argc > 1 ? std::atol(argv[1]) : 10000;
    std::vector<long> entries;
    for (int i = 2; i < argc; ++i) entries.push_back(std::atol(argv[i]));
    if (entries.empty()) entries = {100000, 1000000};
    const char* reps = std::getenv("REPETITIONS");
    const int repetitions = reps != nullptr ? std::max(1, std::atoi(reps)) : 3;
    const fs::path root = fs::temp_directory_path() / ("orvu-bench-batch-" + std::to_string(getpid()));
    const std::string synth = std::string(ORVU_SYNTH_PATH) + " --sensor avnir2 --lines 40 --out ";
    if (std::system((synth + "'" + (root / "scene").string() + "' >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "orvu-synth failed\n");
        return 1;
    }
    const char* otherHost = std::getenv("ORVU_HOST");
    const std::string host = otherHost != nullptr ? otherHost : ORVU_HOST_PATH;
    fs::create_directories(root / "empty");
    Datasets(root / "scene", root / "tree", datasets);
    // Measured while the kernel still writes the new tree back, the workers
    // wait on the disk: 8 of them gave 0.2 where an idle disk gives 0.8.
    sync();
    sleep(3);
    const double empty = Fastest({{host, "check", "-r", (root / "empty").string()}}, repetitions).seconds;
    std::printf("empty tree: %.2f ms (start-up)\n", empty * 1e3);
    double one = 0, eight = 0;
    for (int jobs : {1, 2, 4, 8}) {
        const double t = Fastest({{host, "check", "-r", "--jobs", std::to_string(jobs),
                                   (root / "tree").string()}}, repetitions).seconds;
        if (jobs == 1) one = t;
        if (jobs == 8) eight = t;
        std::printf("%ld datasets, --jobs %d: %.3f s, %.4f ms a dataset, efficiency %.2f"
                    " (whole process %.2f)\n", datasets, jobs, t,
                    (t - empty) * 1e3 / double(datasets), (one - empty) / (jobs * (t - empty)),
                    one / (jobs * t));
    }
    std::vector<std::vector<std::string>> parts;
    for (int k = 0; k < kParts; ++k)
        parts.push_back({host, "check", "-r", "--jobs", "1", (root / "tree" / std::to_string(k)).string()});
    const double apart = Fastest(parts, repetitions).seconds;
    std::printf("%d processes of --jobs 1, an eighth of the tree each: %.3f s, efficiency %.2f;"
                " --jobs 8 reaches %.2f of it\n", kParts, apart,
                (one - empty) / (kParts * (apart - empty)), (apart - empty) / (eight - empty));
    for (long count : entries) {
        const fs::path tree = root / ("entries-" + std::to_string(count));
        Entries(tree, count);
        const Measured m = Fastest({{host, "check", "-r", tree.string()}}, 1);
        std::printf("%ld entries, default --jobs: %.2f s, peak RSS %.1f MiB\n", count, m.seconds,
                    m.peakKiB / 1024.0);
        fs::remove_all(tree);
    }
    fs::remove_all(root);
    return 0;
}
