// Scene ID, product ID and the names of the file set.
#include <cctype>
#include <cmath>
#include <cstdio>

#include "scene_parts.h"

namespace synth {
namespace {

char ViewLetter(View v) { return v == View::Forward ? 'F' : v == View::Backward ? 'B' : 'N'; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// ALOS frames count the argument of latitude in steps of 0.05 degrees.
int32_t FrameOf(const Scene& s) {
    const State st = InertialStateAt(s, s.centreTime);
    const Vec3 n = Unit(Cross(st.position, st.velocity));
    const Vec3 nodeDir{std::cos(s.orbit.ascendingNode), std::sin(s.orbit.ascendingNode), 0.0};
    const double u = std::atan2(Dot(Cross(nodeDir, st.position), n), Dot(nodeDir, st.position));
    const double degrees = std::fmod(u / kDeg + 360.0, 360.0);
    return static_cast<int32_t>(std::lround(degrees / 0.05)) % 7200;
}

}  // namespace

void FillNames(Scene& s) {
    const Options& o = s.options;
    s.orbitNumber = static_cast<int32_t>((1000 + 37 * static_cast<uint64_t>(o.seed)) % 100000);
    s.frame = FrameOf(s);
    char id[32];
    if (o.sensor == Sensor::Prism)
        std::snprintf(id, sizeof id, "ALPSM%c%05d%04d", ViewLetter(o.view), s.orbitNumber, s.frame);
    else
        std::snprintf(id, sizeof id, "ALAV2A%05d%04d", s.orbitNumber, s.frame);
    s.sceneId = id;
    // PRISM product IDs end in the view letter; AVNIR-2's have seven characters.
    s.productId = o.sensor == Sensor::Prism ? std::string("O1B1___") + ViewLetter(o.view) : "O1B1___";
    const std::string part = s.sceneId + "-" + s.productId;
    auto name = [&](const std::string& n) { return o.lowerCase ? Lower(n) : n; };
    s.names.volume = name("VOL-" + part);
    s.names.leader = name("LED-" + part);
    s.names.trailer = name("TRL-" + part);
    s.names.supplement = name("SUP-" + part);
    s.names.images.clear();
    for (int32_t k = 0; k < s.imageFiles; ++k) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "IMG-%02d-", s.firstCcd + k);
        s.names.images.push_back(name(prefix + part));
    }
}

}  // namespace synth
