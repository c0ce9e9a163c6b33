#pragma once

class Node;

// Objects that have left play (exploded rockets, dead sheep and wolves, spent particles and systems)
// are unlinked from the level's list but never deleted: a list walk may still be passing through
// them. They are parked here so that they stay reachable for the rest of the run.
void keepSpent(Node* node);
