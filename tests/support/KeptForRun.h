// The game never frees its long-lived objects (the level, its models, agents, HUD texts...); a test that
// builds such objects keeps them reachable for the whole run in the same way, so that LeakSanitizer
// reports only real leaks. The container is never destroyed: a static vector would be freed before the
// leak check at exit and leave its objects unreachable.
#pragma once

#include <vector>

template <typename T>
T* keptForRun(T* object) {
    static auto* kept = new std::vector<T*>();
    kept->push_back(object);
    return object;
}
