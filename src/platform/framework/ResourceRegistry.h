#pragma once

#include <string>
#include <vector>

namespace tt {
class CKrvNode;
class CVQResource;
}  // namespace tt

namespace tt::platform {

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
