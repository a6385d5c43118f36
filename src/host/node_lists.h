/* The one release of a node list, shared by the module, the reader and the
 * tools: each node's time record, the node block, then the holder. Every
 * node type has its `time` member first; a null time is skipped, so a list
 * whose filling stopped part way is released whole. */
#ifndef ORVU_NODE_LISTS_H
#define ORVU_NODE_LISTS_H

#include "host/host_core.h"
#include "orvu/records.h"

template <typename Node>
void ReleaseNodeList(NodeList** place) {
    NodeList* list = *place;
    if (list == nullptr) return;
    Node* nodes = static_cast<Node*>(list->nodes);
    for (int32_t i = 0; nodes != nullptr && i < list->count; ++i) HostFree(nodes[i].time);
    HostFree(nodes);
    HostFree(list);
    *place = nullptr;
}

#endif
