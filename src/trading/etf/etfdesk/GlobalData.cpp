#include "trading/etf/etfdesk/GlobalData.h"

#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/WinThread.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/etf/etfdesk/Settings.h"

namespace tt::trading::etfdesk {
namespace {

constexpr auto kRefreshPeriod = std::chrono::milliseconds(1010);
constexpr std::uint32_t kEtfDeskSource = 7;

/// The market of each component as the quotes know it; guessed from the code for one they do not.
void FindMarkets(const DeskQuotes& quotes, std::vector<ETFBASKETITEM>& rows)
{
    for (ETFBASKETITEM& row : rows) {
        const auto anywhere = quotes.Quote(row.code.view(), {});
        if (!anywhere)
            continue;
        const std::string market = anywhere->market.str();
        const auto quote = quotes.Quote(row.code.view(), market);
        if (!quote)
            continue;
        row.market = market;
        row.marketNumber = MarketOf(quote->position);
    }
}

}  // namespace

void LogEtf(std::string_view text, bool failure, std::string_view batch)
{
    LogTradeLine(kEtfDeskSource, text, batch, failure);
}

CGlobalData::CGlobalData(CUserInfoMgr& accounts, CMySetMgr& settings, DeskQuotes& quotes)
    : m_accounts(accounts), m_settings(settings), m_quotes(quotes), m_subscriber(UuidCreate())
{
}

CGlobalData::~CGlobalData()
{
    StopThread();
}

void CGlobalData::StartThread()
{
    if (m_worker.joinable())
        return;
    {
        std::scoped_lock lock(m_mutex);
        m_paused = false;
    }
    m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CGlobalData::StopThread()
{
    if (!m_worker.joinable())
        return;
    StopAndJoin(m_worker);
    m_worker = {};
}

void CGlobalData::ForgetUser()
{
    StopThread();
    m_current = -1;
    m_etfs.clear();
    m_accountEtfs.clear();
    m_rows.clear();
    m_summary = {};
    m_definition = {};
    // The worker is stopped: its basket goes too, or the next user's desk would be shown it before their own loads.
    m_book = {};
    // What it posted before it stopped finds another user's desk: it is dropped.
    ++m_user;
    // The units and checks are the user's choices on the desk, which the next user's desk shows at their defaults.
    m_rules = {};
    std::scoped_lock lock(m_mutex);
    m_requests = {};
    m_inputs = {.rules = m_rules};
}

bool CGlobalData::IsRunning() const
{
    return m_worker.joinable();
}

void CGlobalData::Pause(bool paused)
{
    {
        std::scoped_lock lock(m_mutex);
        m_paused = paused;
    }
    m_wake.notify_all();
}

int CGlobalData::RegObserver(HWND window, COGlobalData* observer)
{
    if (!window || !observer)
        return -1;
    return m_observers.emplace(window, observer).second ? 0 : 1;
}

void CGlobalData::UnRegObserver(HWND window)
{
    m_observers.erase(window);
}

template <class Notice>
void CGlobalData::Notify(const Notice& notice)
{
    // An observer may take itself away inside its notice.
    const auto observers = m_observers;
    for (const auto& [window, observer] : observers)
        if (m_observers.contains(window))
            notice(*observer);
}

void CGlobalData::Signal(const std::function<void(Requests&)>& request)
{
    {
        std::scoped_lock lock(m_mutex);
        request(m_requests);
        m_inputs.rules = m_rules;
        const VQStockCode_Packet* etf = CurrentEtfCode();
        m_inputs.etf = etf ? SecurityKey{etf->market.view(), etf->code.view()} : SecurityKey{};
        const ACCTINFO* account = m_accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
        m_inputs.link = account ? account->nLinkId : -1;
    }
    m_wake.notify_all();
}

void CGlobalData::PostInputs()
{
    Signal([](Requests& requests) { requests.refresh = true; });
}

void CGlobalData::RefreshAll()
{
    PostInputs();
    Notify([](COGlobalData& observer) { observer.OnSettingChanged(); });
}

const VQStockCode_Packet* CGlobalData::CurrentEtfCode() const
{
    return m_current >= 0 && m_current < std::ssize(m_etfs) ? &m_etfs[m_current] : nullptr;
}

int CGlobalData::SelectETFByCode(std::string_view code)
{
    const auto found =
        std::ranges::find_if(m_etfs, [&](const VQStockCode_Packet& etf) { return etf.code.view() == code; });
    if (found != m_etfs.end())
        m_current = static_cast<int>(found - m_etfs.begin());
    if (const VQStockCode_Packet* etf = CurrentEtfCode()) {
        const VQStockCode_Packet copy = *etf;
        Notify([&](COGlobalData& observer) { observer.OnETFChanged(m_current, copy); });
    }
    return 0;
}

int CGlobalData::SelectETF(int index)
{
    if (index < 0 || index >= std::ssize(m_etfs))
        return -1;
    m_current = index;
    const VQStockCode_Packet copy = m_etfs[index];
    Notify([&](COGlobalData& observer) { observer.OnETFChanged(index, copy); });
    return 0;
}

void CGlobalData::SetTradeUnits(double units)
{
    m_rules.units = units;
    PostInputs();
}

void CGlobalData::SetPriceChoice(ChoiceKind kind, int buyPrice, int sellPrice, int buyFloat, int sellFloat)
{
    switch (kind) {
    case ChoiceKind::BuyPrice: m_rules.buyChoice = buyPrice; break;
    case ChoiceKind::BuyFloat: m_rules.buyFloat = buyFloat; break;
    case ChoiceKind::SellPrice: m_rules.sellChoice = sellPrice; break;
    case ChoiceKind::SellFloat: m_rules.sellFloat = sellFloat; break;
    default: return;
    }
    Signal([kind](Requests& requests) {
        requests.resets.push_back(kind);
        requests.refresh = true;
    });
    Notify([](COGlobalData& observer) { observer.OnSettingChanged(); });
}

void CGlobalData::SetUseStock(bool on)
{
    m_rules.useHoldings = on;
}

void CGlobalData::SetSellByAvailable(bool on)
{
    m_rules.sellByAvailable = on;
}

void CGlobalData::SetNoBuyAtLimitDown(bool on)
{
    m_rules.noBuyAtLowerLimit = on;
    LogSwitches();
    PostInputs();
}

void CGlobalData::SetNoSellAtLimitUp(bool on)
{
    m_rules.noSellAtUpperLimit = on;
    LogSwitches();
    PostInputs();
}

void CGlobalData::ChangeUseStock(bool on)
{
    if (on != m_rules.useHoldings) {
        m_rules.useHoldings = on;
        Signal([](Requests& requests) { requests.useStock = true; });
    }
    LogSwitches();
}

void CGlobalData::ChangeSellByAvailable(bool on)
{
    if (on != m_rules.sellByAvailable) {
        m_rules.sellByAvailable = on;
        Signal([](Requests& requests) { requests.sellByAvailable = true; });
    }
    LogSwitches();
}

void CGlobalData::LogSwitches() const
{
    LogEtf(Format("勾选：%d, %d, %d, %d;", m_rules.useHoldings, m_rules.sellByAvailable, m_rules.noBuyAtLowerLimit,
                  m_rules.noSellAtUpperLimit));
}

void CGlobalData::LoadBasket(int buyPrice, int sellPrice, int buyFloat, int sellFloat)
{
    m_rules.buyChoice = buyPrice;
    m_rules.sellChoice = sellPrice;
    m_rules.buyFloat = buyFloat;
    m_rules.sellFloat = sellFloat;
    Signal([](Requests& requests) { requests.load = true; });
}

void CGlobalData::EditRow(std::string_view code, std::function<void(ETFBASKETITEM&)> edit)
{
    Signal([&](Requests& requests) {
        requests.edits.emplace_back(std::string(code), std::move(edit));
        requests.refresh = true;
    });
}

int CGlobalData::UploadCodeTable()
{
    if (m_rows.empty())
        return 0;
    std::vector<SecurityKey> codes;
    for (const ETFBASKETITEM& row : m_rows)
        codes.push_back({row.market.view(), row.code.view()});
    if (const VQStockCode_Packet* etf = CurrentEtfCode())
        codes.push_back({etf->market.view(), etf->code.view()});
    return static_cast<int>(m_quotes.Subscribe(m_subscriber, codes));
}

int CGlobalData::SetAcctETFCodes(std::string_view account, std::vector<VQStockCode_Packet> etfs)
{
    if (account.empty() || etfs.empty())
        return -1;
    return m_accountEtfs.emplace(std::string(account), std::move(etfs)).second ? 0 : 1;
}

int CGlobalData::DelAcctETFCodes(std::string_view account)
{
    if (account.empty())
        return -1;
    const auto found = m_accountEtfs.find(account);
    if (found == m_accountEtfs.end())
        return 1;
    m_accountEtfs.erase(found);
    return 0;
}

const std::vector<VQStockCode_Packet>* CGlobalData::GetAcctETFCodes(std::string_view account) const
{
    const auto found = m_accountEtfs.find(account);
    return found == m_accountEtfs.end() ? nullptr : &found->second;
}

int CGlobalData::UseCurAcctETFCodes()
{
    const ACCTINFO* account = m_accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK);
    if (!account)
        return -1;
    // The current ETF is the one shown, not a place in a list: another account's list may hold other ETFs, or the
    // same ones elsewhere. One that the account's list lacks gives way to its first, which is shown in its stead.
    const VQStockCode_Packet* shown = CurrentEtfCode();
    const std::optional<VQStockCode_Packet> before = shown ? std::optional(*shown) : std::nullopt;
    const auto* etfs = GetAcctETFCodes(account->szAcctNo.view());
    m_etfs = etfs ? *etfs : std::vector<VQStockCode_Packet>();
    const auto kept = before ? std::ranges::find_if(m_etfs,
                                                    [&](const VQStockCode_Packet& etf) {
                                                        return etf.code == before->code && etf.market == before->market;
                                                    })
                             : m_etfs.end();
    if (kept != m_etfs.end()) {
        m_current = static_cast<int>(kept - m_etfs.begin());
    } else if (before && !m_etfs.empty()) {
        SelectETF(0);
    } else if (before || m_current >= std::ssize(m_etfs)) {
        m_current = -1;
    }
    PostInputs();
    return 0;
}

const std::vector<VQStockCode_Packet>& CGlobalData::GetCurETFCodes()
{
    UseCurAcctETFCodes();
    return m_etfs;
}

void CGlobalData::PostToDesk(std::function<void()> job)
{
    // The count changes only while no worker runs.
    PostToUiThread([this, user = m_user, job = std::move(job)] {
        if (user == m_user)
            job();
    });
}

void CGlobalData::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        Requests requests;
        Inputs inputs;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, stop, kRefreshPeriod, [&] { return !m_paused && m_requests.Any(); });
            // A hidden view pauses the worker here, between two jobs, never inside one.
            m_wake.wait(lock, stop, [&] { return !m_paused; });
            if (stop.stop_requested())
                return;
            requests = std::exchange(m_requests, {});
            inputs = m_inputs;
        }
        if (requests.load)
            LoadDefinition(inputs);
        for (auto& [code, edit] : requests.edits) {
            const auto row =
                std::ranges::find_if(m_book.rows, [&](const ETFBASKETITEM& item) { return item.code.view() == code; });
            if (row != m_book.rows.end())
                edit(*row);
        }
        if (requests.useStock)
            for (ETFBASKETITEM& row : m_book.rows)
                row.useHoldings = inputs.rules.useHoldings ? UseHoldings::Yes : UseHoldings::No;
        if (requests.sellByAvailable)
            for (ETFBASKETITEM& row : m_book.rows)
                if (row.sellMode != SellMode::NotSold)
                    row.sellMode = inputs.rules.sellByAvailable ? SellMode::AllAvailable : SellMode::PlannedLessKept;
        RefreshBasket(inputs, requests.resets);
    }
}

void CGlobalData::LoadDefinition(const Inputs& inputs)
{
    m_book = {};
    if (inputs.etf.code.empty())
        return;
    auto definition = GetEtfDefinition(inputs.etf.code.view(), inputs.etf.market.view(), false);
    if (!definition) {
        LogEtf(Format("ETF交易：获取当前ETF股票清单(代码：%s, 市场：%s)失败！", inputs.etf.code, inputs.etf.market),
               true);
        PostToDesk([this] { m_definition = {}; });
        return;
    }
    LogEtf(
        Format("ETF交易：获取当前ETF股票清单(代码: %s, 市场：%s)成功！", definition->creationCode, inputs.etf.market));
    m_book.etf = inputs.etf;
    m_book.definition = std::move(*definition);
    m_book.Build(inputs.rules);
    FindMarkets(m_quotes, m_book.rows);
    PostToDesk([this, definition = m_book.definition] {
        m_definition = definition;
        Notify([](COGlobalData& observer) { observer.OnBasketLoaded(); });
    });
}

void CGlobalData::RefreshBasket(const Inputs& inputs, std::span<const ChoiceKind> resets)
{
    if (inputs.link < 0 || CUserInfoMgr::GetAcctLinkStatus(inputs.link) != LINK_STATUS_LOGGED_IN)
        return;
    std::vector<tagAns_Fun1023_1> positions;
    if (const auto queries = m_accounts.GetDataMgr(ACCT_TYPE_STOCK, inputs.link))
        positions = queries->Rows<tagAns_Fun1023_1>();
    m_book.ApplyChoices(inputs.rules, resets);
    const BasketSummary summary =
        m_book.Refresh([this](std::string_view code, std::string_view market) { return m_quotes.Record(code, market); },
                       std::move(positions), inputs.rules, m_settings.GetFeeRateSetData());
    Publish(m_book.rows, summary);
}

void CGlobalData::Publish(std::vector<ETFBASKETITEM> rows, const BasketSummary& summary)
{
    PostToDesk([this, rows = std::move(rows), summary]() mutable {
        const bool firstRows = m_rows.empty() && !rows.empty();
        m_rows = std::move(rows);
        m_summary = summary;
        if (firstRows)
            UploadCodeTable();
        Notify([&](COGlobalData& observer) { observer.OnBasketRows(m_rows); });
        Notify([&](COGlobalData& observer) { observer.OnBasketSummary(m_summary); });
    });
}

}  // namespace tt::trading::etfdesk
