// A test suite that reads the asset set: it is written once into a directory of its own before the
// suite's first test and removed after its last.
#pragma once

#include "AssetSet.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class AssetSetOnDisk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = new TempFolder;
        ASSERT_EQ(assetgen::writeAssetSet(directory->path().string()), "");
    }
    static void TearDownTestSuite() {
        delete directory;
        directory = nullptr;
    }
    static inline TempFolder* directory = nullptr;
};
