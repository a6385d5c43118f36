/*
 * Replays a finished JSON tree into a sink: Tree and Member call each other down to the leaves,
 * and object members keep their insertion order.
 */
#include "bridges/metadata/tree_sink.h"

using json = nlohmann::ordered_json;

void TreeSink::Tree(const json& tree) {
    if (tree.is_object()) {
        BeginObject();
        for (auto it = tree.begin(); it != tree.end(); ++it) Member(it.key(), it.value());
        EndObject();
    } else if (tree.is_array()) {
        BeginArray();
        for (const auto& item : tree) Tree(item);
        EndArray();
    } else {
        Leaf(tree);
    }
}

void TreeSink::Member(std::string_view name, const json& tree) {
    Key(name);
    Tree(tree);
}
