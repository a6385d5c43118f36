// Every phi the module computes for the geometry scenes is the correctly
// rounded arcsine of its argument. The module reaches the platform's
// MatrixToOmegaPhiKappa through the dynamic linker; this program exports
// its own, which records each argument and result and hands the call on,
// so the arguments are the module's own, not a second reading of it. The
// pairs are checked against mpmath at 200 bits by Debian's python3
// (asin_reference.py check).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/geometry_scenes.h"
#include "geometry/plugin_chain.h"
#include "geometry/synth_dataset.h"

namespace {

struct PhiCall {
    double argument;
    double phi;
};

std::vector<PhiCall>& Calls() {
    static std::vector<PhiCall> calls;
    return calls;
}

using OmegaPhiKappa = void (*)(const double*, double*, double*, double*, int32_t);

}  // namespace

extern "C" __attribute__((visibility("default"))) void MatrixToOmegaPhiKappa(const double m[9], double* omega,
                                                                            double* phi, double* kappa,
                                                                            int32_t mode) {
    static const auto platform = reinterpret_cast<OmegaPhiKappa>(dlsym(RTLD_NEXT, "MatrixToOmegaPhiKappa"));
    platform(m, omega, phi, kappa, mode);
    if (m != nullptr && phi != nullptr && mode == 1) {
        double s = m[2];
        s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
        Calls().push_back({s, *phi});
    }
}

namespace {

template <size_t N>
void RunScenes(const GeometryScene (&scenes)[N]) {
    for (const GeometryScene& scene : scenes) {
        SynthDataset dataset;
        ChainResult chain;
        ASSERT_TRUE(WriteAndRunChain(scene.arguments, &dataset, &chain)) << scene.name;
    }
}

TEST(PhiRounding, EveryPhiOfTheGeometryScenesIsTheCorrectlyRoundedArcsine) {
#ifndef ORVU_ASIN_CHECK
    GTEST_SKIP() << "no Debian python3 with mpmath in this build";
#else
    Calls().clear();
    RunScenes(kTruthScenes);
    RunScenes(kDerivedScenes);
    RunScenes(kLeapDayScenes);
    RunScenes(kFullAvnirScenes);
    ASSERT_GT(Calls().size(), 1000u);
    // A name of its own: builds of one checkout may run their tests at once.
    std::string path = ::testing::TempDir() + "orvu_phi_pairs_XXXXXX";
    const int fd = mkstemp(&path[0]);
    ASSERT_GE(fd, 0);
    std::FILE* f = fdopen(fd, "wb");
    ASSERT_NE(f, nullptr);
    for (const PhiCall& call : Calls()) {
        const double pair[2] = {call.argument, call.phi};
        std::fwrite(pair, sizeof pair, 1, f);  // little-endian, as the checker reads
    }
    std::fclose(f);
    const int status = std::system((std::string(ORVU_ASIN_CHECK) + " check '" + path + "'").c_str());
    std::remove(path.c_str());
    EXPECT_EQ(status, 0) << Calls().size() << " phi values";
    std::printf("%zu phi values checked\n", Calls().size());
#endif
}

}  // namespace
