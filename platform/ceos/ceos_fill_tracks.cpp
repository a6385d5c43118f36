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

void FillEphemerisNodes(const EphemerisData& d, NodeList* list) {
    EphemerisNode* nodes = static_cast<EphemerisNode*>(list->nodes);
    for (size_t k = 0; k < d.points.size(); ++k) {
        const EphemerisPoint& p = d.points[k];
        SetNodeTime(nodes[k].time, p.time);
        nodes[k].x = p.x, nodes[k].y = p.y, nodes[k].z = p.z;
        nodes[k].vx = p.vx, nodes[k].vy = p.vy, nodes[k].vz = p.vz;
    }
}

void FillMatrixNodes(const EphemerisData& d, const ConversionData& c, NodeList* list) {
    EphemerisMatrixNode* nodes = static_cast<EphemerisMatrixNode*>(list->nodes);
    for (size_t k = 0; k < d.points.size(); ++k) {
        SetNodeTime(nodes[k].time, d.points[k].time);
        std::memcpy(nodes[k].firstMatrix, c.pairs[k].first, sizeof nodes[k].firstMatrix);
        std::memcpy(nodes[k].secondMatrix, c.pairs[k].second, sizeof nodes[k].secondMatrix);
    }
}

}  // namespace

bool FillEphemeris(const EphemerisData& d, const ConversionData& c, EphemerisRecord* e) {
    e->count = 0;
    if (!d.ok || !c.ok || c.pairs.size() < d.points.size()) return true;
    NodeList* nodes = NewList<EphemerisNode>(d.points.size());
    NodeList* matrices = nodes == nullptr ? nullptr : NewList<EphemerisMatrixNode>(d.points.size());
    if (matrices == nullptr || !SetTime(&e->startUtc, d.startUtc)) {
        ReleaseNodeList<EphemerisNode>(&nodes);
        ReleaseNodeList<EphemerisMatrixNode>(&matrices);
        return false;
    }
    FillEphemerisNodes(d, nodes);
    FillMatrixNodes(d, c, matrices);
    ReleaseNodeList<EphemerisNode>(&e->nodes);
    ReleaseNodeList<EphemerisMatrixNode>(&e->matrixNodes);
    e->nodes = nodes;
    e->matrixNodes = matrices;
    e->interval = d.interval;
    e->count = int32_t(d.points.size());
    return true;
}

bool FillAttitude(const AttitudeData& d, AttitudeRecord* a) {
    a->count = 0;
    if (!d.ok) return true;
    NodeList* list = NewList<AttitudeNode>(d.nodes.size());
    if (list == nullptr || !SetTime(&a->startUtc, d.startUtc)) {
        ReleaseNodeList<AttitudeNode>(&list);
        return false;
    }
    AttitudeNode* nodes = static_cast<AttitudeNode*>(list->nodes);
    for (size_t k = 0; k < d.nodes.size(); ++k) {
        const AttitudeNodeData& n = d.nodes[k];
        SetNodeTime(nodes[k].time, n.time);
        nodes[k].q1 = n.q1, nodes[k].q2 = n.q2, nodes[k].q3 = n.q3, nodes[k].q4 = n.q4;
        nodes[k].x = n.x, nodes[k].y = n.y, nodes[k].z = n.z;
    }
    ReleaseNodeList<AttitudeNode>(&a->nodes);
    a->nodes = list;
    a->interval = float(d.interval);
    a->count = int32_t(d.nodes.size());
    return true;
}

bool FillSensor(const SensorData& d, SensorRecord* s) {
    if (!d.ok) return true;
    if (s->matrix == nullptr) s->matrix = static_cast<double*>(HostAlloc(9, sizeof(double)));
    if (s->matrix == nullptr) return false;
    std::memcpy(s->matrix, d.matrix, sizeof d.matrix);
    s->sensorScalar = d.focalLength;
    s->pixelSize = d.pixelSize;
    return true;
}

}  // namespace ceos
