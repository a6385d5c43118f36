// The generic parameter assembly on a full 120-sample track, with the
// shared-product window evaluation the module uses and with the literal one
// (every Lagrange product formed afresh). Both give the same bits; the run
// checks that first, then reports the time ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/orbit_math.h"
#include "literal_reference.h"
#include "metadata_fixture.h"
#include "model/generic_params_assembly.h"
#include "model/resample_tracks.h"

namespace {

MetadataFixture& Scene() {
    static MetadataFixture* fixture = [] {
        auto* f = new MetadataFixture;
        SetFullTrackScene(*f);  // 12 s: all 120 kept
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

void BM_Assembly(benchmark::State& state, WindowEvaluator evaluate) {
    for (auto _ : state) {
        GenericPushbroomParams* p = Assemble(evaluate);
        benchmark::DoNotOptimize(p->samples);
        ReleaseGenericParams(p);
    }
}

void BM_Resampling(benchmark::State& state, WindowEvaluator evaluate) {
    const SensorMetaData& m = *Scene().metadata;
    for (auto _ : state) {
        EphemerisRecord e = {};
        AttitudeRecord a = {};
        ResampleTracksWith(m.ephemeris, m.attitude, m.scene->sweepStartUtc, &e, &a, evaluate);
        benchmark::DoNotOptimize(e.nodes);
        ClearEphemerisTrack(e);
        ClearAttitudeTrack(a);
    }
}

void BM_Interpolation(benchmark::State& state, WindowEvaluator evaluate) {
    LagrangeWindow window = {};
    for (int k = 0; k < kWindowNodes; ++k) {
        window.columns[0][k] = 37080.0 + 60.0 * k;
        for (int c = 1; c < kWindowColumns; ++c) window.columns[c][k] = 1.0e6 * c + 17.0 * k * k;
    }
    LagrangeWindowPrepare(window);
    double out[kWindowOrdinates];
    for (auto _ : state) {
        for (int i = 0; i < kTrackCapacity; ++i) {
            evaluate(window, 37230.0 + 0.1 * i, out);
            benchmark::DoNotOptimize(out);
        }
    }
}

BENCHMARK_CAPTURE(BM_Assembly, literal, EvaluateLagrangeWindowLiterally);
BENCHMARK_CAPTURE(BM_Assembly, shared, EvaluateLagrangeWindow);
BENCHMARK_CAPTURE(BM_Resampling, literal, EvaluateLagrangeWindowLiterally);
BENCHMARK_CAPTURE(BM_Resampling, shared, EvaluateLagrangeWindow);
BENCHMARK_CAPTURE(BM_Interpolation, literal, EvaluateLagrangeWindowLiterally);
BENCHMARK_CAPTURE(BM_Interpolation, shared, EvaluateLagrangeWindow);

bool SameBits() {
    GenericPushbroomParams* literal = Assemble(EvaluateLagrangeWindowLiterally);
    GenericPushbroomParams* shared = Assemble(EvaluateLagrangeWindow);
    const bool same = literal->sampleCount == 120 && shared->sampleCount == 120 &&
                      std::memcmp(literal->samples, shared->samples, 120 * sizeof(OrbitSample)) == 0;
    ReleaseGenericParams(literal);
    ReleaseGenericParams(shared);
    return same;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (const char* name : {"BM_Assembly", "BM_Resampling", "BM_Interpolation"}) {
            const auto literal = times_.find(std::string(name) + "/literal");
            const auto shared = times_.find(std::string(name) + "/shared");
            if (literal == times_.end() || shared == times_.end()) continue;
            std::printf("%s: literal / shared = %.2f\n", name, literal->second / shared->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!SameBits()) {
        std::fprintf(stderr, "literal and shared-product samples differ\n");
        return 1;
    }
    std::printf("120 samples, literal and shared-product bits identical\n");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
