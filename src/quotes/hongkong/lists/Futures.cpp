/*
 * Runs a window with a futures product's contracts above and, below, a chart and a list of related
 * securities that share one area. `SelectContract` is the centre: from a row of the futures table
 * it builds the contract rows, copies the quote into `m_quote` and has `FillRelated` bring the
 * lower list into line. The contract list and the chart hold the address of `m_quote`, and all
 * three children that of `m_colors`, so both are changed in place. The children exist from
 * `OnCreate` to `OnDestroy`, and the other methods test for null outside that span.
 */
#include "quotes/hongkong/lists/Futures.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hongkong/lists/ClassTabs.h"
#include "quotes/hongkong/lists/ListExport.h"
#include "quotes/hongkong/lists/ListKeys.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {
namespace {

namespace F = ::tt::Field;

constexpr QuoteListColumn kContractColumns[] = {
    {F::RowNumber, 60},  {F::Code, 54},       {F::Name, 102},     {F::Last, 66},
    {F::Change, 48},     {F::Premium, 48},    {F::BidPrice1, 48}, {F::AskPrice1, 48},
    {F::BidVolume1, 48}, {F::AskVolume1, 48}, {F::Volume, 60},    {F::PreviousOpenInterest, 60},
    {F::Open, 60},       {F::Low, 60},        {F::High, 60},      {F::PreviousClose, 60},
};
constexpr QuoteListColumn kRelatedColumns[] = {
    {F::RowNumber, 60}, {F::Code, 54},      {F::Name, 54},      {F::Last, 60},       {F::ChangePercent, 48},
    {F::Change, 48},    {F::BidPrice1, 60}, {F::AskPrice1, 60}, {F::BidVolume1, 48}, {F::AskVolume1, 48},
    {F::Volume, 60},    {F::Open, 60},      {F::Low, 60},       {F::High, 60},
};

constexpr std::pair<int, std::string_view> kTabs[] = {
    {CVQWndHKFutures::Minutes, "分时图"}, {CVQWndHKFutures::Ticks, "Tick图"}, {CVQWndHKFutures::Trades, "成交明细"}};

constexpr int kProductLetters = 3;
constexpr std::size_t kFallbackStart = 8;
constexpr int kFuturesClass = 16;
constexpr UINT kRefreshWindow = 1001;
constexpr std::size_t kMostRelated = 500;
constexpr std::int32_t kFirstListHeight = 160;

// Ids without a case, `kRelatedTab` among them, give minutes; `ShowTab` does not ask for that one.
charts::IntradayMode ModeOfTab(int id)
{
    switch (id) {
    case CVQWndHKFutures::Ticks: return charts::IntradayMode::Ticks;
    case CVQWndHKFutures::Trades: return charts::IntradayMode::Trades;
    default: return charts::IntradayMode::Minutes;
    }
}

VQLPARAM_STOCKCODE StockRowOf(const VQStockCode_Packet& record)
{
    VQLPARAM_STOCKCODE row;
    // A record without market text counts as `kHK`; the market number comes from its position
    // instead.
    row.market = record.market.view().empty() ? kHK : record.market.view();
    row.marketNumber = MarketOf(record.position);
    row.code = record.code.view();
    row.name = record.name.view();
    return row;
}

}  // namespace

std::vector<VQLPARAM_STOCKCODE> ContractRows(std::span<const VQStockCode_Packet> table, std::size_t chosen,
                                             const std::optional<VQLPARAM_STOCKCODE>& underlying)
{
    if (chosen >= table.size())
        return {};
    // "HSIF01" gives "HSI", so every code that starts with these letters belongs to the product.
    const std::string_view product = table[chosen].code.view().substr(0, kProductLetters);
    std::vector<VQLPARAM_STOCKCODE> rows;
    std::size_t wanted = kContractMonths;
    std::size_t from = chosen;
    if (underlying) {
        rows.push_back(*underlying);
    } else {
        wanted += 1;
        // `chosen` now decides the product alone, not the start: a table of eight records or fewer
        // gives no rows.
        from = kFallbackStart;
    }
    // The underlying takes a row of its own, so the limit is 5 + 1 = 6 with it and 6 + 0 = 6
    // without. The list is shorter when the table ends first.
    for (std::size_t index = from; index < table.size() && rows.size() < wanted + (underlying ? 1 : 0); ++index) {
        if (table[index].code.view().starts_with(product))
            rows.push_back(StockRowOf(table[index]));
    }
    return rows;
}

CVQWndHKFutures::CVQWndHKFutures() : CVQWndHKSplitGuide(kFirstListHeight) {}
CVQWndHKFutures::~CVQWndHKFutures() = default;

int CVQWndHKFutures::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    RegisterQuoteListKeys(*this, false);
    // Built just for its class type, so the caption stays empty.
    m_contractInfo.classType = BuildClassTab({}, TabGroup::Board, {.classNumber = kFuturesClass}).classType;
    m_contractList = MakeWnd<charts::CVQWndPriceList>();
    m_relatedList = MakeWnd<charts::CVQWndPriceList>();
    m_contractList->SetPriceListSet(&m_contractInfo, &m_colors);
    m_relatedList->SetPriceListSet(&m_relatedInfo, &m_colors);
    // Without either list the window cannot be created, whereas it does without the chart further
    // down.
    if (!m_relatedList->CVQWnd::Create(DeskText("报价快"), this, 1) ||
        !m_contractList->CVQWnd::Create(DeskText("报价快"), this, 0))
        return -1;
    for (auto* list : {m_contractList.get(), m_relatedList.get()}) {
        SetDeskListLook(*list);
        list->SetListStyle(ListStyle::Head | ListStyle::Title);
    }
    // Its rows are the product's contracts, but the title names the class of the futures.
    m_contractList->SetTitleClass(m_contractInfo.classType);
    m_contractList->SetStockHQ(&m_quote);
    m_contractList->SetGotoVQWndID(kOpenDeskWindow);
    m_relatedList->SetGotoVQWndID(kOpenDeskWindow);

    // The defaults go in before the saved data is read, so that saved widths replace them and not
    // the reverse.
    m_contractWidths = DefaultWidths(kContractColumns);
    m_relatedWidths = DefaultWidths(kRelatedColumns);
    for (const auto& [id, text] : kTabs)
        m_tabs.AddTabItem({.text = DeskText(text), .id = id});
    m_tabs.SetCurSel(0);
    // Set after the first `SetCurSel`, so that call cannot run `ShowTab` before the chart exists.
    m_tabs.onSelect = [this](int index) { ShowTab(m_tabs.GetTabItemID(index)); };

    // Each value is registered under its number before `ReadRegistSaveData` runs. Renumbering one
    // would part it from what users have saved.
    RegisterSaveData(21, m_chartFonts, SaveClass::Font);
    RegisterSaveData(22, m_chartColors, SaveClass::Color);
    RegisterSaveData(23, m_chartSet, SaveClass::Setting);
    RegisterSaveData(26, m_upperHeight, SaveClass::Setting);
    RegisterSaveData(30, m_contractWidths, SaveClass::Setting);
    RegisterSaveData(31, m_relatedWidths, SaveClass::Setting);
    ReadRegistSaveData();
    // The headers are built from the widths, so this has to follow the reading of the saved data.
    m_contractList->SetHeadDefine(BuildColumnDefine(kContractColumns, m_contractWidths, RankingPlace::Fourth));
    m_relatedList->SetHeadDefine(BuildColumnDefine(kRelatedColumns, m_relatedWidths, RankingPlace::Fourth));

    m_chart = MakeWnd<charts::CVQWndRealChart>();
    if (m_chart->CVQWnd::Create(DeskText("分时图"), this, 2)) {
        m_chart->SetToRChartPan(&m_chartFonts, &m_chartColors, &m_chartSet);
        m_chart->SetSetInfo(&m_colors, nullptr, nullptr);
        m_chart->SetStockHQ(&m_quote);
    } else {
        // The window goes on without a chart; every later use tests the pointer.
        m_chart.reset();
    }

    // Comes last because `SelectContract` fills the lists made above. If the first contract is not
    // found, the window opens without rows.
    if (const StockPosition found = FillQuoteByCode(kFirstContract, kHKFutures, &m_quote); found != kNoPosition)
        SelectContract(static_cast<std::size_t>(std::max(0, tt::RowOf(found))));
    return 0;
}

void CVQWndHKFutures::OnDestroy()
{
    for (CWnd* window : std::initializer_list<CWnd*>{m_contractList.get(), m_relatedList.get(), m_chart.get()})
        if (window)
            window->DestroyWindow();
    m_contractList.reset();
    m_relatedList.reset();
    m_chart.reset();
    CVQWnd::OnDestroy();
}

// A position outside the table leaves the product shown as it is.
void CVQWndHKFutures::SelectContract(std::size_t position)
{
    const auto table = GetDynCodeTable(kHKFuturesMarket);
    if (position >= table.size())
        return;
    std::optional<VQLPARAM_STOCKCODE> underlying;
    // The contract's quote names the underlying, which is then looked up in the `kHK` market. If
    // any step fails, `underlying` stays empty and `ContractRows` uses its fallback.
    if (const auto quote = GetQuoteByIndex(table[position].position); quote && quote->contract) {
        const std::string_view code = quote->contract->underlyingCode.view();
        if (const auto record = code.empty() ? std::nullopt : SearchCode(code, kHK))
            underlying = StockRowOf(*record);
    }
    m_contracts = ContractRows(table, position, underlying);
    if (m_contractList) {
        m_contractList->SetStockTable(m_contracts);
        m_contractList->Reload();
    }
    // `FillRelated` works from `m_quote`, so the copy must be made before that call.
    if (const auto quote = GetQuoteByIndex(table[position].position))
        m_quote = *quote;
    FillRelated();
    Invalidate();
}

void CVQWndHKFutures::FillRelated()
{
    // `TimerReflash` calls this on every tick, so it returns at once while the contract is the
    // same. To force a refill, set `m_relatedOf` to `kNoPosition` first, as the refresh command
    // does.
    if (!m_relatedList || m_quote.position == m_relatedOf)
        return;
    m_relatedOf = m_quote.position;
    m_related.clear();
    // Tests the low byte of the type: 0x71 passes, 0x05 fails for its empty high half, and 0x70,
    // which is 'p', is ruled out by the second test.
    const bool stockFuture = (m_quote.type & 0xF0) != 0 && (m_quote.type & 0xFF) != 'p';
    if (stockFuture) {
        for (const SecurityKey& key : GetLinkedCodes(m_quote.code, m_quote.market)) {
            // Counts the rows added, so codes that are not found do not use up the limit. Index
            // members below are not limited.
            if (m_related.size() >= kMostRelated)
                break;
            if (const auto record = SearchCode(key.code, kHK))
                m_related.push_back(StockRowOf(*record));
        }
    } else if (m_quote.contract) {
        // An index future: the index's members.
        if (const auto samples = FindTypeOfIndex(m_quote.contract->underlyingCode.view(), {})) {
            for (const VQStockCode_Table& member : GetClassCodeTable(samples->classType)) {
                VQLPARAM_STOCKCODE row;
                row.market = member.market.view();
                row.code = member.code.view();
                row.name = member.name.view();
                m_related.push_back(row);
            }
        }
    }
    // Also done with no rows, which clears those of the previous contract.
    m_relatedList->SetStockTable(m_related);
    m_relatedList->Reload();
}

void CVQWndHKFutures::TakeDeskSettings(const DeskSettings& settings)
{
    m_deskQuote = settings.quote;
    // Assigned in place, because the children were given the address of `m_colors`.
    if (settings.fieldColors)
        m_colors = *settings.fieldColors;
    // The look is taken when all three parts are there, otherwise the lists keep theirs. They are
    // null if settings come before `OnCreate`.
    if (settings.listFonts && settings.listColors && settings.listSet)
        for (auto* list : {m_contractList.get(), m_relatedList.get()})
            if (list) {
                list->SetListSet(*settings.listFonts, *settings.listColors, *settings.listSet);
                list->InitResoruce();
            }
}

std::optional<DeskExport> CVQWndHKFutures::ExportRows(const DeskSettings&)
{
    // For contract HSIF01 the name is "HKHSIF01".
    return m_contractList ? ExportListRows(*m_contractList, "HK" + m_quote.code.str()) : std::nullopt;
}

bool CVQWndHKFutures::TakeSelection(const DeskSelection& selection)
{
    if (!selection.code)
        return false;
    // A negative row becomes 0 before the cast; cast directly, it would turn into a huge position
    // that `SelectContract` ignores.
    SelectContract(static_cast<std::size_t>(std::max(0, tt::RowOf(selection.code->position))));
    return true;
}

void CVQWndHKFutures::TimerReflash()
{
    if (m_contractList)
        m_contractList->TimerReflash();
    // Runs whichever part is visible, so the related list already fits the contract when it is
    // shown.
    FillRelated();
    if (m_chart && IsWindowVisible())
        m_chart->TimerReflash();
    if (m_relatedList && ShowsRelated())
        m_relatedList->TimerReflash();
}

bool CVQWndHKFutures::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == kOpenDeskWindow && argument.As<std::intptr_t>() == 0 && m_contractList) {
        // The list with the focus supplies the security, and the contract list does so when
        // neither has it. Testing one list for null is enough, as both are made and released
        // together.
        charts::CVQWndPriceList& list = m_relatedList->HasFocus() ? *m_relatedList : *m_contractList;
        OpenSingleSecurity(*this, m_deskQuote, list.CursorQuote());
        return true;
    }
    if (command == kRefreshWindow) {
        // A refresh that names the related list itself is accepted without refilling it.
        if (!m_relatedList || argument.As<HWND>() != m_relatedList->GetSafeHwnd()) {
            m_relatedOf = kNoPosition;
            FillRelated();
            Invalidate();
        }
        return true;
    }
    return false;
}

void CVQWndHKFutures::OnBeforeSaveRegistSaveData()
{
    if (!m_contractList)
        return;
    // The headers hold the widths as they stand now, so they are copied back into the registered
    // arrays before saving.
    KeepColumnWidths(m_contractList->Header(), m_contractWidths);
    KeepColumnWidths(m_relatedList->Header(), m_relatedWidths);
}

void CVQWndHKFutures::ShowTab(int id)
{
    // The related tab leaves the chart in its last mode.
    if (m_chart && id != kRelatedTab)
        m_chart->SetMode(ModeOfTab(id));
    PlaceParts();
    Invalidate();
}

void CVQWndHKFutures::PlaceParts()
{
    if (!m_contractList)
        return;
    const auto [contracts, rest] = SplitClientArea();
    // While the window is hidden, its children are placed but stay hidden.
    const bool shown = IsShownItself(*this);
    if (m_contractList->GetRectInParent() != contracts)
        m_contractList->MoveWindow(contracts);
    m_contractList->ShowWindow(shown);
    // The related list and the chart get the same rectangle, and their visibility conditions are
    // opposite, so they never cover each other.
    m_relatedList->MoveWindow(rest);
    m_relatedList->ShowWindow(shown && ShowsRelated());
    if (m_chart) {
        m_chart->MoveWindow(rest);
        m_chart->ShowWindow(shown && !ShowsRelated());
    }
}

void CVQWndHKFutures::OnShowWindow(bool shown)
{
    if (!shown) {
        for (CWnd* window : std::initializer_list<CWnd*>{m_contractList.get(), m_relatedList.get(), m_chart.get()})
            if (window)
                window->ShowWindow(false);
        return;
    }
    // `PlaceParts` shows the child that the current tab needs; showing all of them would put the
    // lower two on top of each other.
    PlaceParts();
}

void CVQWndHKFutures::OnDraw(CDC& dc)
{
    DrawTabBand(dc, m_tabs.GetTabPos());
    // In print the children are drawn from here, each at its place in the window. A missing chart
    // stays null through the `dynamic_cast` and is skipped.
    if (IsVQPrinting() && m_contractList) {
        m_contractList->Print(dc, m_contractList->GetRectInParent().TopLeft());
        CWnd* lower = ShowsRelated() ? static_cast<CWnd*>(m_relatedList.get()) : m_chart.get();
        if (auto* window = dynamic_cast<CVQWnd*>(lower))
            window->Print(dc, window->GetRectInParent().TopLeft());
    }
}

const DeskWindowRows kFuturesRows{{HKWnd::Futures, "期货", RuntimeClassOf<CVQWndHKFutures>()}};

}  // namespace tt::quotes::hongkong
