#include "trading/baskets/basketorders/CombOrderMgr.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Workers.h"
#include "base/WriteBehind.h"
#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/api/BasketOrders.h"
#include "trading/core/api/DamagedFiles.h"
#include "trading/core/api/DeskFiling.h"
#include "trading/core/api/DeskSaves.h"

#include <charconv>

namespace tt::trading::basketorders {
namespace {

/// Said at start of an order whose leg file is missing or damaged: its name and group.
constexpr const char* kLegsLost = "组合单明细文件缺失或损坏(名称：%s, 批号：%s)，将从账号当日委托中按批号恢复。";

/// Said once when a file of an order cannot be written: why. The order goes on, and its files are written again.
constexpr const char* kUnsaved = "组合单无法保存：%s";

/// The view number of the orders read from their folders.
constexpr int kStoredView = kViewId;

/// The id that names an order's folder; 0 for a folder of another name.
std::int64_t IdOfFolder(const Path& folder)
{
    const std::string name = folder.filename().string();
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    return error == std::errc() && end == name.data() + name.size() ? id : 0;
}

/// The head that lets an order's legs be read when its own head is lost: the id is the time that it was made.
COMBORDERHEAD OpenedAt(std::int64_t id)
{
    COMBORDERHEAD head;
    head.orderId = id;
    head.openDate = static_cast<std::int32_t>(id / 1000000);
    head.openTime = static_cast<std::int32_t>(id % 1000000);
    return head;
}

/// Keeps a damaged file of an order aside, so that the order's next write does not cover what may yet be mended; the
/// user hears of it with what became of the order, and the log keeps it under the order's group.
void ReportDamaged(const Path& file, const std::string& reason, std::string_view outcome, std::string_view group)
{
    LogBasket(ReportDamagedDeskFile("组合单文件", file, PathText(file.parent_path().filename() / file.filename()),
                                    reason, outcome),
              group, true);
}

/// The order stored in a folder, its legs read into `order`; nothing for a folder from which no order went out. A
/// damaged file is kept aside and the user told, and the order is taken up from what is left: a lost head from the
/// legs, lost legs from the account's orders of the day of the head's group.
std::optional<COMBORDERHEAD> ReadStored(const Path& folder, CCombOrderData& order)
{
    // The head is written beside the legs before any of them goes: without it nothing went out.
    if (!FileExists(folder / kHeadFile))
        return std::nullopt;
    const Result<COMBORDERHEAD> head = LoadHead(folder);
    if (!head) {
        const std::int64_t id = IdOfFolder(folder);
        const Status legs = id > 0 ? order.Load(OpenedAt(id)) : Status(Failure{"无组合单号"});
        if (!legs) {
            ReportDamaged(folder / kHeadFile, head.Reason(),
                          Format("明细也无法读取（%s），该组合单未能恢复，其委托请查当日委托。", legs.Reason()), {});
            return std::nullopt;
        }
        COMBORDERHEAD made = HeadOfLegs(id, order.LegRows());
        ReportDamaged(folder / kHeadFile, head.Reason(),
                      Format("组合单(批号：%s)已按明细恢复，其名称与数量不详。", made.orderGroup.view()),
                      made.orderGroup.view());
        // Handed to the writer at once: with its head aside, the next start would find no order here.
        if (std::optional<FileImage> file = HeadFile(folder, made))
            SaveDeskFile(file->path, std::move(file->content),
                         {.failed = [group = made.orderGroup.str()](const std::string& reason) {
                             LogBasket(Format(kUnsaved, reason), group, true);
                         }});
        return made;
    }
    if (head->orderId <= 0)
        return std::nullopt;
    if (const Status legs = order.Load(*head); !legs) {
        // Its orders went out: it stays listed, as lost, until its account's orders of the day give its legs.
        const std::string told = Format(kLegsLost, head->name.view(), head->orderGroup.view());
        if (FileExists(folder / kLegFile))
            ReportDamaged(folder / kLegFile, legs.Reason(), told, head->orderGroup.view());
        else
            LogBasket(told, head->orderGroup.view(), true);
        order.AwaitLegs(*head);
        COMBORDERHEAD lost = *head;
        lost.state = COMB_STATE_LEGS_LOST;
        return lost;
    }
    return *head;
}

/// The account that two copies name.
bool SameAccount(const ACCTINFO& a, const ACCTINFO& b)
{
    return a.nAcctType == b.nAcctType && a.szAcctNo == b.szAcctNo && a.szAcctText2 == b.szAcctText2;
}

}  // namespace

void ComputeTotals(COMBORDERINFO& record, std::span<const COMBLEG> legs)
{
    COMBORDERHEAD& head = record.head;
    record.firstQty = record.secondQty = record.totalTarget = record.totalFilled = 0;
    head.buyAmount = head.buyValue = head.sellAmount = head.sellValue = head.profit = 0;
    int completed = 0;
    std::int64_t opened = 0, closedAll = 0, orderedFilled = 0;
    const bool closing = head.round == COMB_ROUND_CLOSE;
    for (const COMBLEG& leg : legs) {
        const double pendingValue = static_cast<double>(leg.pendingCloseQty) * leg.latest;
        const auto filled = static_cast<std::int32_t>(leg.filledQty);
        const auto closed = static_cast<std::int32_t>(leg.closedQty);
        const bool buys = leg.side == SIDE_BUY;
        if (!closing) {
            completed += leg.target <= leg.filledQty;
            (buys ? head.buyAmount : head.sellAmount) += leg.filledAmount;
            (buys ? head.buyValue : head.sellValue) += pendingValue;
            (buys ? record.firstQty : record.secondQty) += filled;
        } else {
            // Closing a bought leg sells it, and buying back closes a sold one.
            completed += leg.filledQty <= leg.closedQty;
            (buys ? head.sellValue : head.buyValue) += pendingValue;
            head.buyAmount += buys ? leg.closedAmount : leg.filledAmount;
            head.sellAmount += buys ? leg.filledAmount : leg.closedAmount;
            record.firstQty += buys ? closed : filled;
            record.secondQty += buys ? filled : closed;
        }
        opened += leg.filledQty;
        closedAll += leg.closedQty;
        orderedFilled += OrderedFilled(leg);
        record.totalFilled += filled;
        record.totalTarget += static_cast<std::int32_t>(leg.orderQty);
        head.profit += leg.floatingProfit;
    }
    const bool all = completed == static_cast<int>(legs.size());
    if (head.round == COMB_ROUND_OPEN)
        head.state = all ? COMB_STATE_OPENED : COMB_STATE_OPENING;
    else if (closing)
        head.state = all ? COMB_STATE_CLOSED : COMB_STATE_CLOSING;
    head.completedLegs = completed;
    // Closing is measured against what was opened, opening against what was ordered: the held stock that legs used
    // is in their filled quantities but was never ordered.
    if (closing && opened > 0)
        head.progress = static_cast<double>(closedAll) / static_cast<double>(opened);
    else if (!closing && record.totalTarget > 0)
        head.progress = static_cast<double>(orderedFilled) / record.totalTarget;
    const double base = IsBuySide(head.side) ? head.buyAmount : head.sellAmount;
    if (base > 0)
        head.profitRatio = head.profit / base;
}

PassSchedule::PassSchedule(Time start, std::chrono::milliseconds period)
    : m_period(period), m_nextFollow(start + kFollowPeriod), m_nextOthers(start + period)
{
}

void PassSchedule::SetPeriod(Time now, std::chrono::milliseconds period)
{
    m_period = period;
    m_nextOthers = now + period;
}

PassSchedule::Due PassSchedule::Take(Time now, bool shownNow)
{
    Due due;
    if (shownNow || now >= m_nextFollow) {
        due.shown = true;
        m_nextFollow = now + kFollowPeriod;
    }
    if (now >= m_nextOthers) {
        due.others = true;
        m_nextOthers = now + m_period;
    }
    return due;
}

CCombOrderDataMgr::CCombOrderDataMgr(Path root, OrderSources sources)
    : m_root(std::move(root)), m_sources(std::move(sources)),
      m_filing(FilingThrough(m_sources.writeFiles, m_sources.post))
{
}

CCombOrderDataMgr::~CCombOrderDataMgr()
{
    Release();
}

void CCombOrderDataMgr::Init(Path root)
{
    if (m_initialised)
        return;
    m_root = std::move(root);
    Init();
}

void CCombOrderDataMgr::Init()
{
    if (m_initialised)
        return;
    m_initialised = true;
    static_cast<void>(CreateFolder(m_root));
    LoadStored();
    m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CCombOrderDataMgr::Release()
{
    if (!m_initialised)
        return;
    m_initialised = false;
    // Before the orders are written and let go: the withdrawn order goes with its files.
    if (const auto withdraw = std::exchange(m_withdraw, {}))
        withdraw();
    // Joined first: nothing below may be read by a pass that is still running.
    StopAndJoin(m_worker, m_wake);
    // The views that set the period went with the document; the next one's start afresh, before their accounts log in.
    m_periodMs = kStartPeriodMs;
    std::lock_guard lock(m_mutex);
    // Every order has its record, under the same id. Written behind the window thread, which closes the document: with
    // the worker joined, nothing else writes them meanwhile.
    for (const auto& [id, record] : m_records) {
        const std::shared_ptr<CCombOrderData>& order = m_orders.at(id);
        const auto unsaved = [group = record.head.orderGroup.str()](const std::string& reason) {
            LogBasket(Format(kUnsaved, reason), group, true);
        };
        for (std::optional<FileImage> file : {order->LegFile(), HeadFile(order->Folder(), record.head)})
            if (file)
                SaveDeskFile(file->path, std::move(file->content), {.failed = unsaved});
    }
    // The next user's document loads its own; windows that still hold an order keep their copy.
    m_orders.clear();
    m_records.clear();
    m_savedReports.clear();
    m_unsaved.clear();
}

bool CCombOrderDataMgr::SendFiled(std::vector<FileImage> files, std::function<void()> send,
                                  std::function<void(const std::string& reason)> unfiled,
                                  std::function<void()> withdrawn)
{
    if (m_filing.Waiting())
        return false;
    const auto gone = std::make_shared<bool>(false);
    m_withdraw = [gone, withdrawn = std::move(withdrawn)] {
        *gone = true;
        withdrawn();
    };
    return m_filing.Send(
        std::move(files),
        [this, gone, send = std::move(send)] {
            if (*gone)
                return;
            m_withdraw = {};
            send();
        },
        [this, gone, unfiled = std::move(unfiled)](const std::string& reason) {
            if (*gone)
                return;
            m_withdraw = {};
            unfiled(reason);
        });
}

void CCombOrderDataMgr::Run(std::stop_token stop)
{
    PassSchedule schedule(std::chrono::steady_clock::now(), std::chrono::milliseconds(m_periodMs));
    while (!stop.stop_requested()) {
        PassSchedule::Due due;
        {
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait_until(lock, stop, schedule.NextDue(), [&] {
                return m_passWanted || std::chrono::milliseconds(m_periodMs) != schedule.Period();
            });
            const auto now = std::chrono::steady_clock::now();
            if (const std::chrono::milliseconds period(m_periodMs); period != schedule.Period())
                schedule.SetPeriod(now, period);
            due = schedule.Take(now, std::exchange(m_passWanted, false));
        }
        if (stop.stop_requested() || !m_refreshOn)
            continue;
        if (due.shown && due.others)
            RefreshOrders(Pass::All);
        else if (due.shown)
            RefreshOrders(Pass::Shown);
        else if (due.others)
            RefreshOrders(Pass::Others);
    }
}

void CCombOrderDataMgr::SetPeriod(std::chrono::milliseconds period)
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_periodMs = period.count();
    }
    m_wake.notify_all();
}

int CCombOrderDataMgr::ShownCount(std::int64_t id) const
{
    return static_cast<int>(
        std::ranges::count_if(m_shownOrders, [id](const auto& shown) { return shown.second == id; }));
}

void CCombOrderDataMgr::SelectOrder(const void* window, std::int64_t id)
{
    {
        std::lock_guard lock(m_mutex);
        if (id > 0)
            m_shownOrders[window] = id;
        else
            m_shownOrders.erase(window);
        for (const auto& [orderId, order] : m_orders)
            order->SetFollowers(ShownCount(orderId));
    }
    if (id > 0) {
        std::lock_guard lock(m_wakeMutex);
        m_passWanted = true;
    }
    m_wake.notify_all();
}

void CCombOrderDataMgr::SetListener(const void* key, RefreshListener listener)
{
    std::lock_guard lock(m_mutex);
    if (listener)
        m_listeners[key] = std::move(listener);
    else
        m_listeners.erase(key);
}

void CCombOrderDataMgr::LoadStored()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_root, error)) {
        if (!entry.is_directory() || entry.path().filename().string().starts_with('.'))
            continue;
        auto order = std::make_shared<CCombOrderData>(entry.path());
        const std::optional<COMBORDERHEAD> head = ReadStored(entry.path(), *order);
        if (!head)
            continue;
        COMBORDERINFO record;
        record.head = *head;
        record.viewNumber = kStoredView;
        AddOrder(record, std::move(order), 1, false);
    }
}

std::int64_t CCombOrderDataMgr::MakeOrderId() const
{
    std::lock_guard lock(m_mutex);
    return basketorders::MakeOrderId(
        Clock::Now(), [&](std::int64_t id) { return m_records.contains(id) || std::filesystem::exists(FolderOf(id)); });
}

Path CCombOrderDataMgr::FolderOf(std::int64_t id) const
{
    return m_root / std::to_string(id);
}

bool CCombOrderDataMgr::AddOrder(const COMBORDERINFO& record, std::shared_ptr<CCombOrderData> order, int legCount,
                                 bool log)
{
    const COMBORDERHEAD& head = record.head;
    if (!order || legCount < 1 || head.orderId <= 0)
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_records.try_emplace(+head.orderId, record).second)
            return false;
        m_savedReports[+head.orderId] = order->ReportsAdded();
        order->SetFollowers(ShownCount(head.orderId));
        m_orders.emplace(+head.orderId, order);
    }
    if (log)
        LogBasket(Format("组合开仓(名称：%s, 批号：%s，条数:%d, 规模：%0.2f, 状态：%c, 方向：%c, 数量(份\\万元):%0.1f, "
                         "账号：%s;)",
                         head.name.view(), head.orderGroup.view(), legCount, head.scale, head.state, head.side,
                         head.units, head.account.szAcctNo.view()),
                  head.orderGroup.view());
    return true;
}

void CCombOrderDataMgr::DeleteOrder(std::int64_t id)
{
    std::shared_ptr<CCombOrderData> order;
    {
        std::lock_guard lock(m_mutex);
        m_records.erase(id);
        m_savedReports.erase(id);
        m_unsaved.erase(id);
        if (const auto found = m_orders.find(id); found != m_orders.end()) {
            order = std::move(found->second);
            m_orders.erase(found);
        }
    }
    if (!order)
        return;
    // The pass that may hold it keeps its own reference, and writes no more of it; only the files go now, behind the
    // window thread, after what was handed over for them before.
    order->SetActive(false);
    order->EndFiles();
    for (const Path& path : {order->Folder() / kHeadFile, order->Folder() / kLegFile, order->Folder()})
        WriteBehind::Shared().Remove(path);
}

std::optional<COMBORDERINFO> CCombOrderDataMgr::FindOrderInfo(std::int64_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(id);
    return found == m_records.end() ? std::nullopt : std::optional(found->second);
}

std::shared_ptr<CCombOrderData> CCombOrderDataMgr::FindOrder(std::int64_t id) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_orders.find(id);
    return found == m_orders.end() ? nullptr : found->second;
}

std::shared_ptr<CCombOrderData> CCombOrderDataMgr::FindOrderOfGroup(std::string_view batchCode) const
{
    const std::string_view group = batchCode.substr(0, kGroupCodeLength);
    if (group.size() < kGroupCodeLength)
        return nullptr;
    std::lock_guard lock(m_mutex);
    for (const auto& [id, record] : m_records)
        if (record.head.orderGroup.view() == group)
            return m_orders.at(id);
    return nullptr;
}

std::vector<COMBORDERINFO> CCombOrderDataMgr::AccountOrders(std::string_view fundAccount) const
{
    std::lock_guard lock(m_mutex);
    std::vector<COMBORDERINFO> records;
    for (const auto& [id, record] : m_records)
        if (record.head.account.szAcctNo.view() == fundAccount)
            records.push_back(record);
    return records;
}

int CCombOrderDataMgr::CountAccountOrders(std::string_view fundAccount) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::ranges::count_if(
        m_records, [&](const auto& entry) { return entry.second.head.account.szAcctNo.view() == fundAccount; }));
}

bool CCombOrderDataMgr::UpdateRecord(std::int64_t id, const std::function<void(COMBORDERINFO&)>& change)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_records.find(id);
    if (found == m_records.end())
        return false;
    change(found->second);
    return true;
}

bool CCombOrderDataMgr::Unwritten(std::int64_t id, bool Unsaved::*file) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_unsaved.find(id);
    return found != m_unsaved.end() && found->second.*file;
}

void CCombOrderDataMgr::NoteWritten(const COMBORDERHEAD& head, bool Unsaved::*file, const Status& written)
{
    const auto found = m_unsaved.find(+head.orderId);
    if (written) {
        if (found == m_unsaved.end())
            return;
        found->second.*file = false;
        if (!found->second.legs && !found->second.head)
            m_unsaved.erase(found);
        return;
    }
    if (found == m_unsaved.end())
        LogBasket(Format(kUnsaved, written.Reason()), head.orderGroup.view(), true);
    m_unsaved[+head.orderId].*file = true;
}

void CCombOrderDataMgr::RefreshAll()
{
    RefreshOrders(Pass::All);
}

void CCombOrderDataMgr::RefreshOrders(Pass pass)
{
    // The work list is taken under the lock; the answers are read and matched outside it, so that windows adding
    // or reading orders never wait for a pass.
    struct Work {
        COMBORDERINFO record;
        std::shared_ptr<CCombOrderData> order;
    };
    std::vector<Work> work;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, record] : m_records) {
            const auto order = m_orders.find(id);
            if (order == m_orders.end() || !order->second->IsActive())
                continue;
            const bool shown = ShownCount(id) > 0;
            if (pass == Pass::All || shown == (pass == Pass::Shown))
                work.push_back({record, order->second});
        }
    }
    std::vector<COMBORDERINFO> changed;
    std::vector<std::pair<ACCTINFO, std::optional<AccountAnswers>>> accounts;
    for (Work& item : work) {
        auto account = std::ranges::find_if(
            accounts, [&](const auto& known) { return SameAccount(known.first, item.record.head.account); });
        if (account == accounts.end()) {
            accounts.emplace_back(item.record.head.account, m_sources.readAnswers
                                                                ? m_sources.readAnswers(item.record.head.account, true)
                                                                : std::nullopt);
            account = accounts.end() - 1;
        }
        COMBORDERHEAD& head = item.record.head;
        head.accountOnline = account->second.has_value();
        if (!account->second)
            continue;
        const bool added = item.order->Refresh(*account->second, m_sources.quotes);
        const std::vector<COMBLEG> legs = item.order->LegRows();
        if (legs.empty())
            continue;  // lost, and not yet found among the account's orders: its head stands as it was read
        ComputeTotals(item.record, legs);
        if (m_refreshOn && (added || Unwritten(item.record.head.orderId, &Unsaved::legs))) {
            const Status written = item.order->Save();
            std::lock_guard lock(m_mutex);
            NoteWritten(item.record.head, &Unsaved::legs, written);
        }
        changed.push_back(item.record);
    }
    // The heads are taken under the lock and written outside it, so that windows never wait for the disk.
    struct HeadSave {
        COMBORDERHEAD head;
        int reports = 0;
        std::shared_ptr<CCombOrderData> order;
    };
    std::vector<HeadSave> heads;
    std::map<const void*, RefreshListener> listeners;
    {
        std::lock_guard lock(m_mutex);
        for (const COMBORDERINFO& record : changed) {
            const auto found = m_records.find(+record.head.orderId);
            if (found == m_records.end())
                continue;
            // Only the figures of the pass: a re-order or close may have changed the round meanwhile.
            const COMBORDERINFO before = found->second;
            found->second = record;
            found->second.head.round = before.head.round;
            found->second.head.closeDate = before.head.closeDate;
            found->second.head.closeTime = before.head.closeTime;
            found->second.followers = before.followers;
            const int reports = m_orders.at(+record.head.orderId)->ReportsAdded();
            if (m_refreshOn && reports > m_savedReports[+record.head.orderId])
                heads.push_back({found->second.head, reports, m_orders.at(+record.head.orderId)});
        }
        listeners = m_listeners;
    }
    for (HeadSave& save : heads) {
        const Status written = save.order->WriteHead(FolderOf(save.head.orderId), save.head);
        std::lock_guard lock(m_mutex);
        // One that failed is written again on the next pass.
        if (written)
            m_savedReports[+save.head.orderId] = save.reports;
        NoteWritten(save.head, &Unsaved::head, written);
    }
    if (!changed.empty())
        for (const auto& [key, listener] : listeners)
            listener(changed);
}

}  // namespace tt::trading::basketorders
