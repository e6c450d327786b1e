#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/Plugin.h"
#include "platform/framework/ResourceRegistry.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <future>
#include <ranges>
#include <set>
#include <unordered_map>

namespace tt {
namespace {

/// A loaded library. It is never unloaded: its code may still be referred to by queued messages.
struct Library {
    std::string name;
    void* handle = nullptr;

    template <class Signature>
    Signature* Entry(const char* symbol) const
    {
        // dlsym also searches the libraries that this one links, and those may be plug-ins themselves. The owner is
        // found by address alone, where dladdr would also walk the owner's symbols for the nearest name.
        void* address = dlsym(handle, symbol);
        link_map* own = nullptr;
        dl_find_object owner{};
        if (!address || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || _dl_find_object(address, &owner) != 0 ||
            owner.dlfo_link_map != own)
            return nullptr;
        return reinterpret_cast<Signature*>(address);
    }
};

using ListClasses = void(std::vector<ResourceRegistration>&);

/// What became of each name of a list: its library, or why it could not be opened.
using OpenedLibraries = std::unordered_map<std::string, Result<Library>>;

std::vector<void (*)()> releaseEntries;

/// The worker of `PreloadResourceLibrarys`, while it has not been waited for.
std::future<OpenedLibraries> preloading;

/// The libraries whose `PrepareResource_DLL` has run: the preloading worker's until it is waited for, then the
/// window thread's.
std::set<void*> preparedLibraries;

/// Functions are bound as they are first called, so that a start binds the few that it calls rather than the
/// thousands that the plug-ins and their libraries import. Each is linked with nothing left undefined.
constexpr int kBinding = RTLD_LAZY;

/// Lets a library start, once and as soon as it is open, what its resources will wait for, such as reading files.
void Prepare(const Library& library)
{
    if (!preparedLibraries.insert(library.handle).second)
        return;
    if (const auto prepare = library.Entry<void()>("PrepareResource_DLL"))
        prepare();
}

/// The names of the list, in its order; nothing when it cannot be read, which is a failure of its own.
std::vector<std::string> ListedNames(const Path& listFile, std::vector<PluginFailure>& failures)
{
    const auto list = ReadFile(listFile);
    if (!list) {
        failures.push_back({PathText(listFile.filename()), list.Reason()});
        return {};
    }
    std::vector<std::string> names;
    const std::string lines(list->begin(), list->end());
    for (const std::string_view line : Split(lines, "\r\n"))
        names.emplace_back(Trim(line));
    return names;
}

Result<Library> Open(const Path& folder, const std::string& name)
{
    if (!IsSafeFileName(name))
        return Failure{"文件名无效"};
    void* handle = dlopen((folder / PathFromText(name)).c_str(), kBinding);
    if (!handle)
        return Failure{FromUtf8(dlerror())};
    Library library{name, handle};
    Prepare(library);
    return library;
}

OpenedLibraries Preload(const Path& listFile)
{
    // What fails here is reported by the loading proper, which finds it among these.
    std::vector<PluginFailure> reportedLater;
    OpenedLibraries opened;
    for (const std::string& name : ListedNames(listFile, reportedLater)) {
        if (!opened.contains(name))
            opened.emplace(name, Open(listFile.parent_path(), name));
    }
    return opened;
}

/// The libraries of the list in its order. Those that the preloading opened are taken by their names: opening one
/// again would have the dynamic loader compare its path with that of every library loaded.
std::vector<Library> OpenLibraries(const Path& listFile, const OpenedLibraries& preloaded,
                                   std::vector<PluginFailure>& failures)
{
    std::vector<Library> libraries;
    for (const std::string& name : ListedNames(listFile, failures)) {
        const auto found = preloaded.find(name);
        const Result<Library> library = found != preloaded.end() ? found->second : Open(listFile.parent_path(), name);
        if (library)
            libraries.push_back(*library);
        else
            failures.push_back({name, library.Reason()});
    }
    return libraries;
}

void RegisterExtensions(const std::vector<Library>& libraries)
{
    std::vector<ResourceRegistration> all;
    for (const Library& library : libraries) {
        std::vector<ResourceRegistration> own;
        if (const auto listClasses = library.Entry<ListClasses>("GetResourceClasses_DLL"))
            listClasses(own);
        all.insert(all.end(), own.begin(), own.end());
    }
    std::ranges::stable_sort(all, {}, &ResourceRegistration::id);
    for (const ResourceRegistration& registration : all)
        RegistVQExtResource(registration);
}

Status RegisterByConvention(const Library& library)
{
    const auto getName = library.Entry<std::uint32_t(std::string&)>("GetResourceName_DLL");
    const auto initialise = library.Entry<std::uint32_t()>("InitilizeResource_DLL");
    const auto release = library.Entry<void()>("ReleaseResource_DLL");
    if (!getName || !initialise || !release)
        return Failure{"缺少插件入口"};
    std::string name;
    if (getName(name) != kPluginHandshake || initialise() != kPluginHandshake)
        return Failure{"插件版本不符"};
    releaseEntries.push_back(release);
    return {};
}

}  // namespace

void PreloadResourceLibrarys(const Path& listFile)
{
    if (preloading.valid())
        return;
    preloading = std::async(std::launch::async, [listFile] { return Preload(listFile); });
}

std::vector<PluginFailure> LoadResourceLibrarys(const Path& listFile)
{
    const OpenedLibraries preloaded = preloading.valid() ? preloading.get() : OpenedLibraries();
    std::vector<PluginFailure> failures;
    const std::vector<Library> libraries = OpenLibraries(listFile, preloaded, failures);
    // The home page sets values that the other resources read as they are constructed.
    for (const Library& library : libraries) {
        if (const auto prepare = library.Entry<void()>("StartPageLoadResource_DLL"))
            prepare();
    }
    RegisterExtensions(libraries);
    for (const Library& library : libraries) {
        if (library.Entry<ListClasses>("GetResourceClasses_DLL"))
            continue;
        if (const Status registered = RegisterByConvention(library); !registered)
            failures.push_back({library.name, registered.Reason()});
    }
    for (const PluginFailure& failure : failures)
        LogError("插件 %s 未能加载: %s", failure.plugin, failure.reason);
    return failures;
}

void platform::ReleasePluginLibraries()
{
    for (const auto release : releaseEntries | std::views::reverse)
        release();
    releaseEntries.clear();
}

}  // namespace tt
