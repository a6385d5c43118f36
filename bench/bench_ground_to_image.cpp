// GroundToImage calls per second on one core, over ground points spread
// across a PRISM-sized nadir scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/scene_fixture.h"
#include "orbit/pushbroom_model.h"

namespace {

struct GroundPoint {
    double lat, lon, height;
};

std::vector<GroundPoint> SpreadPoints(const PushbroomModel& model, int perSide) {
    std::vector<GroundPoint> points;
    for (int i = 0; i < perSide; ++i) {
        for (int j = 0; j < perSide; ++j) {
            const double u = (model.numColumns - 1) * (j + 0.5) / perSide;
            const double v = (model.numRows - 1) * (i + 0.5) / perSide;
            GroundPoint p{0.0, 0.0, 250.0 * ((i + j) % 7)};
            if (PushbroomImageToGround(&model, u, v, p.height, &p.lat, &p.lon) == PUSHBROOM_OK)
                points.push_back(p);
        }
    }
    return points;
}

// One model shared by every thread: it is read-only once built.
struct SharedScene {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model{};
    bool ok = false;
    std::vector<GroundPoint> points;
    SharedScene() {
        ok = PushbroomModelInit(&scene.params(), &model) == PUSHBROOM_OK;
        if (ok) points = SpreadPoints(model, 32);
    }
};

const SharedScene& Shared() {
    static const SharedScene* shared = new SharedScene;
    return *shared;
}

void BM_GroundToImage(benchmark::State& state) {
    const SharedScene& shared = Shared();
    if (!shared.ok || shared.points.empty()) {
        state.SkipWithError("model rejected the scene");
        return;
    }
    const std::vector<GroundPoint>& points = shared.points;
    size_t next = size_t(state.thread_index()) * 97 % points.size();
    int64_t iterations = 0;
    for (auto _ : state) {
        const GroundPoint& p = points[next];
        next = next + 1 == points.size() ? 0 : next + 1;
        double u = 0.0, v = 0.0;
        int32_t n = 0;
        benchmark::DoNotOptimize(PushbroomGroundToImage(&shared.model, p.lat, p.lon, p.height, &u, &v, &n));
        benchmark::DoNotOptimize(u);
        benchmark::DoNotOptimize(v);
        iterations += n;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["iterations/call"] =
        benchmark::Counter(static_cast<double>(iterations) / static_cast<double>(state.iterations()),
                         benchmark::Counter::kAvgThreads);
}
// Thread scaling: items_per_second is the sum over the threads, real time.
BENCHMARK(BM_GroundToImage)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

void BM_ImageToGround(benchmark::State& state) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    if (PushbroomModelInit(&scene.params(), &model) != PUSHBROOM_OK) {
        state.SkipWithError("model rejected the scene");
        return;
    }
    double v = 0.0;
    for (auto _ : state) {
        double lat = 0.0, lon = 0.0;
        benchmark::DoNotOptimize(PushbroomImageToGround(&model, 7000.5, v, 0.0, &lat, &lon));
        benchmark::DoNotOptimize(lat);
        v = v >= 15999.0 ? 0.0 : v + 1.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageToGround);

// Building the model, which fits ground to image's first guess: paid once
// a model, against the calls it speeds up.
void BM_ModelInit(benchmark::State& state) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PushbroomModelInit(&scene.params(), &model));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ModelInit);

}  // namespace

BENCHMARK_MAIN();
