// The RPC fit on its own: term order, exact recovery of known RPCs, the
// solver, and the refusals (degenerate grid, ill-conditioned, over bound).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "bridges/rpc/fit.h"
#include "bridges/rpc/model.h"
#include "bridges/rpc/solve.h"

namespace {

// A smooth scene-like RPC: nearly affine, with small curvature and a
// small denominator.
RpcModel KnownRpc() {
    RpcModel r;
    r.latOff = 35.2;
    r.lonOff = 139.7;
    r.heightOff = 2000.0;
    r.latScale = 0.3;
    r.lonScale = 0.4;
    r.heightScale = 2500.0;
    r.lineOff = 8000.0;
    r.sampOff = 7000.0;
    r.lineScale = 8000.0;
    r.sampScale = 7000.0;
    const double lineNum[4] = {0.001, 0.05, -1.01, 0.002};
    const double sampNum[4] = {-0.002, 0.98, 0.07, -0.03};
    for (int k = 0; k < 4; ++k) {
        r.lineNum[k] = lineNum[k];
        r.sampNum[k] = sampNum[k];
    }
    r.lineNum[8] = 0.003;
    r.sampNum[7] = -0.004;
    r.sampNum[13] = 0.0005;
    r.lineDen[0] = r.sampDen[0] = 1.0;
    r.lineDen[2] = 0.002;
    r.sampDen[1] = -0.001;
    r.sampDen[3] = 0.0004;
    return r;
}

std::vector<RpcGroundPoint> PointsOf(const RpcModel& r, int n, double shift) {
    std::vector<RpcGroundPoint> points;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                RpcGroundPoint p;
                p.latitude = r.latOff + r.latScale * (-1.0 + 2.0 * (j + shift) / (n - 1));
                p.longitude = r.lonOff + r.lonScale * (-1.0 + 2.0 * (i + shift) / (n - 1));
                p.height = r.heightOff + r.heightScale * (-1.0 + 2.0 * (k + shift) / (n - 1));
                EXPECT_TRUE(RpcEvaluate(r, p.latitude, p.longitude, p.height, &p.line, &p.sample));
                points.push_back(p);
            }
    return points;
}

TEST(RpcTerms, FollowTheRpc00bOrder) {
    double t[kRpcTerms];
    RpcTermsAt(2.0, 3.0, 5.0, t);  // P, L, H
    const double expected[kRpcTerms] = {1, 3, 2, 5, 6, 15, 10, 9, 4, 25,
                                        30, 27, 12, 75, 18, 8, 50, 45, 20, 125};
    for (int k = 0; k < kRpcTerms; ++k) EXPECT_EQ(t[k], expected[k]) << "term " << k + 1;
}

TEST(RpcFit, RecoversKnownRpcsBetweenItsPoints) {
    const RpcModel known = KnownRpc();
    RpcModel fitted;
    RpcFigures figures;
    std::string reason;
    ASSERT_TRUE(FitRpc(PointsOf(known, 7, 0.0), &fitted, &figures, &reason)) << reason;
    ASSERT_TRUE(CheckRpc(fitted, PointsOf(known, 6, 0.31), &figures));
    EXPECT_LT(figures.maxResidual, 1e-6);
    EXPECT_LE(figures.rmsResidual, figures.maxResidual);
    EXPECT_EQ(figures.fitPoints, 343);
    EXPECT_EQ(figures.checkPoints, 216);
    EXPECT_EQ(RpcVerdict(figures), "");
}

TEST(RpcFit, LongitudesAcrossTheAntimeridianStayInOnePiece) {
    RpcModel known = KnownRpc();
    known.lonOff = 179.9;
    std::vector<RpcGroundPoint> points = PointsOf(known, 6, 0.0);
    for (RpcGroundPoint& p : points)
        if (p.longitude > 180.0) p.longitude -= 360.0;
    RpcModel fitted;
    RpcFigures figures;
    std::string reason;
    ASSERT_TRUE(FitRpc(points, &fitted, &figures, &reason)) << reason;
    ASSERT_TRUE(CheckRpc(fitted, points, &figures));
    EXPECT_LT(figures.maxResidual, 1e-6);
    EXPECT_GT(fitted.maxLon, 180.0);
}

TEST(RpcFit, RefusesWhatCannotBeFitted) {
    const RpcModel known = KnownRpc();
    std::vector<RpcGroundPoint> flat = PointsOf(known, 6, 0.0);
    for (RpcGroundPoint& p : flat) p.height = 100.0;  // no height span: a zero column
    RpcModel fitted;
    RpcFigures figures;
    std::string reason;
    EXPECT_FALSE(FitRpc(flat, &fitted, &figures, &reason));
    EXPECT_NE(reason.find("degenerate"), std::string::npos) << reason;
    std::vector<RpcGroundPoint> few(10, flat.front());
    EXPECT_FALSE(FitRpc(few, &fitted, &figures, &reason));
}

TEST(RpcFit, IllConditionedFitIsRefusedWithItsFigures) {
    // Latitude and longitude moving together leave the plane's directions
    // undetermined.
    std::vector<RpcGroundPoint> points;
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 40; ++i) {
            const double s = i / 39.0;
            points.push_back({10.0 + s, 20.0 + s, 100.0 * k, 1000.0 * s, 900.0 * s + 3.0 * k});
        }
    RpcModel fitted;
    RpcFigures figures;
    std::string reason;
    ASSERT_TRUE(FitRpc(points, &fitted, &figures, &reason)) << reason;
    ASSERT_TRUE(CheckRpc(fitted, points, &figures));
    EXPECT_GT(figures.condition, kRpcMaxCondition);
    const std::string verdict = RpcVerdict(figures);
    EXPECT_NE(verdict.find("ill-conditioned"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("condition"), std::string::npos);
}

TEST(RpcFit, ResidualsOverTheBoundAreRefused) {
    // A kink no ratio of cubics follows.
    RpcModel known = KnownRpc();
    std::vector<RpcGroundPoint> points = PointsOf(known, 8, 0.0);
    for (RpcGroundPoint& p : points) p.line += 500.0 * std::fabs(p.latitude - known.latOff) / known.latScale;
    RpcModel fitted;
    RpcFigures figures;
    std::string reason;
    ASSERT_TRUE(FitRpc(points, &fitted, &figures, &reason)) << reason;
    ASSERT_TRUE(CheckRpc(fitted, points, &figures));
    EXPECT_GT(figures.maxResidual, kRpcMaxResidual);
    const std::string verdict = RpcVerdict(figures);
    EXPECT_NE(verdict.find("misses the model"), std::string::npos) << verdict;
    RpcFigures nan = figures;
    nan.maxResidual = std::nan("");
    EXPECT_NE(RpcVerdict(nan), "");
}

TEST(RidgeSolve, SolvesAnExactSystemAndRejectsBadOnes) {
    RidgeSystem s;
    s.rows = 3;
    s.columns = 2;
    s.a = {1.0, 2.0, 3.0, 1.0, -1.0, 0.5};  // column by column
    s.b = {1.0 * 2 + 1.0 * -1, 2.0 * 2 - 1.0 * -1, 3.0 * 2 + 0.5 * -1};
    RidgeAnswer answer;
    ASSERT_TRUE(SolveRidge(s, 0.0, &answer));
    EXPECT_NEAR(answer.x[0], 2.0, 1e-14);
    EXPECT_NEAR(answer.x[1], -1.0, 1e-14);
    EXPECT_GT(answer.condition, 1.0);
    RidgeSystem zero = s;
    zero.a[3] = zero.a[4] = zero.a[5] = 0.0;
    EXPECT_FALSE(SolveRidge(zero, 0.0, &answer));
    RidgeSystem bad = s;
    bad.b[1] = std::nan("");
    EXPECT_FALSE(SolveRidge(bad, 0.0, &answer));
    RidgeSystem wide = s;
    wide.rows = 1;
    EXPECT_FALSE(SolveRidge(wide, 0.0, &answer));
}

TEST(RpcText, EveryValueReadsBackToTheSameBits) {
    const RpcModel r = KnownRpc();
    std::istringstream text(RpcText(r));
    std::map<std::string, double> values;
    std::string line;
    while (std::getline(text, line)) {
        const size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        values[line.substr(0, colon)] = std::strtod(line.c_str() + colon + 2, nullptr);
    }
    EXPECT_EQ(values.size(), 12u + 4 * 20 + 4);
    EXPECT_EQ(values.at("LINE_OFF"), r.lineOff);
    EXPECT_EQ(values.at("HEIGHT_SCALE"), r.heightScale);
    for (int k = 0; k < kRpcTerms; ++k) {
        const std::string n = std::to_string(k + 1);
        EXPECT_EQ(std::memcmp(&values.at("LINE_NUM_COEFF_" + n), &r.lineNum[k], 8), 0);
        EXPECT_EQ(std::memcmp(&values.at("SAMP_DEN_COEFF_" + n), &r.sampDen[k], 8), 0);
    }
}

}  // namespace
