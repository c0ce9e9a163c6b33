/*
 * Checks that Singleton<Service>::getInstance constructs Service only on the first call and
 * returns that same object afterwards, counting constructions in a file-level counter.
 */
#include "Singleton.h"

#include <gtest/gtest.h>

namespace {

int constructions = 0;

class Service : public Singleton<Service> {
public:
    Service() { ++constructions; }
    int value = 0;
};

TEST(Singleton, CreatesOneInstanceOnFirstUseAndKeepsIt) {
    // Zero here shows that nothing was built before the first getInstance call.
    EXPECT_EQ(constructions, 0);
    Service* first = Service::getInstance();
    first->value = 42;
    EXPECT_EQ(constructions, 1);
    EXPECT_EQ(Service::getInstance(), first);
    EXPECT_EQ(Service::getInstance()->value, 42);
    EXPECT_EQ(constructions, 1);
}

} // namespace
