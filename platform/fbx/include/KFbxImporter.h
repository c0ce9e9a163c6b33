// Opens an FBX file (Initialize) and fills a scene from it (Import). Both return false instead of
// throwing: Initialize when the file cannot be read or is not FBX, Import when its content is malformed,
// of an unsupported version, or inconsistent (indices out of range, connection cycles, ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KFbxSdkManager;
class KFbxScene;

class KFbxImporter {
public:
    static KFbxImporter* Create(KFbxSdkManager* manager, const char* name);

    bool Initialize(const char* fileName);
    bool Import(KFbxScene* scene);
    // Why the last Initialize or Import failed, or "".
    const char* GetLastErrorString() const { return error.c_str(); }

    ~KFbxImporter();
    KFbxImporter(const KFbxImporter&) = delete;
    KFbxImporter& operator=(const KFbxImporter&) = delete;

private:
    KFbxImporter() = default;

    std::vector<uint8_t> bytes;
    bool initialized = false;
    std::string error;
};
