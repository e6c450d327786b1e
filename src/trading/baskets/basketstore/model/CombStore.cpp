/*
 * Holds one store's baskets in memory, reads them from a folder on a loader thread, and passes
 * every change on to files, hooks and windows. Changes follow one pattern: alter the list under
 * m_mutex, release it, then call the hooks and Notify, which hands the delivery to the window
 * thread when a post hook is set. Readers get copies, so nothing outside holds a reference into
 * the list. The counter for new user codes is shared by all stores and is raised as baskets load
 * or are added.
 */
#include "trading/baskets/basketstore/model/CombStore.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "trading/core/api/DeskSaves.h"
#include "trading/core/api/LockedCopy.h"

namespace tt::baskets {
namespace {

/// A user basket that an old version kept under the id that the system's CSI 500 basket has now.
constexpr std::int64_t kRetiredBasketId = 900003;

// The doubles are compared exactly, so the smallest move counts as a change.
bool SameValues(const VQCOMBHEAD& a, const VQCOMBHEAD& b)
{
    return a.atUpperLimit == b.atUpperLimit && a.atLowerLimit == b.atLowerLimit && a.halted == b.halted &&
           a.marketValue == b.marketValue && a.changeRatio == b.changeRatio && a.changeAmount == b.changeAmount;
}

// Takes over the six computed figures alone; the code, kind and member count stay as the store has
// them.
void CopyValues(const VQCOMBHEAD& from, VQCOMBHEAD& to)
{
    to.atUpperLimit = from.atUpperLimit;
    to.atLowerLimit = from.atLowerLimit;
    to.halted = from.halted;
    to.marketValue = from.marketValue;
    to.changeRatio = from.changeRatio;
    to.changeAmount = from.changeAmount;
}

}  // namespace

void BasketCounter::RaiseTo(std::string_view code)
{
    if (code.empty() || code.front() == '9')
        return;
    const int number = ToInt(code);
    int next = m_next;
    // Two stores may load at once. A failed exchange puts the current value into next, and the
    // test is made again, so a lower code cannot overwrite a higher one.
    while (number > next && !m_next.compare_exchange_weak(next, number)) {
    }
}

BasketCounter& Counter()
{
    static BasketCounter counter;
    return counter;
}

CombStore::CombStore(int type, Path folder, StoreHooks hooks)
    : m_type(type), m_folder(std::move(folder)), m_hooks(std::move(hooks))
{
    // A folder that cannot be made is only logged; the store goes on in memory.
    if (const Status made = CreateFolder(m_folder); !made)
        LogWarning("basket folder %s: %s", PathText(m_folder), made.Reason());
}

CombStore::~CombStore()
{
    WaitLoaded();
}

// Listing the folder and dropping the retired file happen on the caller's thread; reading the
// files happens on the loader.
void CombStore::Load(std::function<void()> loaded)
{
    std::vector<Path> files;
    for (Path& path : ListFiles(m_folder, ".ssi")) {
        const auto id = BasketIdOfFileName(PathText(path.filename()));
        if (!id)
            continue;
        // The system store's own file of that id is the CSI 500 basket, kept like the others for a day without lists.
        if (*id == kRetiredBasketId && m_type != COMB_TYPE_SYSTEM)
            (void)RemoveFile(path);
        else
            files.push_back(std::move(path));
    }
    // Gives the baskets the same order at every start, whatever order the listing had.
    std::ranges::sort(files);
    // Assigning to a jthread that still runs joins it first, so a second Load waits for the one
    // before.
    m_loader = std::jthread([this, files = std::move(files), loaded = std::move(loaded)] {
        ReadFiles(files);
        FinishLoad();
        if (loaded)
            loaded();
    });
}

void CombStore::WaitLoaded()
{
    // The loaded callback runs on the loader itself, and a thread cannot join itself, so a wait
    // from there returns at once.
    if (m_loader.joinable() && m_loader.get_id() != std::this_thread::get_id())
        m_loader.join();
}

void CombStore::UseFolder(Path folder)
{
    // The loader must be done before the folder changes and the list is cleared, or it would go on
    // adding the old folder's baskets. The files of that folder are left where they are.
    WaitLoaded();
    m_folder = std::move(folder);
    if (const Status made = CreateFolder(m_folder); !made)
        LogWarning("basket folder %s: %s", PathText(m_folder), made.Reason());
    {
        std::scoped_lock lock(m_mutex);
        m_baskets.clear();
    }
    if (m_hooks.changed)
        m_hooks.changed(COMB_LOADED, nullptr);
    Notify(COMB_NOTIFY, COMB_LOADED);
}

void CombStore::ReadFiles(std::vector<Path> files)
{
    for (const Path& path : files) {
        auto basket = ReadBasketFile(path);
        if (!basket) {
            ReportUnreadable(path, basket.Reason());
            continue;
        }
        // A basket without members is not listed, but its file stays.
        if (basket->rows.empty())
            continue;
        // The lock is taken for one basket at a time, after its file is read, so readers are not
        // held up by the disk and may see a list still growing.
        std::scoped_lock lock(m_mutex);
        Counter().RaiseTo(basket->head.code.view());
        m_baskets.push_back(std::move(*basket));
    }
}

void CombStore::ReportUnreadable(const Path& path, const std::string& reason) const
{
    // Kept aside, so that the basket's next save does not write over what may yet be mended.
    const Result<Path> aside = KeepAside(path);
    std::string text =
        Format("组合文件“%s”无法读取（%s），%s", PathText(path.filename()), reason, KeptAsideText(aside));
    text += m_type == COMB_TYPE_SYSTEM ? "。系统组合将按ETF清单重新生成。" : "，该组合未列出。";
    ReportDamagedFile(text);
}

// Runs on the loader thread and works on a copy, so the hooks are called without the lock. An
// empty store sends no notice; the callback given to Load still runs.
void CombStore::FinishLoad()
{
    std::vector<Basket> loaded = All();
    if (loaded.empty())
        return;
    if (m_hooks.subscribe)
        for (const Basket& basket : loaded)
            m_hooks.subscribe(basket.rows);
    // RaiseTo stops at the highest code itself: with 100005 loaded the counter stands at 100005,
    // and this step moves it to 100006.
    Counter().Increment();
    if (m_hooks.changed)
        m_hooks.changed(COMB_LOADED, nullptr);
    Notify(COMB_NOTIFY, COMB_LOADED);
}

void CombStore::Save(const Basket& given)
{
    Basket basket = given;
    basket.head.memberCount = static_cast<std::int32_t>(basket.rows.size());
    bool added = false;
    {
        // The file is handed over under the same lock as the change in memory, so two saves of one
        // id go out in the order in which the list took them.
        std::scoped_lock lock(m_mutex);
        auto stored = std::ranges::find(m_baskets, +basket.head.id, [](const Basket& b) { return b.head.id; });
        if (stored == m_baskets.end()) {
            m_baskets.push_back(basket);
            added = true;
            Counter().Increment();
        } else {
            *stored = basket;
        }
        // Behind the window thread; the store holds the basket until the program ends whatever the disk says.
        trading::SaveDeskFile(BasketFilePath(m_folder, basket.head.id), BasketFile(basket),
                              {.failed = [id = basket.head.id](const std::string& reason) {
                                  LogError("basket %lld not written: %s", static_cast<long long>(id), reason);
                              }});
    }
    if (m_hooks.subscribe)
        m_hooks.subscribe(basket.rows);
    if (m_hooks.changed)
        m_hooks.changed(added ? COMB_ADDED : COMB_MODIFIED, &basket);
    // Windows get COMB_ADDED for a replaced basket too; the changed hook is what tells the two
    // cases apart.
    Notify(COMB_NOTIFY, COMB_ADDED, basket.head);
}

std::int64_t CombStore::FreeId(std::int64_t wanted) const
{
    std::scoped_lock lock(m_mutex);
    // Starts over for each candidate: with 5 and 6 stored, 5 gives 7. The id is not reserved, so a
    // second call before the basket is saved gives the same one.
    while (std::ranges::any_of(m_baskets, [&](const Basket& b) { return b.head.id == wanted; }))
        ++wanted;
    return wanted;
}

bool CombStore::Delete(std::int64_t id)
{
    std::optional<Basket> removed;
    {
        std::scoped_lock lock(m_mutex);
        const auto stored = std::ranges::find(m_baskets, id, [](const Basket& b) { return b.head.id; });
        if (stored == m_baskets.end())
            return false;
        // Moved out before the erase, because the hook below still needs the basket once the lock
        // is gone.
        removed = std::move(*stored);
        m_baskets.erase(stored);
        (void)RemoveFile(BasketFilePath(m_folder, id));
    }
    if (m_hooks.changed)
        m_hooks.changed(COMB_DELETED, &*removed);
    Notify(COMB_NOTIFY, COMB_DELETED);
    return true;
}

void CombStore::RequestDetail(std::int64_t id)
{
    if (const auto head = Find(id))
        Notify(COMB_SHOW_DETAIL, -1, *head);
}

std::vector<VQCOMBHEAD> CombStore::Heads() const
{
    return trading::MembersUnder(m_mutex, m_baskets, &Basket::head);
}

std::optional<VQCOMBHEAD> CombStore::Find(std::int64_t id) const
{
    std::scoped_lock lock(m_mutex);
    const auto stored = std::ranges::find(m_baskets, id, [](const Basket& b) { return b.head.id; });
    return stored == m_baskets.end() ? std::nullopt : std::optional(stored->head);
}

std::vector<VQCOMBDETAIL> CombStore::Rows(std::int64_t id) const
{
    std::scoped_lock lock(m_mutex);
    const auto stored = std::ranges::find(m_baskets, id, [](const Basket& b) { return b.head.id; });
    return stored == m_baskets.end() ? std::vector<VQCOMBDETAIL>() : stored->rows;
}

std::vector<Basket> CombStore::All() const
{
    return trading::CopyUnder(m_mutex, m_baskets);
}

// Unchanged counts return early and cause no notice. The lock ends before Notify, since without a
// post hook the windows are called right here and may ask the store again.
void CombStore::SetLimitCounts(const VQCOMBHEAD& values)
{
    {
        std::scoped_lock lock(m_mutex);
        const auto stored = std::ranges::find(m_baskets, +values.id, [](const Basket& b) { return b.head.id; });
        if (stored == m_baskets.end())
            return;
        VQCOMBHEAD& head = stored->head;
        if (head.atUpperLimit == values.atUpperLimit && head.atLowerLimit == values.atLowerLimit &&
            head.halted == values.halted)
            return;
        head.atUpperLimit = values.atUpperLimit;
        head.atLowerLimit = values.atLowerLimit;
        head.halted = values.halted;
    }
    Notify(COMB_NOTIFY, COMB_VALUES);
}

// The figures were worked out on copies, so the list may have changed meanwhile. Matching by id
// skips a basket deleted since and leaves one added since alone. Nothing is written to file.
void CombStore::MergeValues(std::span<const VQCOMBHEAD> values, bool notify)
{
    if (values.empty())
        return;
    bool changed = false;
    {
        std::scoped_lock lock(m_mutex);
        for (Basket& basket : m_baskets) {
            const auto given = std::ranges::find(values, +basket.head.id, &VQCOMBHEAD::id);
            if (given == values.end() || SameValues(*given, basket.head))
                continue;
            CopyValues(*given, basket.head);
            changed = true;
        }
    }
    if (notify && changed)
        Notify(COMB_NOTIFY, COMB_VALUES);
}

void CombStore::Notify(WPARAM what, std::int32_t event, std::optional<VQCOMBHEAD> head) const
{
    // The head is captured by value and the notice built at delivery, as the caller's variables
    // may be gone by then. The notice lives just for the NotifyObservers call.
    auto deliver = [this, what, event, head] {
        const CombNotice notice{event, head ? &*head : nullptr};
        NotifyObservers(what, reinterpret_cast<LPARAM>(&notice));
    };
    if (m_hooks.post)
        m_hooks.post(std::move(deliver));
    else
        deliver();
}

}  // namespace tt::baskets
