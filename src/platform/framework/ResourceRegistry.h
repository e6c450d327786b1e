#pragma once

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

/// Calls `ReleaseResource_DLL` of the loaded convention plug-ins.
void ReleasePluginLibraries();

}  // namespace tt::platform
