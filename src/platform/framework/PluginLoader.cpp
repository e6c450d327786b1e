#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Application.h"
#include "platform/framework/PluginDescriptions.h"
#include "platform/framework/ResourceRegistry.h"
#include "platform/framework/WaitingPlugins.h"
#include "platform/framework/Workspace.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <ranges>
#include <set>
#include <span>
#include <unordered_map>

namespace tt {
namespace {

/// The word after a library's name that lets it wait until the first screen has been drawn.
constexpr std::string_view kAfterFirstScreen = "after-first-screen";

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

template <class Range, class Value, class Projection = std::identity>
bool Holds(const Range& range, const Value& value, Projection projection = {})
{
    return std::ranges::find(range, value, projection) != std::ranges::end(range);
}

/// A line of the list.
struct Listed {
    std::string name;
    bool afterFirstScreen = false;
};

/// What became of each name of a list: its library, or why it could not be opened.
using OpenedLibraries = std::unordered_map<std::string, Result<Library>>;

/// What the preloading hands the loading: the libraries that it opened, and the marked ones that it left closed
/// because the last start described them.
struct Preloaded {
    OpenedLibraries opened;
    std::vector<platform::PluginDescription> described;
};

std::vector<void (*)()> releaseEntries;

/// The worker of `PreloadResourceLibrarys`, while it has not been waited for.
std::future<Preloaded> preloading;

/// The libraries whose `PrepareResource_DLL` has run: the preloading worker's until it is waited for, then the
/// window thread's.
std::set<void*> preparedLibraries;

/// The window thread's, from the loading on.
struct MarkedLibraries {
    Path folder;
    Path descriptionsFile;
    /// What each marked library registered, as the last start or this one saw it.
    std::vector<platform::PluginDescription> kept;
    /// The marked libraries that this start registered, with their resources; their views are those that the
    /// resources offered.
    std::vector<platform::PluginDescription> registered;
    /// Opened and waiting until the resources have started.
    std::vector<Library> afterStart;
    /// In the list's order: each opens after those before it, so that the resources keep their order.
    std::deque<platform::PluginDescription> waiting;
    /// Steps asked for an earlier first screen find another number.
    int generation = 0;
};
MarkedLibraries marked;

/// For the lookups of other threads, which must not touch the list.
std::atomic<bool> anyWaiting = false;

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

/// The lines of the list, in its order; nothing when it cannot be read, which is a failure of its own.
std::vector<Listed> ListedLibraries(const Path& listFile, std::vector<PluginFailure>& failures)
{
    const auto list = ReadFile(listFile);
    if (!list) {
        failures.push_back({PathText(listFile.filename()), list.Reason()});
        return {};
    }
    std::vector<Listed> listed;
    for (const std::string_view line : Split(TextOf(*list), "\r\n")) {
        const auto words = Split(line, " \t");
        if (!words.empty())
            listed.push_back({std::string(words[0]), words.size() == 2 && words[1] == kAfterFirstScreen});
        else if (!Trim(line).empty())
            listed.push_back({std::string(Trim(line))});
    }
    return listed;
}

/// Where the descriptions of a list's marked libraries are kept for the next start.
Path DescriptionsFile(const Path& listFile)
{
    return DataPath("tmp\\" + PathText(listFile.stem()) + ".described");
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

/// The description of a marked library that still holds for its file, if the last start kept one.
std::optional<platform::PluginDescription> StillDescribed(const std::vector<platform::PluginDescription>& kept,
                                                          const Path& folder, const Listed& listed)
{
    if (!listed.afterFirstScreen || !IsSafeFileName(listed.name))
        return std::nullopt;
    const auto found = std::ranges::find(kept, listed.name, &platform::PluginDescription::library);
    if (found == kept.end() || !platform::StillDescribes(*found, folder / PathFromText(listed.name)))
        return std::nullopt;
    return *found;
}

/// Prepares those of `later` that an opening brought in as libraries that it links: they are open from then on, and
/// what their resources will wait for starts then, not when the list reaches them.
void PrepareBroughtIn(const Path& folder, std::span<const std::string> later)
{
    std::set<Path> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* names) {
            static_cast<std::set<Path>*>(names)->insert(Path(library->dlpi_name).filename());
            return 0;
        },
        &loaded);
    for (const std::string& name : later) {
        // Only a name that is loaded is asked for: of any other, the loader would open and read the file to compare it.
        if (!IsSafeFileName(name) || !loaded.contains(PathFromText(name)))
            continue;
        // Found only when it is this very file; the reference that this takes is given back at once.
        if (void* handle = dlopen((folder / PathFromText(name)).c_str(), kBinding | RTLD_NOLOAD)) {
            Prepare({name, handle});
            dlclose(handle);
        }
    }
}

Preloaded Preload(const Path& listFile)
{
    // What fails here is reported by the loading proper, which finds it among these.
    std::vector<PluginFailure> reportedLater;
    const std::vector<platform::PluginDescription> kept = platform::ReadPluginDescriptions(DescriptionsFile(listFile));
    const Path folder = listFile.parent_path();
    Preloaded preloaded;
    std::vector<std::string> opening;
    for (const Listed& listed : ListedLibraries(listFile, reportedLater)) {
        if (Holds(opening, listed.name))
            continue;
        if (auto description = StillDescribed(kept, folder, listed))
            preloaded.described.push_back(std::move(*description));
        else
            opening.push_back(listed.name);
    }
    for (std::size_t index = 0; index < opening.size(); ++index) {
        preloaded.opened.emplace(opening[index], Open(folder, opening[index]));
        PrepareBroughtIn(folder, std::span(opening).subspan(index + 1));
    }
    return preloaded;
}

/// When a library's resources are made.
enum class Turn {
    WithTheOthers,
    AfterTheStart,     ///< marked, but not described: made after the others have started, and described then
    AfterFirstScreen,  ///< marked and described: opened when asked for, at the latest after the first screen
};

bool IsExtension(const Library& library)
{
    return library.Entry<ListClasses>("GetResourceClasses_DLL") != nullptr;
}

/// The marked libraries that come after every convention plug-in that is not marked may wait, since conventions
/// are made in the list's order; of them, the described ones after the last that is not described wait for the first
/// screen. Extension plug-ins that are not marked are made by id, before all conventions, wherever they are listed; a
/// marked one waits like a marked convention, in the list's order.
std::vector<Turn> TurnsOf(const std::vector<Listed>& listed, const Preloaded& preloaded)
{
    std::vector<Turn> turns(listed.size(), Turn::WithTheOthers);
    bool allDescribed = true;
    for (std::size_t index = listed.size(); index-- > 0;) {
        if (Holds(preloaded.described, listed[index].name, &platform::PluginDescription::library)) {
            turns[index] = allDescribed ? Turn::AfterFirstScreen : Turn::AfterTheStart;
            continue;
        }
        const auto library = preloaded.opened.find(listed[index].name);
        // A name that the list gained since the preloading is opened with the others.
        if (library == preloaded.opened.end())
            break;
        if (!library->second)
            continue;
        if (!listed[index].afterFirstScreen) {
            if (IsExtension(*library->second))
                continue;
            break;
        }
        turns[index] = Turn::AfterTheStart;
        allDescribed = false;
    }
    return turns;
}

/// Registers the resources of extension plug-ins by rising id; the others are left to `RegisterByConvention`.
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

/// The views that the resources offered from their callbacks, in the frame's order.
std::vector<int> ViewsOfferedBy(const std::vector<std::string>& resources)
{
    std::vector<int> views;
    if (const platform::Workspace* workspace = platform::Workspace::Get()) {
        for (const platform::Workspace::Pane& pane : workspace->panes) {
            if (!pane.document && Holds(resources, pane.offered.resource))
                views.push_back(pane.info.id);
        }
    }
    return views;
}

/// Registers a marked library, with the callbacks that the resources missed, and notes what it registered.
Status RegisterMarked(const Library& library)
{
    auto description = platform::DescribeFile(marked.folder / PathFromText(library.name), library.name);
    const auto before = platform::RegisteredResourceNames();
    Status registered;
    if (IsExtension(library))
        RegisterExtensions({library});
    else
        registered = RegisterByConvention(library);
    if (!registered || !description)
        return registered;
    for (std::string& resource : platform::RegisteredResourceNames()) {
        if (!Holds(before, resource))
            description->resources.push_back(std::move(resource));
    }
    marked.registered.push_back(std::move(*description));
    return registered;
}

/// Opens and registers the first `count` waiting libraries, in the list's order.
void OpenWaiting(std::size_t count)
{
    // Each leaves the queue before it is opened: a resource that is made may ask for the next.
    for (; count > 0 && !marked.waiting.empty(); --count) {
        const platform::PluginDescription next = std::move(marked.waiting.front());
        marked.waiting.pop_front();
        anyWaiting = !marked.waiting.empty();
        const auto library = Open(marked.folder, next.library);
        const Status registered = library ? RegisterMarked(*library) : Status(Failure{library.Reason()});
        if (!registered)
            LogError("插件 %s 未能加载: %s", next.library, registered.Reason());
    }
    platform::DescribeMarkedPlugins();
}

template <class Wanted>
bool OpenWaitingFor(Wanted wanted)
{
    const auto found = std::ranges::find_if(marked.waiting, wanted);
    if (found == marked.waiting.end())
        return false;
    OpenWaiting(static_cast<std::size_t>(found - marked.waiting.begin()) + 1);
    return true;
}

}  // namespace

void platform::DescribeMarkedPlugins()
{
    bool changed = false;
    for (platform::PluginDescription description : marked.registered) {
        description.views = ViewsOfferedBy(description.resources);
        const auto kept = std::ranges::find(marked.kept, description.library, &platform::PluginDescription::library);
        if (kept == marked.kept.end())
            marked.kept.push_back(description);
        else if (*kept != description)
            *kept = description;
        else
            continue;
        changed = true;
    }
    if (changed)
        platform::KeepPluginDescriptions(marked.descriptionsFile, marked.kept);
}

void PreloadResourceLibrarys(const Path& listFile)
{
    if (preloading.valid())
        return;
    preloading = std::async(std::launch::async, [listFile] { return Preload(listFile); });
}

std::vector<PluginFailure> LoadResourceLibrarys(const Path& listFile)
{
    Preloaded preloaded = preloading.valid() ? preloading.get() : Preload(listFile);
    std::vector<PluginFailure> failures;
    const std::vector<Listed> listed = ListedLibraries(listFile, failures);
    const std::vector<Turn> turns = TurnsOf(listed, preloaded);
    marked = {
        .folder = listFile.parent_path(), .descriptionsFile = DescriptionsFile(listFile), .kept = preloaded.described};

    std::vector<Library> libraries;
    std::set<std::string> taken;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        const std::string& name = listed[index].name;
        if (turns[index] == Turn::AfterFirstScreen) {
            const auto described = std::ranges::find(preloaded.described, name, &platform::PluginDescription::library);
            if (described != preloaded.described.end() && taken.insert(name).second)
                marked.waiting.push_back(*described);
            continue;
        }
        const auto found = preloaded.opened.find(name);
        const Result<Library> library =
            found != preloaded.opened.end() ? found->second : Open(listFile.parent_path(), name);
        if (!library)
            failures.push_back({name, library.Reason()});
        else if (turns[index] == Turn::AfterTheStart)
            marked.afterStart.push_back(*library);
        else
            libraries.push_back(*library);
    }
    anyWaiting = !marked.waiting.empty();

    // The home page sets values that the other resources read as they are constructed.
    for (const Library& library : libraries) {
        if (const auto prepare = library.Entry<void()>("StartPageLoadResource_DLL"))
            prepare();
    }
    RegisterExtensions(libraries);
    for (const Library& library : libraries) {
        if (IsExtension(library))
            continue;
        if (const Status registered = RegisterByConvention(library); !registered)
            failures.push_back({library.name, registered.Reason()});
    }
    for (const PluginFailure& failure : failures)
        LogError("插件 %s 未能加载: %s", failure.plugin, failure.reason);
    if (!marked.waiting.empty())
        LogInfo("%d 个插件在首屏之后打开", marked.waiting.size());
    return failures;
}

std::vector<std::string> WaitingResourceLibrarys()
{
    std::vector<std::string> waiting;
    std::ranges::transform(marked.waiting, std::back_inserter(waiting), &platform::PluginDescription::library);
    return waiting;
}

void platform::StartMarkedPlugins(std::vector<PluginFailure>& failures)
{
    for (const Library& library : std::exchange(marked.afterStart, {})) {
        if (const Status registered = RegisterMarked(library); !registered) {
            LogError("插件 %s 未能加载: %s", library.name, registered.Reason());
            failures.push_back({library.name, registered.Reason()});
        }
    }
    platform::DescribeMarkedPlugins();
}

bool platform::OpenWaitingPluginOf(std::string_view resource)
{
    if (!anyWaiting)
        return false;
    if (!IsUiThread()) {
        PostToUiThread([name = std::string(resource)] { OpenWaitingPluginOf(name); });
        return false;
    }
    return OpenWaitingFor(
        [&](const platform::PluginDescription& library) { return Holds(library.resources, resource); });
}

bool platform::OpenWaitingPluginOfView(int viewId)
{
    if (!anyWaiting || !IsUiThread())
        return false;
    return OpenWaitingFor([&](const platform::PluginDescription& library) { return Holds(library.views, viewId); });
}

void platform::OpenWaitingPlugins()
{
    if (anyWaiting && IsUiThread())
        OpenWaiting(marked.waiting.size());
}

void platform::OpenWaitingPluginsAfterFirstScreen()
{
    for (std::size_t step = 0; step < marked.waiting.size(); ++step) {
        AfterFirstScreen([generation = marked.generation] {
            if (generation == marked.generation)
                OpenWaiting(1);
        });
    }
}

void platform::KeepPluginsWaiting()
{
    ++marked.generation;
}

void platform::ReleasePluginLibraries()
{
    for (const auto release : releaseEntries | std::views::reverse)
        release();
    releaseEntries.clear();
    marked = {};
    anyWaiting = false;
}

}  // namespace tt
