// Table cells, read by the toolkit through the cell info it was given.
// The row is checked against the list: a row count above the list's
// entries must never read past the node array.
#include "viewer/sensor_info.h"

namespace {

template <typename Node>
const Node* NodeAt(void* cellInfo, int32_t row) {
    const NodeList* list = static_cast<const NodeList*>(cellInfo);
    if (row < 0 || row >= list->count || list->nodes == nullptr) return nullptr;
    return static_cast<const Node*>(list->nodes) + row;
}

}  // namespace

int32_t GetEphemerisCellValue(void* cellInfo, int32_t row, uint32_t column, double* value) {
    if (cellInfo == nullptr) return 0;
    const EphemerisNode* node = NodeAt<EphemerisNode>(cellInfo, row);
    if (node == nullptr) return 0;
    const double columns[] = {node->x, node->y, node->z, node->vx, node->vy, node->vz};
    if (column < sizeof columns / sizeof columns[0]) *value = columns[column];
    return 1;
}

int32_t GetAttitudeCellValue(void* cellInfo, int32_t row, uint32_t column, double* value) {
    if (cellInfo == nullptr) return 0;
    const AttitudeNode* node = NodeAt<AttitudeNode>(cellInfo, row);
    if (node == nullptr) return 0;
    const double columns[] = {node->q1, node->q2, node->q3, node->q4, node->x, node->y, node->z};
    if (column < sizeof columns / sizeof columns[0]) *value = columns[column];
    return 1;
}

int32_t IgnoreCellValue(void*, int32_t, uint32_t, double*) { return 1; }
