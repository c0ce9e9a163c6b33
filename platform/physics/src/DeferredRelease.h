// Releases made while callbacks run, held until the callbacks are over: a callback may release what it
// is told about, or the object it was called for, and the caller can still ask whether it is live.
#pragma once

#include <memory>
#include <vector>

namespace nxbt {

template <typename T>
class DeferredRelease {
public:
    // A run of callbacks, for as long as it exists; runs may nest, and the outermost one frees.
    class Round {
    public:
        explicit Round(DeferredRelease& releases) : owner(releases) { ++owner.depth; }
        ~Round() {
            if (--owner.depth == 0) {
                owner.held.clear();
            }
        }
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        DeferredRelease& owner;
    };

    // Destroys the object now outside callbacks, at the end of the outermost round inside them.
    void release(std::unique_ptr<T> object) {
        if (depth > 0) {
            held.push_back(std::move(object));
        }
    }

private:
    int depth = 0;
    std::vector<std::unique_ptr<T>> held;
};

} // namespace nxbt
