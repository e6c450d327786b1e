#pragma once

#include "frameworkapi/framework/Resource.h"

#include <filesystem>

namespace tt {

/// What the entry points of a convention plug-in answer.
inline constexpr std::uint32_t kPluginHandshake = 0x54545031;

/// A plug-in that is not running, and why.
struct PluginFailure {
    std::string plugin;
    std::string reason;
};

/// Loads the libraries named in a list file (one a line, beside the list) and registers their resources: those of the
/// extension plug-ins by rising id, then the convention plug-ins in the list's order. Before either, the home page's
/// `extern "C" void StartPageLoadResource_DLL()` is called. A library's `extern "C" void PrepareResource_DLL()` is
/// called once, as soon as the library is open and possibly on a worker, before any resource is made: it may start
/// on workers of its own what its resources will need, and must return at once.
///
/// A plug-in of either kind whose line ends in "after-first-screen" and that comes after every convention plug-in that
/// does not is registered only after the others have started, with the callbacks that they had; what it registered is
/// kept under the data root for the next start with its library's time and size. That start leaves it closed while
/// the description holds, and opens it once the user's first screen is drawn, or at once where one of its resources
/// or views is asked for: each opens after those listed before it, so that the resources keep their order.
TT_API std::vector<PluginFailure> LoadResourceLibrarys(const std::filesystem::path& listFile);

/// Starts opening the libraries of a list file on a worker, so that the dynamic loader binds them while the window
/// thread makes the application and its main window; `LoadResourceLibrarys` waits for it and reports what failed.
/// Opening runs no plug-in entry but `PrepareResource_DLL`.
TT_API void PreloadResourceLibrarys(const std::filesystem::path& listFile);

/// The libraries that wait to be opened after the first screen, in the list's order.
TT_API std::vector<std::string> WaitingResourceLibrarys();

/// Calls `OnCreate`, then `OnInitResource`, of every resource; returns those that refused.
TT_API std::vector<PluginFailure> StartResources();

/// Releases and deletes all resources and forgets the registered values. The libraries stay mapped.
TT_API void ReleaseResources();

}  // namespace tt

/// The entry point of an extension plug-in, in one of its source files, outside any namespace:
/// `TT_EXTENSION_PLUGIN({100, "ROZUVUver", "行情数据", tt::RuntimeClassOf<CROZUVUver>()}, {1002, ...})`.
#define TT_EXTENSION_PLUGIN(...)                                                                                       \
    extern "C" TT_API void GetResourceClasses_DLL(std::vector<tt::ResourceRegistration>& classes)                      \
    {                                                                                                                  \
        classes = std::vector<tt::ResourceRegistration>{__VA_ARGS__};                                                  \
    }

/// The three entry points of a convention plug-in, likewise:
/// `TT_CONVENTION_PLUGIN(4604, "RejectDesk", "废单处理", CVQResource_RejectDesk)`.
#define TT_CONVENTION_PLUGIN(id, name, caption, Class)                                                                 \
    extern "C" TT_API std::uint32_t GetResourceName_DLL(std::string& resourceName)                                     \
    {                                                                                                                  \
        resourceName = name;                                                                                           \
        return tt::kPluginHandshake;                                                                                   \
    }                                                                                                                  \
    extern "C" TT_API std::uint32_t InitilizeResource_DLL()                                                            \
    {                                                                                                                  \
        tt::RegistVQExtResource({id, name, caption, tt::RuntimeClassOf<Class>()});                                     \
        return tt::kPluginHandshake;                                                                                   \
    }                                                                                                                  \
    extern "C" TT_API void ReleaseResource_DLL() {}
