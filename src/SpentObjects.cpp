#include "SpentObjects.h"

#include <vector>

void keepSpent(Node* node) {
    // Never destroyed: it must still hold the objects when the process exits.
    static auto* spent = new std::vector<Node*>();
    spent->push_back(node);
}
