#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tt {
class CKrvNode;
class CVQResource;
}  // namespace tt

namespace tt::platform {

/// The resources' callbacks in the order in which all of them are called.
enum class ResourceStage { Made, Initialised, ServerSet, DocumentsOpening, DocumentsOpen, Running };

/// The resource that is being called back, and the stage of that call; outside any callback no resource, and the
/// stage that all have reached. A resource registered late is called back as of the stages that it missed.
struct ResourceCallback {
    ResourceStage stage = ResourceStage::Made;
    std::string resource;
};
ResourceCallback CurrentResourceCallback();

/// Where what is offered at `stage` goes among what was offered before, each at the stage that `stageOf` gives: after
/// all of its stage and the earlier ones, where it would have stood had every resource been called back together.
template <class Offers, class StageOf>
auto PlaceOfStage(Offers& offers, ResourceStage stage, StageOf stageOf)
{
    return std::ranges::find_if(offers, [&](const auto& offer) { return std::invoke(stageOf, offer) > stage; });
}

/// Tells every resource the login answer (null offline), then that the user's document opens.
void OpenResourcesForUser(const CKrvNode* loginAnswer);

/// Calls every resource back in the order of registration.
void NotifyResources(void (CVQResource::*callback)());

/// Calls every resource back, the last registered first.
void NotifyResourcesInReverse(void (CVQResource::*callback)());

/// Tells every resource that the user's document has closed.
void CloseResourcesForUser();

/// The names of the resources registered so far, in their order. On the window thread.
std::vector<std::string> RegisteredResourceNames();

/// Calls `ReleaseResource_DLL` of the loaded convention plug-ins, and forgets those that wait to be opened.
void ReleasePluginLibraries();

}  // namespace tt::platform
