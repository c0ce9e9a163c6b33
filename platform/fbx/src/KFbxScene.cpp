/*
 * Holds a scene as a replaceable SceneContent. It starts from SceneBuilder's empty scene, and
 * Replace swaps in new content once an import has built it. Create adds each scene to the
 * manager's scenes list, which owns it, so callers get a non-owning pointer.
 */
#include "KFbxScene.h"

#include "KFbxSdkManager.h"
#include "SceneBuilder.h"
#include "SceneContent.h"

#include <cstring>
#include <exception>

namespace {

// Linear, case-sensitive search that returns the first matching take's position in takes. A null
// or unknown name gives -1, which the callers below treat as no such take and leave the current
// take unchanged.
int findTake(const fbxscene::SceneContent& content, const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < content.takes.size(); ++i) {
        if (std::strcmp(content.takes[i]->mName.Buffer(), name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

KFbxScene::KFbxScene() : content(fbxscene::SceneBuilder::emptyScene()) {}
KFbxScene::~KFbxScene() = default;

KFbxScene* KFbxScene::Create(KFbxSdkManager* manager, const char* /*name*/) {
    if (manager == nullptr) {
        return nullptr;
    }
    try {
        // If allocation or the list's growth throws, the exception is caught and reported as a
        // null scene instead of escaping.
        manager->scenes.emplace_back(new KFbxScene());
        return manager->scenes.back().get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void KFbxScene::Replace(std::unique_ptr<fbxscene::SceneContent> imported) {
    content = std::move(imported);
}

KFbxNode* KFbxScene::GetRootNode() const {
    return content->root.get();
}

void KFbxScene::FillTakeNameArray(KArrayTemplate<KString*>& names) const {
    names.Clear();
    for (const auto& name : content->takeNames) {
        names.Add(name.get());
    }
}

bool KFbxScene::SetCurrentTake(const char* takeName) {
    const int take = findTake(*content, takeName);
    if (take < 0) {
        return false;
    }
    content->currentTake = take;
    return true;
}

KFbxTakeInfo* KFbxScene::GetTakeInfo(const char* takeName) const {
    const int take = findTake(*content, takeName);
    return take < 0 ? nullptr : content->takes[static_cast<size_t>(take)].get();
}
