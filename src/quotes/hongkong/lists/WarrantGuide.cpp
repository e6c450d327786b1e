/*
 * Lists the warrants and bull/bear contracts linked to one Hong Kong stock under a list of
 * underlying stocks. The stock in m_quote comes from the desk, a selection or the upper list's
 * cursor. TimerReflash passes it to Filter, which rebuilds m_listed and the lower table only when
 * its key has changed; emptying m_filteredKey forces a rebuild. The tab chooses both the kinds
 * kept and one of two column sets, so the widths must be collected before m_tab changes. The lists
 * exist from OnCreate to OnDestroy, and a null m_upper stands for having none.
 */
#include "quotes/hongkong/lists/WarrantGuide.h"

#include "base/Format.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/quoteengine/HongKong.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hongkong/lists/ClassTabs.h"
#include "quotes/hongkong/lists/ListExport.h"
#include "quotes/hongkong/lists/ListKeys.h"
#include "quotes/hongkong/lists/ListTexts.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {
namespace {

namespace F = ::tt::Field;

constexpr std::pair<WarrantTab, std::string_view> kTabs[] = {
    {WarrantTab::AllWarrants, "全部认股证"}, {WarrantTab::Calls, "认购证"}, {WarrantTab::Puts, "认沽证"},
    {WarrantTab::Contracts, "牛熊证"},       {WarrantTab::Bulls, "牛证"},   {WarrantTab::Bears, "熊证"},
};

// In hexadecimal these are 0x61, 0x62, 0x66 and 0x67, so they share the high digit that
// kWarrantKinds tests.
constexpr std::uint32_t kCall = 97, kPut = 98, kBull = 102, kBear = 103;
constexpr std::uint32_t kWarrantKinds = 0x60;

constexpr int kStrike = F::Strike, kRatio = F::ExerciseRatio, kKind = F::OptionKind, kDelta = F::Delta;
constexpr int kGearing = F::EffectiveLeverage, kVolatility = F::ImpliedVolatility, kMoneyness = F::Moneyness;
constexpr int kCallPrice = F::CallLevel, kOutstanding = F::StreetVolume, kIntrinsic = F::IntrinsicValue;

constexpr QuoteListColumn kUpperColumns[] = {
    {0, 0},
    {F::RowNumber, 42},
    {F::Code, 54},
    {F::Name, 134},
    {F::Last, 78},
    {F::Change, 70},
    {F::BidPrice1, 70},
    {F::AskPrice1, 70},
    {F::BidVolume1, 70},
    {F::AskVolume1, 70},
    {F::Volume, 86},
    {F::Amount, 86},
    {F::Open, 70},
    {F::Low, 70},
    {F::High, 70},
    {F::PreviousClose, 70},
};
constexpr QuoteListColumn kWarrantColumns[] = {
    {0, 0},
    {F::RowNumber, 42},
    {F::Code, 54},
    {F::Name, 134},
    {F::Last, 78},
    {kStrike, 70},
    {kRatio, 70},
    {F::MaturityDate, 70},
    {F::PremiumRate, 70},
    {kGearing, 70},
    {kVolatility, 86},
    {kDelta, 70},
    {kOutstanding, 70},
    {kMoneyness, 62},
    {kKind, 38},
    {F::ChangePercent, 62},
    {F::Change, 62},
    {F::Volume, 70},
    {F::Amount, 70},
};
// A third value is a caption of this guide's own. InstallLowerColumns hands it to m_lowerCaptions,
// which writes it into the list's head.
constexpr QuoteListColumn kContractColumns[] = {
    {0, 0},
    {F::RowNumber, 42},
    {F::Code, 54},
    {F::Name, 134},
    {F::Last, 78},
    {F::ChangePercent, 62},
    {F::Change, 62},
    {kStrike, 70},
    {kCallPrice, 70, "回收价"},
    {kRatio, 70, "兑换比例"},
    {F::PremiumRate, 62},
    {kGearing, 70},
    {kIntrinsic, 62},
    {kOutstanding, 62},
    {F::MaturityDate, 70},
    {kKind, 38},
    {F::Volume, 70},
    {F::Amount, 70},
};

constexpr int kSplitter = RowSplitter::kThickness;
constexpr std::int32_t kFirstUpperHeight = 100;
constexpr int kLeastWidth = 1, kMostWidth = 300, kRepairedWidth = 80;
constexpr int kUnderlyingsClass = 32;
// Sent by the lists when their rows have moved.
constexpr UINT kRefreshWindow = 1001;

}  // namespace

// Only the low byte of the type counts. 0x161 gives 0x61, which is 97, and so belongs under
// AllWarrants and Calls; 0x66 belongs under AllWarrants, Contracts and Bulls. A kind such as 0x68
// passes the range test but shows only under AllWarrants.
bool IsOnWarrantTab(WarrantTab tab, std::uint32_t type)
{
    const std::uint32_t kind = type & 0xFF;
    if ((kind & 0xF0) != kWarrantKinds)
        return false;
    switch (tab) {
    case WarrantTab::AllWarrants: return true;
    case WarrantTab::Calls: return kind == kCall;
    case WarrantTab::Puts: return kind == kPut;
    case WarrantTab::Contracts: return kind == kBull || kind == kBear;
    case WarrantTab::Bulls: return kind == kBull;
    case WarrantTab::Bears: return kind == kBear;
    }
    return false;
}

// Has to run after saved widths are read and before they build a column definition. Widths of 0,
// -5 and 301 become 80, while 1 and 300 stay.
void RepairWidths(ColumnWidths& widths)
{
    for (std::int32_t& width : widths) {
        if (width < kLeastWidth || width > kMostWidth)
            width = kRepairedWidth;
    }
}

CVQWndHKWarrant::CVQWndHKWarrant() : CVQWndHKSplitGuide(kFirstUpperHeight) {}
CVQWndHKWarrant::~CVQWndHKWarrant() = default;

int CVQWndHKWarrant::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    RegisterQuoteListKeys(*this, false);
    // The class number is turned into the list's class type here, and ShowClass uses it once the
    // columns are in place.
    m_upperInfo.classType = BuildClassTab({}, TabGroup::Board, {.classNumber = kUnderlyingsClass}).classType;
    m_upper = MakeWnd<charts::CVQWndPriceList>();
    m_lower = MakeWnd<charts::CVQWndPriceList>();
    // Both lists get the address of m_colors, so SetPriceListSet can change their colours later by
    // assigning to that member.
    m_upper->SetPriceListSet(&m_upperInfo, &m_colors);
    m_lower->SetPriceListSet(&m_lowerInfo, &m_colors);
    if (!m_upper->CVQWnd::Create(DeskText("正股"), this, 0) || !m_lower->CVQWnd::Create(DeskText("认股证"), this, 1))
        return -1;
    SetDeskListLook(*m_upper);
    SetDeskListLook(*m_lower);
    for (const auto& [tab, text] : kTabs)
        m_tabs.AddTabItem({.text = DeskText(text), .id = static_cast<int>(tab)});
    m_tabs.SetCurSel(0);
    m_tabs.onSelect = [this](int index) { SelectTab(static_cast<WarrantTab>(m_tabs.GetTabItemID(index))); };

    // The defaults are filled in before the saved data is read, so that a window with nothing
    // saved still has widths. Everything built from the widths follows the read.
    m_upperWidths = DefaultWidths(kUpperColumns);
    m_warrantWidths = DefaultWidths(kWarrantColumns);
    m_contractWidths = DefaultWidths(kContractColumns);
    RegisterSaveData(20, m_upperHeight, SaveClass::Setting);
    RegisterSaveData(30, m_upperWidths, SaveClass::Setting);
    RegisterSaveData(31, m_warrantWidths, SaveClass::Setting);
    RegisterSaveData(32, m_contractWidths, SaveClass::Setting);
    ReadRegistSaveData();
    RepairWidths(m_warrantWidths);
    RepairWidths(m_contractWidths);

    m_upper->SetHeadDefine(BuildColumnDefine(kUpperColumns, m_upperWidths, RankingPlace::Fourth));
    m_upper->SetListStyle(ListStyle::Head | ListStyle::Title);
    m_upper->ShowClass(m_upperInfo.classType);
    m_upper->SetStockHQ(&m_cursorRow);
    // Only m_quote is changed here. The lower list follows on the next TimerReflash, when Filter
    // finds another code in its key.
    m_upper->SetOwnerHooks({.cursorMoved = [this] { m_quote = m_cursorRow; }});
    for (auto* list : {m_upper.get(), m_lower.get()})
        list->SetGotoVQWndID(kOpenDeskWindow);
    // The tabs say what is listed; a title would name no class.
    m_lower->SetListStyle(ListStyle::Head);
    InstallLowerColumns();
    m_lower->SetStockTable({});
    PlaceParts();
    return 0;
}

void CVQWndHKWarrant::OnDestroy()
{
    // The request is given back while the window still has its handle. The lists lose their
    // windows before their owners are reset, and later calls then find null and return.
    ReleaseRequest(m_tickRequest);
    for (auto* list : {m_upper.get(), m_lower.get()})
        if (list)
            list->DestroyWindow();
    m_upper.reset();
    m_lower.reset();
    CVQWnd::OnDestroy();
}

// Builds the head from the column table and the width store that belong to m_tab, so m_tab must
// already be the new tab. The captions are taken from the same definition, since the two tables
// have different ones.
void CVQWndHKWarrant::InstallLowerColumns()
{
    const bool contracts = IsContractTab(m_tab);
    const auto columns = contracts ? std::span<const QuoteListColumn>(kContractColumns)
                                   : std::span<const QuoteListColumn>(kWarrantColumns);
    const auto definition = BuildColumnDefine(columns, StoreOf(m_tab), RankingPlace::Fourth);
    m_lower->SetHeadDefine(definition);
    m_lowerCaptions.Take(definition);
    m_lowerCaptions.Apply(*m_lower);
}

// Must run while the head still shows the columns of m_tab. Otherwise the widths of one table
// would land in the other's store.
void CVQWndHKWarrant::KeepLowerWidths()
{
    KeepColumnWidths(m_lower->Header(), StoreOf(m_tab));
}

// Dragged widths live in the heads until this point, so they are copied into the registered
// members just before saving. Without lists there are no heads, and the members keep what they
// had.
void CVQWndHKWarrant::OnBeforeSaveRegistSaveData()
{
    if (!m_upper)
        return;
    KeepColumnWidths(m_upper->Header(), m_upperWidths);
    KeepLowerWidths();
}

void CVQWndHKWarrant::OnAfterReadRegistSaveData(bool partial)
{
    // OnCreate builds the heads itself after its own read, so only a partial read with the lists
    // in place has to rebuild them here.
    if (!partial || !m_upper)
        return;
    RepairWidths(m_warrantWidths);
    RepairWidths(m_contractWidths);
    m_upper->SetHeadDefine(BuildColumnDefine(kUpperColumns, m_upperWidths, RankingPlace::Fourth));
    InstallLowerColumns();
}

void CVQWndHKWarrant::SelectTab(WarrantTab tab)
{
    if (tab == m_tab)
        return;
    // Going from Calls to Bulls, this stores the head in m_warrantWidths; after m_tab changes, the
    // new head is built from m_contractWidths. From Calls to Puts both steps use the same store.
    KeepLowerWidths();
    m_tab = tab;
    m_tabs.SetCurSelTo(static_cast<int>(tab));
    InstallLowerColumns();
    m_filteredKey.clear();
    TimerReflash();
    Invalidate();
}

// m_hasQuote keeps TimerReflash from putting the cursor row back over this security on each pass.
// A later move of the cursor still replaces it through the hook set in OnCreate.
void CVQWndHKWarrant::SetStockHQ(const stock_hq& quote)
{
    m_quote = quote;
    m_cursorRow = quote;
    m_hasQuote = true;
}

void CVQWndHKWarrant::SetPriceListSet(const charts::FieldColors* colors)
{
    if (colors)
        m_colors = *colors;
    if (!m_upper)
        return;
    // The lower table is emptied together with the key, so the next Filter fills it again even for
    // the same security and tab. Null colours keep the earlier ones but still reload the lists.
    m_lower->SetStockTable({});
    m_listed.clear();
    m_filteredKey.clear();
    m_upper->Reload();
}

void CVQWndHKWarrant::SetListSet(const VQLISTSET_FONT& fonts, const VQLISTSET_COLOR& colors, const VQLISTSET_SET& set)
{
    for (auto* list : {m_upper.get(), m_lower.get()}) {
        if (!list)
            continue;
        list->SetListSet(fonts, colors, set);
        list->InitResoruce();
    }
}

void CVQWndHKWarrant::SearchStock(std::string_view typed)
{
    if (m_upper)
        m_upper->SearchStock(typed, kHK, true);
}

void CVQWndHKWarrant::SetTabColor(const VQTABLELABEL_COLOR* colors)
{
    m_tabs.SetTabColor(colors ? *colors : VQTABLELABEL_COLOR{});
    Invalidate();
}

void CVQWndHKWarrant::TakeDeskSettings(const DeskSettings& settings)
{
    // The desk's quote is remembered whatever its market, because OnVQProcessor opens rows through
    // it. A security of another market does not become the guide's own, and the one shown before
    // stays.
    m_deskQuote = settings.quote;
    SetPriceListSet(settings.fieldColors);
    if (settings.quote && settings.quote->market.view() == kHK)
        SetStockHQ(*settings.quote);
}

std::optional<DeskExport> CVQWndHKWarrant::ExportRows(const DeskSettings&)
{
    return m_lower ? ExportListRows(*m_lower, Format("HK%s_Warrants", m_quote.code.str())) : std::nullopt;
}

bool CVQWndHKWarrant::TakeSelection(const DeskSelection& selection)
{
    if (selection.underlying <= 0)
        return false;
    // Codes are looked up with five digits, so 12 becomes 00012. If no quote is found, the guide
    // keeps its security, but the code is still searched for in the upper list.
    const std::string code = Format("%05d", selection.underlying);
    if (const auto quote = GetQuoteByCode(code, kHK))
        SetStockHQ(*quote);
    SearchStock(code);
    TimerReflash();
    return true;
}

void CVQWndHKWarrant::Filter()
{
    // The linked codes arrive with the security's data, which the tick request below asks for.
    FillQuoteByCode(m_quote.code, m_quote.market, &m_quote);
    // The key joins market, code, linked count and tab. For code 00012 on Puts it ends in
    // 00012:0:2 while no linked codes are known, and in 00012:35:2 once 35 have arrived, which
    // starts the rebuild. While nothing changes, each timer pass stops at the comparison below.
    const std::string key =
        Format("%s%s:%d:%d", m_quote.market.str(), m_quote.code.str(), m_quote.linkedCount, static_cast<int>(m_tab));
    if (key == m_filteredKey)
        return;
    m_filteredKey = key;
    if (m_quote.linkedCount > 0) {
        ++m_linkedReads;
        const auto linked = GetLinkedCodes(m_quote.code, m_quote.market);
        m_listed.clear();
        // Taking the smaller number keeps first() within the codes returned when there are fewer
        // than the limit. `linked` is a named variable because the span only points into it.
        for (const SecurityKey& security : std::span(linked).first(std::min(linked.size(), kMaxLinkedSecurities))) {
            // A linked code without a record has no type to test and no name to show, so it is
            // passed over.
            const auto record = SearchCode(security.code, kHK);
            if (!record || !IsOnWarrantTab(m_tab, record->type))
                continue;
            VQLPARAM_STOCKCODE code;
            code.market = kHK;
            code.marketNumber = kHKMarket;
            code.code = security.code.view();
            code.name = record->name.view();
            m_listed.push_back(code);
        }
        m_lower->SetStockTable(m_listed);
        m_lower->Reload();
        return;
    }
    // A security without warrants lists none, even when it was shown before one that had them.
    m_listed.clear();
    m_lower->SetStockTable({});
    // Asked for once per security: another tab brings a new key and comes through here again, but
    // the position is unchanged and the running request is left alone.
    if (m_quote.position != m_tickedPosition) {
        // Its own trades keep its quote moving.
        m_tickedPosition = m_quote.position;
        m_tickRequest = RequestTodayTicks(GetSafeHwnd(), m_tickRequest, CodeOfQuote(m_quote), false);
    }
}

void CVQWndHKWarrant::TimerReflash()
{
    if (!m_upper)
        return;
    // Without a security of its own the guide shows the underlying under the cursor.
    if (!m_hasQuote)
        m_quote = m_cursorRow;
    // With no code there is nothing to look up, as before the upper list has written its first
    // cursor row. The lists are still refreshed.
    if (!m_quote.code.empty())
        Filter();
    m_upper->TimerReflash();
    m_lower->TimerReflash();
    m_lowerCaptions.Apply(*m_lower);
}

bool CVQWndHKWarrant::OnVQProcessor(UINT command, CommandValue argument)
{
    // Both lists were given this command for opening a row, and 0 marks that case. Other arguments
    // fall through to the upper list at the end.
    if (command == kOpenDeskWindow && argument.As<std::intptr_t>() == 0 && m_upper) {
        // Outside the desk's main view the view that holds the guide shows the row itself.
        if (!m_deskQuote)
            return false;
        // The same command comes from either list, so the focus decides whose cursor row is
        // opened; without focus in the lower list, the upper one counts.
        charts::CVQWndPriceList& list = m_lower->HasFocus() ? *m_lower : *m_upper;
        OpenSingleSecurity(*this, m_deskQuote, list.CursorQuote());
        return true;
    }
    if (command == FEED_NOTICE_PARTIAL || command == FEED_NOTICE_DONE) {
        if (IsWindowVisible())
            TimerReflash();
        return true;
    }
    if (command == kRefreshWindow) {
        // TimerReflash refreshes the lower list itself, so answering that list's own notice could
        // set off one refresh after another.
        if (argument.As<HWND>() != m_lower->GetSafeHwnd())
            TimerReflash();
        return true;
    }
    return m_upper && m_upper->OnVQProcessor(command, argument);
}

// With an upper height of 100 the strip starts at 100 plus the edge's thickness. The first cut
// drops that part, and the second returns the strip.
CRect CVQWndHKWarrant::TabRect() const
{
    CRect rest = GetClientRect();
    rest.CutTop(m_upperHeight + kSplitter);
    return rest.CutTop(m_tabs.GetTabHeight());
}

void CVQWndHKWarrant::PlaceParts()
{
    if (!m_upper)
        return;
    const auto [upper, lower] = SplitClientArea();
    for (auto [list, rect] : {std::pair{m_upper.get(), upper}, std::pair{m_lower.get(), lower}}) {
        // A list that already fills its part is not moved, which spares it a needless layout. Its
        // visibility is set either way and follows the guide's own.
        if (list->GetRectInParent() != rect)
            list->MoveWindow(rect);
        list->ShowWindow(IsShownItself(*this));
    }
}

void CVQWndHKWarrant::OnShowWindow(bool shown)
{
    if (m_upper) {
        m_upper->ShowWindow(shown);
        m_lower->ShowWindow(shown);
    }
    // A hidden guide has no use for the ticks, so it gives up its request.
    if (!shown)
        ReleaseRequest(m_tickRequest);
}

void CVQWndHKWarrant::OnDraw(CDC& dc)
{
    DrawTabBand(dc, TabRect());
    // On screen only the band and the strip are drawn here. For printing, each list is drawn into
    // the same context at its place in the guide.
    if (IsVQPrinting() && m_upper) {
        m_upper->Print(dc, m_upper->GetRectInParent().TopLeft());
        m_lower->Print(dc, m_lower->GetRectInParent().TopLeft());
    }
}

const DeskWindowRows kWarrantRows{{HKWnd::WarrantGuide, "涡轮指南针", RuntimeClassOf<CVQWndHKWarrant>()}};

}  // namespace tt::quotes::hongkong
