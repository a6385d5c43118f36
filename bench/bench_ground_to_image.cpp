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

void BM_GroundToImage(benchmark::State& state) {
    SceneFixture scene{SceneSpec{}};
    PushbroomModel model;
    if (PushbroomModelInit(&scene.params(), &model) != PUSHBROOM_OK) {
        state.SkipWithError("model rejected the scene");
        return;
    }
    const std::vector<GroundPoint> points = SpreadPoints(model, 32);
    size_t next = 0;
    int64_t iterations = 0;
    for (auto _ : state) {
        const GroundPoint& p = points[next];
        next = next + 1 == points.size() ? 0 : next + 1;
        double u = 0.0, v = 0.0;
        int32_t n = 0;
        benchmark::DoNotOptimize(PushbroomGroundToImage(&model, p.lat, p.lon, p.height, &u, &v, &n));
        benchmark::DoNotOptimize(u);
        benchmark::DoNotOptimize(v);
        iterations += n;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["iterations/call"] =
        benchmark::Counter(static_cast<double>(iterations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GroundToImage);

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

}  // namespace

BENCHMARK_MAIN();
