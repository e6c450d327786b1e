#include "platform/framework/ResourceRegistry.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/KrvNode.h"
#include "frameworkapi/framework/Plugin.h"
#include "platform/framework/LiveWindows.h"
#include "platform/framework/WaitingPlugins.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <ranges>
#include <shared_mutex>

namespace tt {
namespace {

struct Entry {
    ResourceRegistration registration;
    std::unique_ptr<CVQResource> object;  // null while it is being constructed
    bool refused = false;

    CVQResource* Working() const { return refused ? nullptr : object.get(); }
};

using ValueKey = std::pair<std::string, int>;

/// Written on the window thread only; the lock is for the workers that read.
struct Registry {
    std::shared_mutex mutex;
    std::vector<Entry> entries;
    std::map<ValueKey, int> integers;
    std::map<ValueKey, std::string> strings;
    bool started = false;
    bool userOpen = false;
    std::optional<CKrvNode> loginAnswer;
    /// Moves on at each change of the entries, written under the lock: what was found by name before it moved is found
    /// again.
    std::atomic<std::uint64_t> generation = 0;

    void Changed() { generation.fetch_add(1, std::memory_order_release); }
};

// Never destroyed: a resource that was not released must not be deleted after its plug-in's statics.
Registry& registry = *new Registry;

/// The resource being called back on the window thread, and at which stage.
platform::ResourceCallback current;
/// How far all resources have come; it only grows, until they are released.
platform::ResourceStage reached = platform::ResourceStage::Made;

/// Calls one resource back as at a stage, which is what the frame sees while the call lasts.
template <class Call>
void CallBack(const std::string& resource, platform::ResourceStage stage, Call call)
{
    const platform::ResourceCallback outer = std::exchange(current, {stage, resource});
    call();
    current = outer;
}

platform::ResourceStage StageOf(void (CVQResource::*callback)())
{
    using enum platform::ResourceStage;
    if (callback == &CVQResource::OnInitResource)
        return Initialised;
    if (callback == &CVQResource::OnOpenUserDocument)
        return DocumentsOpening;
    if (callback == &CVQResource::OnAfterOpenUserDocument)
        return DocumentsOpen;
    return reached;
}

bool Create(std::size_t index)
{
    bool created = false;
    CallBack(registry.entries[index].registration.name, platform::ResourceStage::Made,
             [&] { created = registry.entries[index].object->OnCreate(); });
    if (created)
        return true;
    const std::unique_lock lock(registry.mutex);
    registry.entries[index].refused = true;
    registry.Changed();
    return false;
}

/// Each callback counts as of its stage, so that what the resource offers takes the place it would have had.
void CatchUp(std::size_t index)
{
    using enum platform::ResourceStage;
    CVQResource& resource = *registry.entries[index].object;
    const std::string& name = registry.entries[index].registration.name;
    if (!Create(index))
        return;
    CallBack(name, Initialised, [&] { resource.OnInitResource(); });
    if (!registry.userOpen)
        return;
    CallBack(name, ServerSet,
             [&] { resource.OnVQKrvServerSet(registry.loginAnswer ? &*registry.loginAnswer : nullptr); });
    CallBack(name, DocumentsOpening, [&] { resource.OnOpenUserDocument(); });
    // Made while the documents open, it is told that they are open with the others.
    if (IsUserDocumentOpened())
        CallBack(name, DocumentsOpen, [&] { resource.OnAfterOpenUserDocument(); });
}

struct Working {
    CVQResource* resource;
    std::string name;
};

/// A copy, because a callback may register another resource.
std::vector<Working> WorkingResources()
{
    std::vector<Working> resources;
    for (const Entry& entry : registry.entries) {
        if (entry.Working())
            resources.push_back({entry.Working(), entry.registration.name});
    }
    return resources;
}

template <class Resources, class Call>
void CallEach(const Resources& resources, platform::ResourceStage stage, Call call)
{
    reached = std::max(reached, stage);
    for (const Working& working : resources)
        CallBack(working.name, stage, [&] { call(*working.resource); });
}

const Entry* Find(std::string_view name)
{
    const auto entry =
        std::ranges::find_if(registry.entries, [&](const Entry& e) { return e.registration.name == name; });
    return entry == registry.entries.end() ? nullptr : &*entry;
}

CVQResource* FindWorking(std::string_view name)
{
    {
        const std::shared_lock lock(registry.mutex);
        if (const Entry* entry = Find(name))
            return entry->Working();
    }
    if (!platform::OpenWaitingPluginOf(name))
        return nullptr;
    const std::shared_lock lock(registry.mutex);
    const Entry* entry = Find(name);
    return entry ? entry->Working() : nullptr;
}

/// The resources that a thread found last, each as of a generation of the entries. Commands are sent by name, some
/// many times a second, and each once took the lock and a walk over the names.
class FoundResources {
public:
    CVQResource* Find(std::string_view name, std::uint64_t generation) const
    {
        for (const Found& found : m_found) {
            if (found.generation == generation && found.resource && found.Names(name))
                return found.resource;
        }
        return nullptr;
    }

    void Keep(std::string_view name, std::uint64_t generation, CVQResource* resource)
    {
        if (name.size() > kLongestName)
            return;
        Found& found = m_found[m_next++ % m_found.size()];
        found = {generation, {}, static_cast<std::uint8_t>(name.size()), resource};
        std::ranges::copy(name, found.name.begin());
    }

private:
    static constexpr std::size_t kLongestName = 39;
    /// Plain values, so that the thread's copy needs no construction.
    struct Found {
        std::uint64_t generation;
        std::array<char, kLongestName> name;
        std::uint8_t size;
        CVQResource* resource;

        bool Names(std::string_view wanted) const { return std::string_view(name.data(), size) == wanted; }
    };
    std::array<Found, 4> m_found;
    std::size_t m_next;
};

}  // namespace

CVQResource::~CVQResource() = default;

CVQResource* RegistVQExtResource(const ResourceRegistration& registration)
{
    if (const Entry* taken = Find(registration.name))
        return taken->Working();
    if (!registration.resourceClass)
        return nullptr;

    // The place is taken first: a constructor may register further resources, which belong after it.
    std::unique_lock lock(registry.mutex);
    const std::size_t index = registry.entries.size();
    registry.entries.push_back({registration, nullptr});
    registry.Changed();
    lock.unlock();
    auto object = registration.resourceClass.CreateObject();
    lock.lock();
    registry.entries[index].object = std::move(object);
    registry.Changed();
    lock.unlock();

    if (registry.started)
        CatchUp(index);
    return registry.entries[index].Working();
}

CVQResource* GetResourceClass(std::string_view name)
{
    // A resource found while the entries change is kept as of the generation before, and so found again.
    thread_local constinit FoundResources found{};
    const std::uint64_t generation = registry.generation.load(std::memory_order_acquire);
    if (CVQResource* resource = found.Find(name, generation))
        return resource;
    CVQResource* resource = FindWorking(name);
    if (resource)
        found.Keep(name, generation, resource);
    return resource;
}

CommandValue GetResourceData(std::string_view name, std::uint32_t command, CommandValue wParam, CommandValue lParam,
                             CommandValue buffer, int length, CommandValue out)
{
    CVQResource* resource = GetResourceClass(name);
    return resource ? resource->ResourceData({command, wParam, lParam, buffer, length, out}) : CommandValue();
}

void SetRegisterInt(std::string_view resource, int key, int value)
{
    const std::unique_lock lock(registry.mutex);
    registry.integers[ValueKey(resource, key)] = value;
}

int GetRegisterInt(std::string_view resource, int key, int fallback)
{
    const std::shared_lock lock(registry.mutex);
    const auto found = registry.integers.find(ValueKey(resource, key));
    return found == registry.integers.end() ? fallback : found->second;
}

void SetRegisterString(std::string_view resource, int key, std::string_view value)
{
    const std::unique_lock lock(registry.mutex);
    registry.strings[ValueKey(resource, key)] = value;
}

std::optional<std::string> GetRegisterString(std::string_view resource, int key)
{
    const std::shared_lock lock(registry.mutex);
    const auto found = registry.strings.find(ValueKey(resource, key));
    return found == registry.strings.end() ? std::nullopt : std::optional(found->second);
}

std::vector<PluginFailure> StartResources()
{
    std::vector<PluginFailure> failures;
    if (registry.started)
        return failures;
    for (std::size_t index = 0; index < registry.entries.size(); ++index) {
        if (!Create(index))
            failures.push_back({registry.entries[index].registration.name, "初始化失败"});
    }
    registry.started = true;
    platform::NotifyResources(&CVQResource::OnInitResource);
    platform::StartMarkedPlugins(failures);
    return failures;
}

void ReleaseResources()
{
    if (registry.started)
        platform::NotifyResourcesInReverse(&CVQResource::OnReleaseResource);
    while (!registry.entries.empty()) {
        std::unique_lock lock(registry.mutex);
        auto object = std::move(registry.entries.back().object);
        registry.entries.pop_back();
        registry.Changed();
        lock.unlock();  // its destructor may still send commands to the others
        object.reset();
    }
    platform::ReleasePluginLibraries();
    platform::ForgetWndTemplates();

    const std::unique_lock lock(registry.mutex);
    registry.integers.clear();
    registry.strings.clear();
    registry.started = false;
    reached = platform::ResourceStage::Made;
}

std::vector<std::string> platform::RegisteredResourceNames()
{
    std::vector<std::string> names;
    for (const Entry& entry : registry.entries)
        names.push_back(entry.registration.name);
    return names;
}

void platform::OpenResourcesForUser(const CKrvNode* loginAnswer)
{
    registry.loginAnswer = loginAnswer ? std::optional(*loginAnswer) : std::nullopt;
    const auto resources = WorkingResources();
    registry.userOpen = true;
    const CKrvNode* answer = registry.loginAnswer ? &*registry.loginAnswer : nullptr;
    CallEach(resources, ResourceStage::ServerSet, [&](CVQResource& resource) { resource.OnVQKrvServerSet(answer); });
    CallEach(resources, ResourceStage::DocumentsOpening, [](CVQResource& resource) { resource.OnOpenUserDocument(); });
}

void platform::CloseResourcesForUser()
{
    registry.userOpen = false;
    NotifyResourcesInReverse(&CVQResource::OnCloseUserDocument);
}

void platform::NotifyResources(void (CVQResource::*callback)())
{
    const ResourceStage stage = StageOf(callback);
    CallEach(WorkingResources(), stage, [&](CVQResource& resource) { (resource.*callback)(); });
    // What is offered from now on comes after all that the documents' opening offered.
    if (stage == ResourceStage::DocumentsOpen)
        reached = ResourceStage::Running;
}

void platform::NotifyResourcesInReverse(void (CVQResource::*callback)())
{
    const auto resources = WorkingResources();
    CallEach(resources | std::views::reverse, StageOf(callback),
             [&](CVQResource& resource) { (resource.*callback)(); });
}

platform::ResourceCallback platform::CurrentResourceCallback()
{
    return current.resource.empty() ? ResourceCallback{reached, {}} : current;
}

}  // namespace tt
