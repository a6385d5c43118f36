// --pixels: image content fixed to the ground, every record whole with its
// prefix, and the trailer's histograms counted from that content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ceos/ceos_layout.h"
#include "ground_pattern.h"
#include "synth_dataset.h"
#include "synth_temp_dir.h"
#include "written_bytes.h"

using namespace synth;

namespace {

struct Written {
    Scene scene;
    std::vector<Bytes> images;
    Bytes trailer;
};

Written Write(const TempDir& dir, Sensor sensor, int64_t lines, bool pixels) {
    Options o;
    o.sensor = sensor;
    o.lines = lines;
    o.pixels = pixels;
    o.outDir = dir.path();
    o.start = *ParseInstant("2006-07-15T01:23:45.500");
    Written w{BuildScene(o), {}, {}};
    WriteDataset(w.scene);
    for (const std::string& name : w.scene.names.images) w.images.push_back(ReadAll(dir.path() + "/" + name));
    w.trailer = ReadAll(dir.path() + "/" + w.scene.names.trailer);
    return w;
}

size_t RecordLength(const Scene& s) { return 412 + size_t(s.filePixels); }
uint8_t PixelAt(const Written& w, int32_t file, int32_t row, int32_t column) {
    return w.images[size_t(file)].at(720 + size_t(row) * RecordLength(w.scene) + 412 + size_t(column));
}

// Each record is numbered through the file (line 0 is record 2) and carries
// its line number and the line's time.
TEST(SynthPixels, EveryRecordHasItsPrefix) {
    TempDir dir("pixels_prefix");
    const Written w = Write(dir, Sensor::Prism, 40, true);
    for (size_t f = 0; f < w.images.size(); ++f) {
        for (int32_t line = 0; line < w.scene.numRows; ++line) {
            const size_t at = 720 + size_t(line) * RecordLength(w.scene);
            ASSERT_EQ(U32(w.images[f], at), uint32_t(line + 2)) << f << " " << line;
            ASSERT_EQ(U32(w.images[f], at + 12), uint32_t(line + 1));
            ASSERT_EQ(U32(w.images[f], at + 16), uint32_t(w.scene.firstCcd + int32_t(f)));
            const int64_t micros = MicrosOfDay(w.scene.sweepStart) + (int64_t(line) * 3702491 + 5000) / 10000;
            ASSERT_EQ(U32(w.images[f], at + 20), uint32_t(micros / 1000));
        }
    }
}

// The overlapping edge columns of neighbouring CCD files see the same
// ground: file k's columns from W - 32 on are file k + 1's first 32.
TEST(SynthPixels, NeighbouringCcdFilesAgreeWhereTheyOverlap) {
    TempDir dir("pixels_overlap");
    const Written w = Write(dir, Sensor::Prism, 60, true);
    const int32_t step = w.scene.filePixels - 32;
    int32_t same = 0, total = 0, edges = 0;
    for (int32_t k = 0; k + 1 < w.scene.imageFiles; ++k) {
        for (int32_t row = 0; row < w.scene.numRows; ++row) {
            for (int32_t c = 0; c < 32; ++c) {
                const uint8_t mine = PixelAt(w, k, row, step + c), theirs = PixelAt(w, k + 1, row, c);
                same += mine == theirs;
                ++total;
                if (c > 0) edges += PixelAt(w, k + 1, row, c) != PixelAt(w, k + 1, row, c - 1);
            }
        }
    }
    // Interpolation knots differ between the files: a checker edge may move
    // by one column, never more.
    EXPECT_GE(same, total - edges - 1);
    EXPECT_GT(same, total * 9 / 10);
}

// Each target is drawn where the writer's camera sees its ground point, in
// the file and column of the column mapping.
TEST(SynthPixels, TargetsLieAtTheirScenePixels) {
    TempDir dir("pixels_targets");
    const Written w = Write(dir, Sensor::Prism, 200, true);
    ASSERT_EQ(w.scene.targets.size(), 5u);
    const int32_t step = w.scene.filePixels - 32;
    for (const GroundTarget& t : w.scene.targets) {
        const int32_t u = int32_t(std::lround(t.column)), v = int32_t(std::lround(t.row));
        const int32_t file = std::min(u / step, w.scene.imageFiles - 1);
        const int32_t column = u - file * step + 16;
        EXPECT_EQ(PixelAt(w, file, v, column), kTargetValue) << t.column << " " << t.row;
        // Ten ground pixels away the checkerboard shows again.
        EXPECT_NE(PixelAt(w, file, v, column + 10), kTargetValue);
        EXPECT_NE(PixelAt(w, file, std::min(v + 10, w.scene.numRows - 1), column), kTargetValue);
    }
}

// One trailer record after the descriptor: I4 counts at 12 and 16, then a
// histogram per CCD slot from 20, counted from the pixels written.
TEST(SynthPixels, TrailerHoldsTheHistogramsOfTheContent) {
    struct Case {
        Sensor sensor;
        bool pixels;
        uint32_t slots;
    } cases[] = {{Sensor::Prism, true, 8}, {Sensor::Avnir2, true, 4}, {Sensor::Prism, false, 8}};
    for (const Case& c : cases) {
        TempDir dir("pixels_trailer");
        const Written w = Write(dir, c.sensor, 30, c.pixels);
        const Bytes& t = w.trailer;
        const size_t length = 20 + c.slots * 1024 + 248;
        ASSERT_EQ(t.size(), 720 + length);
        EXPECT_EQ(U32(t, 720), 2u);
        EXPECT_EQ(U32(t, 720 + 8), uint32_t(length));
        EXPECT_EQ(std::string(t.begin() + 720 + 12, t.begin() + 720 + 20), "   1   1");
        for (uint32_t slot = 0; slot < c.slots; ++slot) {
            std::vector<uint32_t> counted(256, 0);
            const int32_t file = int32_t(slot) + 1 - w.scene.firstCcd;
            if (file >= 0 && file < w.scene.imageFiles) {
                for (int32_t row = 0; row < w.scene.numRows; ++row) {
                    for (int32_t col = 0; col < w.scene.filePixels; ++col) ++counted[PixelAt(w, file, row, col)];
                }
            }
            for (uint32_t bin = 0; bin < 256; ++bin) {
                ASSERT_EQ(U32(t, 720 + 20 + slot * 1024 + bin * 4), counted[bin]) << slot << " " << bin;
            }
        }
        // Content shows: without --pixels every count is in bin 0; with it
        // the first file holds checkerboard levels.
        const uint32_t first = 720 + 20 + 1024 * uint32_t(w.scene.firstCcd - 1);
        EXPECT_EQ(U32(t, first) == uint32_t(w.scene.numRows * w.scene.filePixels), !c.pixels);
    }
}

}  // namespace
