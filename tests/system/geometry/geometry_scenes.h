// The synthetic scenes of the geometry tests, each by name and orvu-synth
// options. This is the one list: scripts/compare-model-bits.sh reads the
// scenes from this file too (every {"name", "--options"} pair, one a line)
// and compares the native and the Windows model of each bit for bit, so a
// scene added here is compared as well. Keep each pair on one line.
#ifndef ORVU_TESTS_GEOMETRY_GEOMETRY_SCENES_H
#define ORVU_TESTS_GEOMETRY_GEOMETRY_SCENES_H

#include <ostream>

struct GeometryScene {
    const char* name;
    const char* arguments;
};

inline void PrintTo(const GeometryScene& scene, std::ostream* os) { *os << scene.name; }

// With our SUP file: the model against the writer's own points.
inline constexpr GeometryScene kTruthScenes[] = {
    {"prism_nadir", "--sensor prism --view nadir"},
    {"prism_forward", "--sensor prism --view forward --seed 3"},
    {"prism_backward", "--sensor prism --view backward --seed 5"},
    {"avnir2", "--sensor avnir2 --seed 7"},
    {"prism_midnight", "--sensor prism --view nadir --start 2006-12-31T23:59:57.250"},
    // The nadir radiometer's wide mode: six CCD files side by side.
    {"prism_wide", "--sensor prism --wide --seed 2"},
};

// A track that ends before the scene's last lines.
inline constexpr GeometryScene kTrackEndScene = {"prism_nadir_2000", "--sensor prism --view nadir --lines 2000"};

// The scene of the project command's tests.
inline constexpr GeometryScene kProjectScene = {"prism_forward_default", "--sensor prism --view forward"};

// Without our SUP file, or with a foreign one: the records derived from the leader.
inline constexpr GeometryScene kDerivedScenes[] = {
    {"prism_nadir_none", "--sensor prism --view nadir --no-supplement"},
    {"prism_forward_none", "--sensor prism --view forward --seed 3 --no-supplement"},
    {"prism_backward_none", "--sensor prism --view backward --seed 5 --no-supplement"},
    {"avnir2_none", "--sensor avnir2 --seed 7 --no-supplement"},
    {"prism_nadir_foreign", "--sensor prism --view nadir --foreign-supplement"},
    {"prism_forward_foreign", "--sensor prism --view forward --seed 3 --foreign-supplement"},
    {"prism_backward_foreign", "--sensor prism --view backward --seed 5 --foreign-supplement"},
    {"avnir2_foreign", "--sensor avnir2 --seed 7 --foreign-supplement"},
    {"prism_midnight_none", "--sensor prism --view nadir --start 2006-12-31T23:59:57.250 --no-supplement"},
    // Sweeps far shorter than the track: every margin node is carried.
    {"prism_16_lines_none", "--sensor prism --view forward --lines 16 --no-supplement"},
    {"avnir2_4_lines_none", "--sensor avnir2 --lines 4 --no-supplement"},
    {"prism_wide_none", "--sensor prism --wide --seed 2 --no-supplement"},
    {"prism_wide_foreign", "--sensor prism --wide --seed 2 --foreign-supplement"},
};

// Real AVNIR-2 scenes' 8000 lines (11.84 s): longer than 120 nodes 0.1 s
// apart; the writer's and the derivation's nodes come every 1/8 s.
inline constexpr GeometryScene kFullAvnirScenes[] = {
    {"avnir2_8000_ours", "--sensor avnir2 --lines 8000 --seed 7 --start 2006-07-15T01:23:45.900"},
    {"avnir2_8000_none", "--sensor avnir2 --lines 8000 --seed 7 --start 2006-07-15T01:23:45.900 --no-supplement"},
};

// Days that end in a leap second, late on the day, at noon and across its
// midnight; each without a SUP, with a foreign one and with ours.
inline constexpr GeometryScene kLeapDayScenes[] = {
    {"leap2005_none", "--sensor prism --view backward --seed 5 --start 2005-12-31T23:59:40 --no-supplement"},
    {"leap2005_foreign", "--sensor prism --view backward --seed 5 --start 2005-12-31T23:59:40 --foreign-supplement"},
    {"leap2005_ours", "--sensor prism --view backward --seed 5 --start 2005-12-31T23:59:40"},
    {"leap2008_none", "--sensor prism --view backward --seed 5 --start 2008-12-31T23:59:40 --no-supplement"},
    {"leap2008_foreign", "--sensor prism --view backward --seed 5 --start 2008-12-31T23:59:40 --foreign-supplement"},
    {"leap2008_ours", "--sensor prism --view backward --seed 5 --start 2008-12-31T23:59:40"},
    {"leap2012_none", "--sensor avnir2 --seed 7 --start 2012-06-30T23:59:40 --no-supplement"},
    {"leap2012_foreign", "--sensor avnir2 --seed 7 --start 2012-06-30T23:59:40 --foreign-supplement"},
    {"leap2012_ours", "--sensor avnir2 --seed 7 --start 2012-06-30T23:59:40"},
    {"leap2008_noon_none", "--sensor prism --view backward --seed 5 --start 2008-12-31T12:00:00 --no-supplement"},
    {"leap2008_noon_foreign", "--sensor prism --view backward --seed 5 --start 2008-12-31T12:00:00 --foreign-supplement"},
    {"leap2008_noon_ours", "--sensor prism --view backward --seed 5 --start 2008-12-31T12:00:00"},
    {"leap2008_across_none", "--sensor prism --view nadir --start 2008-12-31T23:59:57 --no-supplement"},
    {"leap2008_across_foreign", "--sensor prism --view nadir --start 2008-12-31T23:59:57 --foreign-supplement"},
    {"leap2008_across_ours", "--sensor prism --view nadir --start 2008-12-31T23:59:57"},
};

#endif
