#pragma once

#include "base/Export.h"
#include "frameworkapi/framework/CommandValue.h"
#include "frameworkapi/framework/RuntimeClass.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class CKrvNode;
class CMenu;
struct SystemMessage;

/// One command sent to a resource. What the arguments mean is up to the command.
struct ResourceCommand {
    std::uint32_t id = 0;
    CommandValue wParam;
    CommandValue lParam;
    CommandValue buffer;
    int length = 0;
    CommandValue out;
};

/// The object through which the framework drives a plug-in and other plug-ins reach it by name.
///
/// Every resource gets one callback before any gets the next: construction, `OnCreate`, `OnInitResource`; for each
/// user `OnVQKrvServerSet`, `OnOpenUserDocument`, (the user's documents open), `OnAfterOpenUserDocument`,
/// `OnBeforeCloseUserDocument`, (documents and views are saved and closed), `OnCloseUserDocument`; last
/// `OnReleaseResource`. Opening goes in the order of registration, closing in the reverse. A quit begins with
/// `OnBeginQuit`, before anything is saved, and a quit that the user takes back ends with `OnCancelQuit`.
class TT_API CVQResource {
public:
    CVQResource() = default;
    CVQResource(const CVQResource&) = delete;
    CVQResource& operator=(const CVQResource&) = delete;
    virtual ~CVQResource();

    /// Serves a command, on the sender's thread. Unknown commands answer 0.
    virtual CommandValue ResourceData(const ResourceCommand&) { return 0; }

    /// False reports the plug-in as failed; it then gets no further callback and cannot be found.
    virtual bool OnCreate() { return true; }
    virtual void OnInitResource() {}
    /// The login answer, or null when working offline.
    virtual void OnVQKrvServerSet(const CKrvNode*) {}
    virtual void OnOpenUserDocument() {}
    virtual void OnAfterOpenUserDocument() {}
    virtual void OnBeforeCloseUserDocument() {}
    virtual void OnCloseUserDocument() {}
    /// The program is about to save all and end: whatever changes a document or a window's saved state behind the
    /// window thread stops here, so that each file is saved once, after its last change.
    virtual void OnBeginQuit() {}
    /// The user took the quit back: what `OnBeginQuit` stopped goes on.
    virtual void OnCancelQuit() {}
    virtual void OnReleaseResource() {}
    virtual void OnChangeLanguage() {}
    /// The user opened one of the resource's system messages (see `SetSystemMessage`).
    virtual void OnProcessSystemMessage(const SystemMessage&) {}

    /// Fills the main-frame menu called `name` ("报价", "分析周期" ...), each time it opens.
    virtual void GetResourceAppStudioMenu(std::string_view /*name*/, CMenu&) {}
    /// Carries out a command chosen from such a menu.
    virtual void DoResourceAppStudioMenu(std::uint32_t /*command*/) {}
};

/// How a resource is known to the framework.
struct ResourceRegistration {
    int id = 0;
    std::string name;
    std::string caption;
    CRuntimeClass<CVQResource> resourceClass;
};

/// Creates the resource at once and returns it; a name that is taken returns its holder. A resource that comes after
/// start-up gets the callbacks it missed.
TT_API CVQResource* RegistVQExtResource(const ResourceRegistration& registration);

/// The resource of that name, or null when its plug-in is absent. Any thread.
TT_API CVQResource* GetResourceClass(std::string_view name);

/// Sends a command to the named resource; 0 when it is absent. Any thread.
TT_API CommandValue GetResourceData(std::string_view name, std::uint32_t command, CommandValue wParam = {},
                                    CommandValue lParam = {}, CommandValue buffer = {}, int length = 0,
                                    CommandValue out = {});

/// Values that plug-ins leave for each other under a resource's name, for this run only. The resource need not exist.
TT_API void SetRegisterInt(std::string_view resource, int key, int value);
TT_API int GetRegisterInt(std::string_view resource, int key, int fallback = 0);
TT_API void SetRegisterString(std::string_view resource, int key, std::string_view value);
TT_API std::optional<std::string> GetRegisterString(std::string_view resource, int key);

}  // namespace tt
