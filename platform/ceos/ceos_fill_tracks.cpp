#include <cstring>

#include "ceos/ceos_fill.h"
#include "host/host_core.h"
#include "host/node_lists.h"

namespace ceos {

namespace {

// A node list of n nodes of type Node, each with its own time record; null
// (nothing left allocated) when the host heap runs out.
template <typename Node>
NodeList* NewList(size_t n) {
    NodeList* list = static_cast<NodeList*>(HostAlloc(1, sizeof(NodeList)));
    Node* nodes = static_cast<Node*>(HostAlloc(n, sizeof(Node)));
    bool ok = list != nullptr && nodes != nullptr;
    for (size_t i = 0; ok && i < n; ++i) {
        nodes[i].time = static_cast<UtcDateTime*>(HostAlloc(1, sizeof(UtcDateTime)));
        ok = nodes[i].time != nullptr;
    }
    if (list == nullptr) {
        HostFree(nodes);  // no time was made without a holder
        return nullptr;
    }
    list->count = int32_t(n);
    list->nodes = nodes;
    // The blocks come zeroed: the times not made are null, the rest freed.
    if (!ok) ReleaseNodeList<Node>(&list);
    return list;
}

void SetNodeTime(UtcDateTime* time, const UtcDateTime& value) {
    *time = value;
    time->padding = 0;
}

void FillEphemerisNodes(const EphemerisData& ephemeris, NodeList* list) {
    EphemerisNode* nodes = static_cast<EphemerisNode*>(list->nodes);
    for (size_t k = 0; k < ephemeris.points.size(); ++k) {
        const EphemerisPoint& p = ephemeris.points[k];
        SetNodeTime(nodes[k].time, p.time);
        nodes[k].x = p.x, nodes[k].y = p.y, nodes[k].z = p.z;
        nodes[k].vx = p.vx, nodes[k].vy = p.vy, nodes[k].vz = p.vz;
    }
}

void FillMatrixNodes(const EphemerisData& ephemeris, const ConversionData& conversion, NodeList* list) {
    EphemerisMatrixNode* nodes = static_cast<EphemerisMatrixNode*>(list->nodes);
    for (size_t k = 0; k < ephemeris.points.size(); ++k) {
        SetNodeTime(nodes[k].time, ephemeris.points[k].time);
        std::memcpy(nodes[k].firstMatrix, conversion.pairs[k].first, sizeof nodes[k].firstMatrix);
        std::memcpy(nodes[k].secondMatrix, conversion.pairs[k].second, sizeof nodes[k].secondMatrix);
    }
}

}  // namespace

bool FillEphemeris(const EphemerisData& ephemeris, const ConversionData& conversion, EphemerisRecord* record) {
    record->count = 0;
    if (!ephemeris.ok || !conversion.ok || conversion.pairs.size() < ephemeris.points.size()) return true;
    NodeList* nodes = NewList<EphemerisNode>(ephemeris.points.size());
    NodeList* matrices = nodes == nullptr ? nullptr : NewList<EphemerisMatrixNode>(ephemeris.points.size());
    if (matrices == nullptr || !SetTime(&record->startUtc, ephemeris.startUtc)) {
        ReleaseNodeList<EphemerisNode>(&nodes);
        ReleaseNodeList<EphemerisMatrixNode>(&matrices);
        return false;
    }
    FillEphemerisNodes(ephemeris, nodes);
    FillMatrixNodes(ephemeris, conversion, matrices);
    ReleaseNodeList<EphemerisNode>(&record->nodes);
    ReleaseNodeList<EphemerisMatrixNode>(&record->matrixNodes);
    record->nodes = nodes;
    record->matrixNodes = matrices;
    record->interval = ephemeris.interval;
    record->count = int32_t(ephemeris.points.size());
    return true;
}

bool FillAttitude(const AttitudeData& attitude, AttitudeRecord* record) {
    record->count = 0;
    if (!attitude.ok) return true;
    NodeList* list = NewList<AttitudeNode>(attitude.nodes.size());
    if (list == nullptr || !SetTime(&record->startUtc, attitude.startUtc)) {
        ReleaseNodeList<AttitudeNode>(&list);
        return false;
    }
    AttitudeNode* nodes = static_cast<AttitudeNode*>(list->nodes);
    for (size_t k = 0; k < attitude.nodes.size(); ++k) {
        const AttitudeNodeData& n = attitude.nodes[k];
        SetNodeTime(nodes[k].time, n.time);
        nodes[k].q1 = n.q1, nodes[k].q2 = n.q2, nodes[k].q3 = n.q3, nodes[k].q4 = n.q4;
        nodes[k].x = n.x, nodes[k].y = n.y, nodes[k].z = n.z;
    }
    ReleaseNodeList<AttitudeNode>(&record->nodes);
    record->nodes = list;
    record->interval = float(attitude.interval);
    record->count = int32_t(attitude.nodes.size());
    return true;
}

bool FillSensor(const SensorData& sensor, SensorRecord* record) {
    if (!sensor.ok) return true;
    if (record->matrix == nullptr) record->matrix = static_cast<double*>(HostAlloc(9, sizeof(double)));
    if (record->matrix == nullptr) return false;
    std::memcpy(record->matrix, sensor.matrix, sizeof sensor.matrix);
    record->sensorScalar = sensor.focalLength;
    record->pixelSize = sensor.pixelSize;
    return true;
}

}  // namespace ceos
