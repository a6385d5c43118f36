// Instruction counts of the generic parameter assembly, literal against
// shared-product window evaluation, for callgrind: each form runs a fixed
// number of times inside a function of its own, so that
//   valgrind --tool=callgrind --toggle-collect='RunLiteralAssemblies*'
// (or RunSharedAssemblies*) counts exactly those runs. Without valgrind it
// checks that both forms give the same bits and, given --paired N, times
// N single assemblies of each form in alternation and prints the ratio of
// their medians (thread CPU time), which machine load disturbs little.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <cstring>

#include "host/orbit_math.h"
#include "literal_reference.h"
#include "metadata_fixture.h"
#include "model/generic_params_assembly.h"

namespace {

constexpr int kRuns = 20;

// The scene of bench_generic_params: a full 120-sample track.
MetadataFixture& Scene() {
    static MetadataFixture* fixture = [] {
        auto* f = new MetadataFixture;
        SetFullTrackScene(*f);
        return f;
    }();
    return *fixture;
}

// The literal form (tracks as records, every window column by column,
// every date step by step) or the module's own.
GenericPushbroomParams* Assemble(WindowEvaluator evaluate) {
    if (evaluate == EvaluateLagrangeWindowLiterally) return AssembleGenericParamsLiterally(Scene().metadata);
    return AssembleGenericParams(Scene().metadata, nullptr, nullptr, nullptr, nullptr, nullptr);
}

__attribute__((noinline)) double RunAssemblies(WindowEvaluator evaluate) {
    double sum = 0.0;
    for (int i = 0; i < kRuns; ++i) {
        GenericPushbroomParams* p = Assemble(evaluate);
        sum += p->samples[p->sampleCount - 1].omega;
        ReleaseGenericParams(p);
    }
    return sum;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double Median(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double PairedRatio(int rounds) {
    std::vector<double> literal, shared;
    for (int i = 0; i < 2 * rounds; ++i) {
        const bool literalNow = i % 2 == (i / 2) % 2;
        const double t0 = ThreadSeconds();
        GenericPushbroomParams* p =
            Assemble(literalNow ? EvaluateLagrangeWindowLiterally : EvaluateLagrangeWindow);
        ReleaseGenericParams(p);
        const double t1 = ThreadSeconds();
        (literalNow ? literal : shared).push_back(t1 - t0);
    }
    return Median(literal) / Median(shared);
}

}  // namespace

extern "C" __attribute__((noinline)) double RunLiteralAssemblies() {
    return RunAssemblies(EvaluateLagrangeWindowLiterally);
}

extern "C" __attribute__((noinline)) double RunSharedAssemblies() {
    return RunAssemblies(EvaluateLagrangeWindow);
}

int main(int argc, char** argv) {
    GenericPushbroomParams* literal = Assemble(EvaluateLagrangeWindowLiterally);
    GenericPushbroomParams* shared = Assemble(EvaluateLagrangeWindow);
    const bool same = literal->sampleCount == 120 && shared->sampleCount == 120 &&
                      std::memcmp(literal->samples, shared->samples, 120 * sizeof(OrbitSample)) == 0;
    ReleaseGenericParams(literal);
    ReleaseGenericParams(shared);
    if (!same) {
        std::fprintf(stderr, "literal and shared-product samples differ\n");
        return 1;
    }
    const double a = RunLiteralAssemblies();
    const double b = RunSharedAssemblies();
    std::printf("%d assemblies of each form, 120 samples, bits identical (%s)\n", kRuns,
                a == b ? "sums agree" : "sums differ");
    if (argc > 2 && std::strcmp(argv[1], "--paired") == 0) {
        std::printf("paired assembly literal/shared = %.3f\n", PairedRatio(std::atoi(argv[2])));
    }
    return a == b ? 0 : 1;
}
