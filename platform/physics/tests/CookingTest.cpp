#include "NxCooking.h"
#include <gtest/gtest.h>
TEST(Cooking, Placeholder) { EXPECT_NE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION), nullptr); }
