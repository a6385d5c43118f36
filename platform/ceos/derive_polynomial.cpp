#include "ceos/derive_polynomial.h"

#include <cmath>
#include <cstring>

namespace ceos {

namespace {

double Terms(const double* c, double x, double y) {
    return c[0] + c[1] * x + c[2] * y + c[3] * x * y + c[4] * x * x + c[5] * y * y + c[6] * x * x * y +
           c[7] * x * y * y + c[8] * x * x * x + c[9] * y * y * y;
}

uint32_t CoefficientOffset(uint32_t block, uint32_t index) {
    return led::kPolynomialStart + block * led::kPolynomialBlockBytes + index * 8;
}

}  // namespace

// The polynomials' first pixel and line are 1, ours 0.
constexpr double kOrigin = 1.0;

void EvaluateGround(const PolynomialBlock& block, double p, double l, double* lat, double* lon) {
    *lat = Terms(block.coefficients, p + kOrigin, l + kOrigin);
    *lon = Terms(block.coefficients + 10, p + kOrigin, l + kOrigin);
}

double SceneColumn(const PolynomialLayout& layout, uint32_t block, double fileColumn) {
    if (layout.sceneWide) return fileColumn;
    const int64_t step = layout.filePixels - 2 * layout.border;
    const int64_t file = int64_t(block) - int64_t(layout.firstBlock);
    return static_cast<double>(file * step - layout.border) + fileColumn;
}

void FileColumn(const PolynomialLayout& layout, double sceneColumn, uint32_t* block, double* fileColumn) {
    const int64_t step = layout.filePixels - 2 * layout.border;
    if (layout.sceneWide || step <= 0) {
        *block = layout.firstBlock;
        *fileColumn = sceneColumn;
        return;
    }
    double file = std::floor(sceneColumn / static_cast<double>(step));
    if (file < 0.0) file = 0.0;
    if (file > static_cast<double>(layout.blocks - 1)) file = static_cast<double>(layout.blocks - 1);
    *block = layout.firstBlock + static_cast<uint32_t>(file);
    *fileColumn = sceneColumn - SceneColumn(layout, *block, 0.0);
}

PolynomialLayout LayoutOf(const double (*blocks)[led::kPolynomialDoubles], const LayoutFacts& facts) {
    PolynomialLayout layout;
    layout.filePixels = facts.filePixels;
    layout.firstBlock = facts.firstBlock < facts.blocksMax ? facts.firstBlock : 0;
    if (!facts.filesSideBySide) return layout;
    const uint32_t room = facts.blocksMax - layout.firstBlock;
    layout.blocks = facts.files < 1 ? 1 : (facts.files < room ? facts.files : room);
    const uint32_t first = layout.firstBlock;
    for (uint32_t b = first + 1; b < first + layout.blocks; ++b) {
        // Bits, not values: the blocks are one block only when they were
        // written as the same numbers, signed zeros and all.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (std::memcmp(blocks[b], blocks[first], sizeof blocks[first]) != 0) layout.sceneWide = false;
    }
    // PRISM's CCD files overlap: 16 columns at either edge of each file lie
    // outside the scene line.
    if (!layout.sceneWide) layout.border = 16;
    if (layout.sceneWide) layout.blocks = 1;
    return layout;
}

std::string CheckBlock(const PolynomialBlock& block, double columns, double rows, uint32_t* offset) {
    bool zero = true;
    for (uint32_t k = 0; k < 20; ++k) {
        *offset = CoefficientOffset(block.block, k);
        if (!std::isfinite(block.coefficients[k])) return "polynomial coefficient is not finite";
        zero = zero && block.coefficients[k] == 0.0;
    }
    *offset = CoefficientOffset(block.block, 0);
    if (zero) return "image-to-ground polynomial is all zero";
    // Ground distance, in degrees, between the ends of the line and of the
    // sweep; a block that does not move with either is degenerate.
    double lat0, lon0, latP, lonP, latL, lonL;
    EvaluateGround(block, 0.0, 0.0, &lat0, &lon0);
    EvaluateGround(block, columns, 0.0, &latP, &lonP);
    EvaluateGround(block, 0.0, rows, &latL, &lonL);
    const double across = std::hypot(latP - lat0, lonP - lon0), along = std::hypot(latL - lat0, lonL - lon0);
    *offset = CoefficientOffset(block.block, 1);
    if (!(across > 1e-9)) return "image-to-ground polynomial does not change across the line";
    // A scene of one line has no sweep to change along.
    if (rows <= 0.0) return std::string();
    *offset = CoefficientOffset(block.block, 2);
    if (!(along > 1e-9)) return "image-to-ground polynomial does not change along the sweep";
    // Parallel gradients map the image onto a line on the ground.
    const double cross = (latP - lat0) * (lonL - lon0) - (lonP - lon0) * (latL - lat0);
    *offset = CoefficientOffset(block.block, 0);
    if (!(std::fabs(cross) > 1e-6 * across * along)) {
        return "image-to-ground polynomial maps the image onto a line";
    }
    return std::string();
}

}  // namespace ceos
