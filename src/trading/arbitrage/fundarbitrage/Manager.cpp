#include "trading/arbitrage/fundarbitrage/Manager.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/ui/Application.h"
#include "trading/arbitrage/fundarbitrage/ListLegs.h"
#include "trading/arbitrage/fundarbitrage/PositionFiles.h"
#include "trading/arbitrage/fundarbitrage/Tables.h"
#include "trading/core/api/DamagedFiles.h"

namespace tt::trading::fundarbitrage {
namespace {

constexpr auto kPassPeriod = std::chrono::milliseconds(1000);

bool SameAccount(const ACCTINFO& a, const ACCTINFO& b)
{
    return a.szAcctNo.view() == b.szAcctNo.view();
}

/// Whether a position still holds what its steps made: a basket or ETF bought, units created or redeemed and not
/// sold yet. One that never sent, or finished, or whose first step filled nothing holds nothing.
bool HoldsWhatItMade(const ETFTLHEAD& head)
{
    if (head.state == STATE_NEW || head.state == STATE_FINISHED)
        return false;
    if (head.state == STATE_STEP2 || head.state == STATE_STEP3)
        return true;
    return head.stockFilledAmount > 0 || head.etfFilledQty > 0;
}

}  // namespace

EtfPositionBook::EtfPositionBook() = default;

EtfPositionBook::~EtfPositionBook()
{
    StopWorker();
    Forget();
}

void EtfPositionBook::Setup(CUserInfoMgr& accounts, PositionSources sources)
{
    m_accounts = &accounts;
    m_sources = std::move(sources);
    SetRoot(PositionsFolder());
}

std::optional<ETFTLHEAD> EtfPositionBook::ReadHead(const Path& folder) const
{
    return ReadHeadFile(folder);
}

std::optional<ETFTLHEAD> EtfPositionBook::HeadOfDetail(const Path& folder, std::int64_t id) const
{
    return fundarbitrage::HeadOfDetail(folder, id, m_sources.now().date);
}

std::function<bool(std::string_view group)> EtfPositionBook::OfBatch(const ETFTLHEAD& head) const
{
    return [tag = head.orderTag.str()](std::string_view group) { return group == tag; };
}

PositionFileTexts EtfPositionBook::FileTexts() const
{
    return {.headFile = "ETF套利头寸文件", .detailFile = "ETF套利头寸明细文件", .rebuiltLacks = ""};
}

void EtfPositionBook::Log(std::string_view text, std::string_view batch, bool failed) const
{
    WriteLog(failed ? LogKind::Failure : LogKind::Info, text, batch);
}

std::vector<KeptAccount> EtfPositionBook::KeptAccounts(const Found& found) const
{
    // A head lost at this start names no account yet: its detail's orders and deals do.
    if (found.headLost && !found.tradedOn) {
        const std::optional<Detail> detail = ReadDetailFile(found.folder);
        if (const auto account = detail ? KeptAccountOf(ACCT_TYPE_STOCK, detail->orders, detail->deals) : std::nullopt)
            return {*account};
        return {};
    }
    return KeptAccountsOf({&found.head.account});
}

bool EtfPositionBook::TakeListFigures(ETFTLHEAD& head) const
{
    // Its creation and redemption orders name the ETF's kind, which the legs do not keep.
    if (m_sources.etfKind)
        head.etfClass = HeadEtfClass(m_sources.etfKind(head.etfCode.view()));
    // The cash component and the unit's value are those of the list of the day on which the position started: one of
    // an earlier day took them from a list that is gone, and they are not known.
    const auto list = m_sources.list ? m_sources.list(head) : std::nullopt;
    if (list && list->tradingDay == head.startDate) {
        CopyListFigures(head, *list);
        return true;
    }
    if (!list && head.startDate == m_sources.now().date)
        return false;
    head.listFiguresUnknown = 1;
    return true;
}

bool EtfPositionBook::Keeps(const std::optional<ETFTLHEAD>& head) const
{
    return head && head->id > 0 && (head->startDate == m_sources.now().date || HoldsWhatItMade(*head));
}

TRADESET EtfPositionBook::CreateTradeSet(const ETFTLHEAD& head) const
{
    TRADESET set;
    set.mode = TRADESET_ALL_LEGS;
    set.units = static_cast<int>(head.units);
    set.priceMode = head.priceMode;
    set.priceOffset = head.priceOffset;
    set.autoChase = head.autoChase;
    set.chaseInterval = head.chaseInterval;
    set.useInventory = head.useInventory;
    return set;
}

std::unique_ptr<EtfPosition> EtfPositionBook::NewPosition(int direction, const Path& folder)
{
    auto position = MakePosition(direction, m_sources, folder);
    position->onPass = [this](PassReport report) {
        // The worker never waits for the window thread: the report is posted.
        Tell([this, report = std::move(report)]() mutable { OnPositionPass(std::move(report)); });
    };
    return position;
}

void EtfPositionBook::AddTLHead(std::unique_ptr<EtfPosition> position, const ETFTLHEAD& head)
{
    Subscribe(position->GetLegs());
    // One of the same id, of the other direction, goes here.
    List(std::move(position));
    if (std::ranges::find(m_heads, +head.id, &ETFTLHEAD::id) == m_heads.end())
        m_heads.push_back(head);
    m_tradeSets[+head.id] = CreateTradeSet(head);
}

void EtfPositionBook::LoadAllTL()
{
    if (!m_accounts || !BeginLoading())
        return;
    SetRoot(PositionsFolder());
    LoadFolders();
    TakeUpDamaged();
    StartWorker(kPassPeriod);
    if (!m_heads.empty())
        NotifyObservers(TL_EVENT_HEAD_CHANGED, 0);
}

void EtfPositionBook::TakeUpDamaged()
{
    if (HasWaiting() && m_sources.dayGroups && TakeUpWaiting(m_sources.dayGroups()) > 0)
        NotifyObservers(TL_EVENT_HEAD_CHANGED, 0);
}

Adoption EtfPositionBook::Adopt(Found& found)
{
    ETFTLHEAD& head = found.head;
    std::optional<std::vector<TLLEG>> legs;
    std::optional<std::vector<tagAns_Fun1031>> pastDeals;
    if (found.tradedOn) {
        const std::vector<ACCTINFO>& accounts = *found.tradedOn;
        // The account whose orders of the day carry its tag traded it, whichever the desk shows, else the one that its
        // detail's orders name; a position that names none is listed without one until it is deleted.
        if (!accounts.empty()) {
            head.account = accounts.front();
            Log(Format("头寸(批号：%s)已在账户%s上恢复。", head.orderTag.view(), head.account.szAcctNo.view()),
                head.orderTag.view(), false);
        } else if (head.account.szAcctNo.empty()) {
            head.account.nAcctType = ACCT_TYPE_STOCK;
            ReportPositionWithoutAccount("ETF套利", head.orderTag.view());
        }
        // The legs of a detail that could not be read are those of its ETF's list, once the list is known; so are the
        // figures of a head that could not be read.
        if ((found.headLost && !TakeListFigures(head)) ||
            (found.legsLost && !(legs = m_sources.listLegs ? m_sources.listLegs(head) : std::nullopt)))
            return Adoption::Later;
        // Of an earlier day, its orders ended with their day: what its legs filled is in its account's deals since.
        if (found.legsLost && head.startDate < m_sources.now().date &&
            !(pastDeals = m_sources.dealsSince ? m_sources.dealsSince(head.account, head.startDate)
                                               : std::optional(std::vector<tagAns_Fun1031>{})))
            return Adoption::Later;
        // Written before anything of it runs: with its head aside, the next start would find no position here.
        WriteBehind::Shared().Write(found.folder / std::string(kHeadFileName), HeadFileImage(head), Durability::Synced,
                                    {});
    }
    // No more are made in a day; a folder beyond them is left as it is.
    if (static_cast<int>(m_heads.size()) >= kMostPositions)
        return Adoption::Refused;
    head.active = 0;
    for (const ACCTINFO& account : m_accounts->GetAcctInfoByType(head.account.nAcctType))
        if (SameAccount(account, head.account) && account.szAcctText2.view() == head.account.szAcctText2.view()) {
            head.account = account;
            head.active = 1;
        }
    // The current step is counted again by the passes; a finished or stopped position's is not, and keeps its count.
    if (head.state < STATE_FINISHED)
        head.completedLegs[std::clamp(+head.currentStep, 0, 2)] = 0;
    auto position = NewPosition(head.direction, found.folder);
    if (legs && pastDeals && position->TakeUpPastDeals(head, *legs, *pastDeals)) {
        ReportLegsFromDeals("ETF套利", head.orderTag.view(), head.startDate);
    } else if (legs ? !position->TakeUpLegs(head, *legs) : !position->LoadDetail(head)) {
        // A damaged detail has its legs made again from its ETF's list and its orders of the day once its account has
        // told them. A missing one leaves the head for the next start.
        const bool unread = !legs && FileExists(found.folder / std::string(kDetailFileName));
        return unread ? Adoption::LegsUnread : Adoption::Refused;
    } else if (pastDeals) {
        ReportLegsFromList(head);
    }
    position->SetCurrent(false);
    // Its step may be a later one than its head told, as its deals show.
    const ETFTLHEAD taken = position->Head();
    AddTLHead(std::move(position), taken);
    return Adoption::Listed;
}

void EtfPositionBook::ReportLegsFromList(const ETFTLHEAD& head) const
{
    const std::string text =
        Format("ETF套利头寸(批号：%s)的委托不在其账户的当日委托中，其账户自%d以来的历史成交也未记其批号(或其账户不详)，"
               "已按ETF的当日清单恢复各腿，各腿按未成交显示，其已买入、申购或赎回的数量不详。请在其账户的持仓中核对，"
               "自行处理后删除该头寸。",
               head.orderTag.view(), +head.startDate);
    ReportDamagedFile(text);
    Log(text, head.orderTag.view(), true);
}

void EtfPositionBook::StopAll()
{
    StopWorker();
    for (const std::shared_ptr<EtfPosition>& position : Forget()) {
        position->StopWorker();
        position->RefreshHead(EstimateProfit);
        position->SaveHead();
    }
    m_heads.clear();
    m_tradeSets.clear();
    // The numbers of the day are counted again from the positions that the next load finds: the next user, or the
    // same one logged in again, numbers from what is on disk, not from what the last terminal made.
    m_sequence = 0;
}

void EtfPositionBook::TearDown()
{
    StopAll();
    m_chase = nullptr;
    m_accounts = nullptr;
    m_sources = {};
}

void EtfPositionBook::RefreshAll()
{
    std::vector<ETFTLHEAD> heads;
    std::vector<std::int64_t> written;
    ForEachListed([&](EtfPosition& position) {
        const bool writes = position.Head().IsActive() && position.Head().state <= STATE_FINISHED;
        const ETFTLHEAD head = position.RefreshHead(EstimateProfit);
        heads.push_back(head);
        if (writes)
            written.push_back(head.id);
    });
    // Without the list's lock, which the window thread takes for every report of a position: a synced write can take
    // a busy disk's while. Each position writes its head as it is at the write, with the totals and whatever a step
    // changed since they were made; only on change: a second's pass over sixteen positions would sync sixteen files.
    WriteEach([&](EtfPosition& position) {
        if (std::ranges::find(written, position.Id()) != written.end())
            position.SaveHead();
    });
    Tell([this, heads = std::move(heads)]() mutable { OnHeadsRefreshed(std::move(heads), false); });
}

void EtfPositionBook::OnHeadsRefreshed(std::vector<ETFTLHEAD> heads, bool settingsApplied)
{
    TakeUpDamaged();
    for (const ETFTLHEAD& head : heads)
        UpdateHead(head);
    NotifyObservers(TL_EVENT_REFRESHED, 0);
    if (settingsApplied)
        NotifyObservers(TL_EVENT_CUR_CHANGED, CURRENT_SETTINGS_APPLIED);
}

void EtfPositionBook::UpdateHead(const ETFTLHEAD& head)
{
    const auto found = std::ranges::find(m_heads, +head.id, &ETFTLHEAD::id);
    if (found != m_heads.end())
        *found = head;
}

void EtfPositionBook::OnPositionPass(PassReport report)
{
    if (!Find(report.id))
        return;
    HandToChase(report.id, std::move(report.chases));
    if (report.current && report.id == CurrentId())
        NotifyObservers(TL_EVENT_CUR_CHANGED, CURRENT_PASSED);
    if (report.settingsApplied)
        NotifyObservers(TL_EVENT_CUR_CHANGED, CURRENT_SETTINGS_APPLIED);
}

void EtfPositionBook::HandToChase(std::int64_t id, std::vector<KCDINFO> chases)
{
    EtfPosition* position = Find(id);
    if (chases.empty() || !m_chase || !position)
        return;
    // Made on the worker with the link that the position had then: they go from its account as it is logged in now.
    const ACCTINFO account = position->RenewAccount();
    for (KCDINFO& chase : chases)
        chase.nLinkId = account.nLinkId;
    const int type = chases.front().nAcctType;
    if (!m_chase->KCDOprate(chases, KCD_MODE_CHASE))
        return;
    std::vector<std::string> codes;
    for (const CDZDINFO& chase : m_chase->GetCDZDInfo(type)) {
        position->AddPendingQty(chase.szCode.view(), chase.nQty);
        codes.emplace_back(chase.szCode.view());
    }
    position->SetLegStatusByCode(codes, LEG_CANCEL_THEN_CHASE);
}

void EtfPositionBook::Subscribe(std::span<const Leg> legs)
{
    std::vector<SecurityKey> securities;
    for (const Leg& leg : legs)
        securities.push_back({leg.record.market.view(), leg.record.code.view()});
    m_quotes.Add(securities);
}

void EtfPositionBook::ResubscribeQuotes()
{
    m_quotes.Clear();
    ForEachListed([&](const EtfPosition& position) { Subscribe(position.GetLegs()); });
}

void EtfPositionBook::SetCurTLActive(bool shown)
{
    if (EtfPosition* position = GetCurTL())
        position->SetCurrent(shown);
}

void EtfPositionBook::OnAcctLogin(const ACCTINFO& account, bool loggedIn)
{
    ForEachListed([&](EtfPosition& position) {
        if (SameAccount(position.Head().account, account)) {
            position.SetAccount(account, loggedIn);
            UpdateHead(position.Head());
        }
    });
}

std::int64_t EtfPositionBook::CreateTL(const ETFTLHEAD& templateHead, std::span<const TLLEG> legs)
{
    if (templateHead.state != STATE_NEW || legs.empty() || static_cast<int>(m_heads.size()) >= kMostPositions)
        return 0;
    ETFTLHEAD head = templateHead;
    head.id = NewPositionId(std::chrono::system_clock::now(), UsedIds());
    head.sequence = ++m_sequence;
    head.active = 1;
    head.profit = head.buyPrice = head.sellPrice = 0;
    std::ranges::fill(head.clearedAtCreation, 0);
    const TLLEG& etf = legs.back();
    head.title = Format("%s %s", etf.code, etf.name).substr(0, 30);
    std::ranges::fill(head.stepStatus, STEP_NOT_STARTED);
    if (head.chaseInterval <= 0)
        head.chaseInterval = kDefaultChaseInterval;
    // The folder is made by the writer behind the window thread with the position's first file, before any order
    // of the position goes.
    auto position = NewPosition(head.direction, FolderOf(head.id));
    if (!position->Init(head, legs))
        return 0;
    const ETFTLHEAD live = position->Head();
    AddTLHead(std::move(position), live);
    NotifyObservers(TL_EVENT_HEAD_CHANGED, 0);
    return live.id;
}

bool EtfPositionBook::ModifyTL(const ETFTLHEAD& templateHead, std::span<const TLLEG> legs)
{
    EtfPosition* position = GetCurTL();
    if (templateHead.state != STATE_NEW || !position || legs.empty())
        return false;
    ETFTLHEAD head = position->Head();
    if (head.state != STATE_NEW)
        return false;
    const bool turns = head.direction != templateHead.direction;
    head.direction = templateHead.direction;
    head.units = templateHead.units;
    head.legCount = templateHead.legCount;
    head.unitSize = templateHead.unitSize;
    head.cashComponent = templateHead.cashComponent;
    head.listCashEstimate = templateHead.listCashEstimate;
    head.unitValue = templateHead.unitValue;
    head.listMostCashRatio = templateHead.listMostCashRatio;
    head.listNav = templateHead.listNav;
    head.totalShares = templateHead.totalShares;
    head.templateWord = templateHead.templateWord;
    head.priceMode = templateHead.priceMode;
    head.priceOffset = templateHead.priceOffset;
    head.useInventory = templateHead.useInventory;
    head.autoChase = templateHead.autoChase;
    head.chaseInterval = templateHead.chaseInterval;
    head.etfClass = templateHead.etfClass;
    head.etfCode = templateHead.etfCode;
    head.etfName = templateHead.etfName;
    head.creationCode = templateHead.creationCode;
    head.title = Format("%s %s", legs.back().code, legs.back().name).substr(0, 30);
    head.account = templateHead.account;
    head.secondAccount = templateHead.secondAccount;
    if (turns) {
        auto replacement = NewPosition(head.direction, FolderOf(head.id));
        if (!replacement->Init(head, legs))
            return false;
        replacement->SetCurrent(true);
        AddTLHead(std::move(replacement), head);
    } else if (!position->SetPendingLegs(head, legs)) {
        return false;
    } else {
        Subscribe(position->GetLegs());
    }
    UpdateHead(head);
    m_tradeSets[+head.id] = CreateTradeSet(head);
    NotifyObservers(TL_EVENT_HEAD_CHANGED, 1);
    return true;
}

bool EtfPositionBook::SetCurTL(std::int64_t id)
{
    const auto change = MakeCurrent(id);
    if (!change)
        return false;
    if (change->before)
        change->before->SetCurrent(false);
    if (change->after)
        change->after->SetCurrent(true);
    NotifyObservers(TL_EVENT_CUR_CHANGED, CURRENT_OTHER);
    return true;
}

std::optional<ETFTLHEAD> EtfPositionBook::GetCurTLHead() const
{
    const EtfPosition* position = GetCurTL();
    return position ? std::optional(position->Head()) : std::nullopt;
}

void EtfPositionBook::StopCurTL()
{
    EtfPosition* position = GetCurTL();
    if (!position)
        return;
    const std::vector<KCDINFO> cancels = position->CancelAllWorking();
    if (!cancels.empty() && m_chase)
        m_chase->KCDOprate(cancels, KCD_MODE_CANCEL);
    position->EditHead([](ETFTLHEAD& head) { head.state = STATE_STOPPED; });
    // The manager writes no stopped head: this is its last state on file.
    position->SaveHead();
    const ETFTLHEAD head = position->Head();
    UpdateHead(head);
    NotifyObservers(TL_EVENT_REFRESHED, 0);
    NotifyObservers(TL_EVENT_CUR_CHANGED, CURRENT_OTHER);
}

bool EtfPositionBook::DeleteTL(std::int64_t id)
{
    EtfPosition* position = Find(id);
    if (!position)
        return false;
    const ETFTLHEAD head = position->Head();
    if (head.IsActive() && head.state >= STATE_STEP1 && head.state <= STATE_STEP3)
        return false;
    if (head.IsActive() && head.state < STATE_STOPPED) {
        const std::vector<KCDINFO> cancels = position->CancelAllWorking();
        if (!cancels.empty() && m_chase)
            m_chase->KCDOprate(cancels, KCD_MODE_CANCEL);
    }
    RemoveTL(id);
    return true;
}

void EtfPositionBook::RemoveTL(std::int64_t id)
{
    if (!Remove(id))
        return;
    std::erase_if(m_heads, [&](const ETFTLHEAD& head) { return head.id == id; });
    m_tradeSets.erase(id);
    NotifyObservers(TL_EVENT_DELETED, 0);
}

void EtfPositionBook::SetCurTradeSet(const TRADESET& set)
{
    EtfPosition* position = GetCurTL();
    if (!position)
        return;
    m_tradeSets[CurrentId()] = set;
    position->SetPendingTradeSet(set);
}

TRADESET EtfPositionBook::GetCurTradeSet() const
{
    const auto found = m_tradeSets.find(CurrentId());
    return found == m_tradeSets.end() ? TRADESET{} : found->second;
}

void EtfPositionBook::DoCurStep1(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    if (EtfPosition* position = GetCurTL())
        position->DoStep1(owner, rows, noConfirm);
}

void EtfPositionBook::DoCurStep2(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    if (EtfPosition* position = GetCurTL())
        position->DoStep2(owner, rows, noConfirm);
}

void EtfPositionBook::DoCurStep3(CWnd* owner, std::span<const TLLEG> rows, bool noConfirm)
{
    if (EtfPosition* position = GetCurTL())
        position->DoStep3(owner, rows, noConfirm);
}

void EtfPositionBook::OnChaseNotify(const KCDINFO& entry, ChaseResult result)
{
    const auto* row = std::get_if<tagAns_Fun1025>(&entry.szOrderRow);
    if (!row)
        return;
    for (const std::shared_ptr<EtfPosition>& position : Positions()) {
        if (position->Head().orderTag.view() != row->szOrderGroup.view())
            continue;
        if (result == ChaseResult::QuantityDiffers) {
            position->AddPendingQty(row->szCode.view(), row->nOrderQty);
        } else {
            position->RemovePendingQty(row->szCode.view(), row->nOrderQty);
            const std::string code(row->szCode.view());
            position->SetLegStatusByCode(std::span(&code, 1), LEG_ORDERING);
        }
        return;
    }
}

}  // namespace tt::trading::fundarbitrage
