// The leader's image-to-ground polynomials (map projection record, blocks
// of 40 B8 from offset 1964), as the derived attitude uses them.
#ifndef ORVU_PLATFORM_CEOS_DERIVE_POLYNOMIAL_H
#define ORVU_PLATFORM_CEOS_DERIVE_POLYNOMIAL_H

#include <cstdint>
#include <string>

#include "ceos/ceos_layout.h"

namespace ceos {

// One block: latitude(p, l), longitude(p, l) in degrees, then p(lat, lon),
// l(lat, lon), ten terms each in the order
// 1, x, y, x·y, x², y², x²·y, x·y², x³, y³ (x the column, y the line), the
// pixels and lines counted from 1 as products count them.
struct PolynomialBlock {
    const double* coefficients = nullptr;  // 40 doubles
    uint32_t block = 0;
};

// Degrees of latitude and longitude at 0-based file column p and line l.
void EvaluateGround(const PolynomialBlock& block, double p, double l, double* lat, double* lon);

// Where a polynomial's own columns lie in the scene line. AVNIR-2's band
// files each cover the whole line, so band 1's block serves; PRISM's CCD
// files lie side by side, each less `border` columns at either edge, and
// block b counts in file b's columns. A writer that puts one scene-wide
// polynomial into every slot makes every block the same: then block 0
// serves the whole line.
struct PolynomialLayout {
    bool sceneWide = true;
    uint32_t firstBlock = 0;   // the block of the first image file
    uint32_t blocks = 1;       // the blocks in use, from firstBlock
    int64_t filePixels = 0;    // pixels per line of each image file
    int64_t border = 0;        // columns at either edge of a file outside the scene
};

// The one mapping from a polynomial's (block, file column) to the scene
// column, and back.
double SceneColumn(const PolynomialLayout& layout, uint32_t block, double fileColumn);
// The block covering a scene column and that column in the block's file.
void FileColumn(const PolynomialLayout& layout, double sceneColumn, uint32_t* block, double* fileColumn);

// What the layout follows from: block n − 1 holds CCD (band) n, so the
// first image file's block is its CCD number less 1; one block per file.
struct LayoutFacts {
    uint32_t blocksMax = 0;     // the sensor's slots
    uint32_t firstBlock = 0;
    uint32_t files = 0;         // image files of the dataset
    int64_t filePixels = 0;
    bool filesSideBySide = false;
};

// The layout of the blocks read; when the blocks in use are all equal the
// polynomial is scene-wide.
PolynomialLayout LayoutOf(const double (*blocks)[led::kPolynomialDoubles], const LayoutFacts& facts);

// Why a block cannot serve (non-finite, all zero, no gradient in the line or
// across it), or empty when it can. `offset` is set to the byte offset of
// the field found wrong, in the map projection record.
std::string CheckBlock(const PolynomialBlock& block, double columns, double rows, uint32_t* offset);

}  // namespace ceos

#endif
