#include "charts/analysis/view/ChartView.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDataRect.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/api/KeyTip.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/kline/companions/MoneyFlowChart.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/wizard/KeyCommandView.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

constexpr UINT kRefreshTimer = 1000, kPageTimer = 1001;
constexpr int kRefreshInterval = 300;
constexpr std::size_t kMostSteps = 16;
constexpr UINT kLockScreen = 0x20006B, kLockStock = 0x20006C;
constexpr int kSlotsWithStatistics = 3;

/// A system class of Shenzhen and Shanghai, with the kind of header that suits it.
constexpr VQTradeData_StockClassType OfBothMarkets(std::uint32_t group, int number, int headerKind = 0)
{
    return {SystemClassId(group), SystemClassPosition(number), 3, 3, headerKind};
}

/// The board's tab "统计": each figure over five days, and beside it over ten.
std::vector<VQPRICELIST_FIELDSET> StatisticsBoard()
{
    constexpr std::pair<int, std::string_view> rows[] = {
        {350, "5/10涨幅"}, {140, "5/10量比"}, {370, "5/10换手"}, {360, "5/10振幅"}, {270, "5/10最高"},
        {280, "5/10最低"}, {300, "5/10均量"}, {290, "5/10均价"}, {330, "5/10涨天"}, {340, "5/10跌天"}};
    std::vector<VQPRICELIST_FIELDSET> cells;
    for (const auto& [field, caption] : rows)
        cells.insert(cells.end(), {{.id = field, .caption = caption}, {.id = field + 1}});
    return cells;
}

}  // namespace

CVQPLXChartView::CVQPLXChartView()
{
    m_StockHQ.code = "000001";
    m_StockHQ.market = "SZ";
    m_LabelDefine.groups = {{"常用标签",
                             {OfBothMarkets(1, 1), OfBothMarkets(1, 50), OfBothMarkets(1, 51, 2),
                              OfBothMarkets(1, 10, 6), OfBothMarkets(2, 22), OfBothMarkets(2, 49)}}};
    m_WinInfo.classType = OfBothMarkets(1, 1);
}

CVQPLXChartView::~CVQPLXChartView()
{
    // The docked windows point into the members.
    DestroyWindow();
}

int CVQPLXChartView::OnCreate()
{
    const CVQDocument* document = GetVQDocument();
    m_dark = !document || document->GetFileExt().find("ctw") == std::string::npos;
    RegisterKeys();
    SetDisplayDefaults();
    RegisterSettings();
    InitilizeOperateMode();
    ReadRegistSaveData();
    for (FontSetting* font : {&m_PanFont.title, &m_PanFont.caption, &m_PanFont.value, &m_PanFont.highlight})
        CheckPanFont(*font);
    if (m_nMainMode < List || m_nMainMode >= ModeCount)
        m_nMainMode = List;
    RefreshQuote();
    SetVQWndDockMode(m_nMainMode);
    SetTimer(kRefreshTimer, kRefreshInterval);
    SetTimer(kPageTimer, 1000);
    return 0;
}

void CVQPLXChartView::OnDynVQWndCreateAfter()
{
    auto* chart = MainWindow<CVQWndPLXBaseChart>();
    if (chart) {
        chart->RemoveAllWndRelated();
        chart->EnableCursor(true);
        chart->SetScrollSet(&m_PanColor.scroll);
        chart->SetCursorMouseMoveWait(kMouseMoveWait);
        chart->SetStatBoxID(KChartWnd::Statistics);
        chart->ShowDataRect(true);
    }
    for (CVQWnd* window : GetVQWnds()) {
        if (auto* list = dynamic_cast<CVQWndPriceList*>(window)) {
            list->SetPriceListFlags(CVQWndPriceList::kHeaderTabs | CVQWndPriceList::kClassLabels);
            list->SetPriceListLabelDefine(&m_LabelDefine);
            list->SetPriceFieldGroupDefine(&m_GroupFieldDef);
            list->SetPriceListSet(&m_WinInfo, &m_fieldColors, &m_PanColor);
            list->SetStockHQ(&m_StockHQ);
            const SecurityKey current = CurrentStep().security;
            list->GetPriceListTable();
            list->SearchStock(current.code, current.market);
        } else if (auto* board = dynamic_cast<CVQWndCombinedPan*>(window)) {
            board->SetSetInfo({&m_PanFont, &m_PanColor, &m_PanSet, &m_fieldColors}, &m_PanSetEx);
            for (int slot = 0; slot < kSlotsWithStatistics; ++slot)
                board->SetPanDef_Sta(StatisticsBoard(), slot, 2);
            board->SetStockHQ(&m_StockHQ);
        } else if (auto* queue = dynamic_cast<CVQWndAB50*>(window)) {
            queue->SetAB50Set(&m_queueSet, &m_queueFont, &m_queueColor, &m_fieldColors);
            queue->SetStockHQ(&m_StockHQ);
        } else if (auto* grid = dynamic_cast<CVQWndMultiChart*>(window)) {
            grid->SetMChartSet(m_gridFont, m_gridColor, m_gridSet);
            grid->SetPriceListLabelDefine(m_LabelDefine);
            grid->SetPriceListSet(m_WinInfo, &m_fieldColors, &m_PanColor);
            grid->SetStockHQ(&m_StockHQ);
        } else if (auto* intraday = dynamic_cast<CVQWndRealChart*>(window)) {
            intraday->SetSetInfo(&m_fieldColors, &m_PanColor, &m_PanSet);
            intraday->SetWinInformation(&m_WinInfo);
            intraday->SetStockHQ(&m_StockHQ);
        } else if (auto* kLine = dynamic_cast<CVQWndKChart*>(window)) {
            kLine->SetWinInformation(&m_WinInfo);
            kLine->SetStockHQ(&m_StockHQ);
            if (auto* panel = dynamic_cast<CVQWndChartDataRect*>(GetVQWnd(KChartWnd::KData))) {
                kLine->SetKData(panel);
                panel->SetWndChart(kLine);
            }
        } else if (auto* flow = dynamic_cast<CVQWnd_ColumnChart*>(window)) {
            flow->SetStockHQ(&m_StockHQ);
        } else if (auto* related = dynamic_cast<CVQWndChartRelated*>(window); related && chart) {
            chart->AddWndRelated(*related);
        }
    }
    ReflashView();
}

void CVQPLXChartView::ShowCursorDay(const stock_hq& quote, const CursorDay& day)
{
    if (auto* history = dynamic_cast<CVQWndRealChart_Mini*>(GetVQWnd(KChartWnd::HistoryIntraday)))
        history->SetTickDate(day.date, quote, {day.lastDate, day.previousClose, day.close, day.volume, day.extra});
}

void CVQPLXChartView::OnBeforeShowAssistVQWnd(int id, bool show)
{
    if (auto* chart = MainWindow<CVQWndPLXBaseChart>())
        chart->OnBeforeShowAssistVQWnd(id, show);
}

void CVQPLXChartView::OnSetFocus(CWnd*)
{
    if (CVQWnd* main = GetMainVQWnd())
        main->SetFocus();
}

/// What is typed into any of its windows, except an edit box, opens the keyboard wizard.
bool CVQPLXChartView::PreTranslateMessage(MSG& message)
{
    const bool starts = message.message == WM_CHAR && message.wParam < 0x80 &&
                        (message.wParam == '.' || std::isalnum(static_cast<int>(message.wParam)));
    if (!starts || !dynamic_cast<CVQWnd*>(FromHandle(message.hwnd)))
        return false;
    StartKeyboardWizard(static_cast<UINT>(message.wParam));
    return true;
}

void CVQPLXChartView::OnTimer(UINT id)
{
    if (!IsWindowVisible())
        return;
    if (id == kRefreshTimer) {
        if (const std::uint32_t update = quotes::GetUpdateCount(); std::exchange(m_nLastUpdate, update) != update) {
            RefreshQuote();
            ReflashView();
        }
    } else if (id == kPageTimer && m_bAutoPage[m_nMainMode] && ++m_nAutoPageTick >= m_nAutoPageSeconds[m_nMainMode]) {
        m_nAutoPageTick = 0;
        RelayToMainWindow(ChartCmd::NextStock, {});
    }
}

void CVQPLXChartView::RefreshQuote()
{
    const SecurityKey current = CurrentStep().security;
    if (const auto quote = quotes::GetQuoteByCode(current.code, current.market))
        m_StockHQ = *quote;
}

void CVQPLXChartView::ReflashView()
{
    for (CVQWnd* window : GetVQWnds()) {
        if (window->IsWindowVisible())
            window->TimerReflash();
    }
}

bool CVQPLXChartView::SetChartStockCode(std::string_view code, std::string_view market)
{
    const auto quote = m_bLockStock ? std::nullopt : quotes::GetQuoteByCode(code, market);
    if (!quote)
        return false;
    m_StockHQ = *quote;
    FollowDroppedSecurity(m_StockHQ);
    ReflashView();
    return true;
}

void CVQPLXChartView::FollowDroppedSecurity(const stock_hq& quote)
{
    if (auto* list = MainWindow<CVQWndPriceList>())
        list->SearchStock(std::string(quote.code), std::string(quote.market));
    else if (auto* grid = MainWindow<CVQWndMultiChart>())
        grid->ChangedStock(std::string(quote.code), std::string(quote.market));
}

void CVQPLXChartView::OnListCursorChanged(const stock_hq& quote)
{
    if (CVQWnd* board = GetVQWnd(KChartWnd::QuoteBoard); board && board->IsWindowVisible())
        board->TimerReflash();
    SetSynStockCode(quote.code, quote.market);
}

void CVQPLXChartView::SetSynStockCode(std::string_view code, std::string_view market)
{
    // Only the view that the user works in leads, so that two cannot follow each other for ever.
    if (auto* frame = dynamic_cast<CVQKrvChartFrame*>(GetParentFrame()); frame && frame->GetCurrentSplitView() == this)
        frame->SyncStockCode(code, market, *this);
}

CVQPLXChartView::Step CVQPLXChartView::CurrentStep() const
{
    return {m_nMainMode, {std::string_view(m_StockHQ.market), std::string_view(m_StockHQ.code)}, m_WinInfo.classType};
}

void CVQPLXChartView::ShowMode(Mode mode)
{
    if (mode == m_nMainMode || m_bLockScreen)
        return;
    m_back.push_back(CurrentStep());
    if (m_back.size() > kMostSteps)
        m_back.pop_front();
    m_forward.clear();
    m_nAutoPageTick = 0;
    SetVQWndDockMode(m_nMainMode = mode);
    GetMainVQWnd()->SetFocus();
}

void CVQPLXChartView::Retrace(std::deque<Step>& from, std::deque<Step>& to)
{
    if (from.empty() || m_bLockScreen)
        return;
    const Step step = from.back();
    from.pop_back();
    to.push_back(CurrentStep());
    m_WinInfo.classType = step.classType;
    SetChartStockCode(step.security.code, step.security.market);
    SetVQWndDockMode(m_nMainMode = step.mode);
    GetMainVQWnd()->SetFocus();
}

void CVQPLXChartView::ShowStock(const quotes::VQLPARAM_STOCKCODE& stock, Mode mode)
{
    const quotes::VQLPARAM_STOCKCODE wanted = stock;
    ShowMode(mode);
    SetChartStockCode(wanted.code, wanted.market);
}

void CVQPLXChartView::ShowClass(const VQTradeData_StockClassType& classType)
{
    const VQTradeData_StockClassType wanted = classType;
    ShowMode(List);
    if (auto* list = MainWindow<CVQWndPriceList>())
        list->ShowClass(wanted);
}

bool CVQPLXChartView::OnVQProcessor(UINT command, CommandValue argument)
{
    if (OnScreenCommand(command) || OnShowCommand(command, argument) || OnRollCommand(command))
        return true;
    switch (command) {
    case kLockScreen: m_bLockScreen = !m_bLockScreen; return true;
    case kLockStock: m_bLockStock = !m_bLockStock; return true;
    case BoardHost::QuoteReplaced: ReflashView(); return true;
    case KChartCmd::RestartPageTurns: m_nAutoPageTick = 0; return true;
    case ViewKey::Maximize:
        if (CVQSuperFrameWnd* frame = GetParentFrame())
            frame->MaxOrRestoreVQView(*this);
        return true;
    case ViewKey::NextBoard:
        return GetVQWnd(KChartWnd::QuoteBoard) && GetVQWnd(KChartWnd::QuoteBoard)->OnVQProcessor(command, argument);
    case ChartCmd::DrawingToolBar:
        if (CVQToolBar* bar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame())
            bar->ShowWindow(!bar->IsWindowVisible());
        return true;
    default: return RelayToMainWindow(command, argument);
    }
}

/// A main window passes what it does not know back up to the view.
bool CVQPLXChartView::RelayToMainWindow(UINT command, CommandValue argument)
{
    if (!GetMainVQWnd() || std::exchange(m_relaying, true))
        return false;
    const WndRef alive(this);
    const bool handled = GetMainVQWnd()->OnVQProcessor(command, argument);
    if (alive)
        m_relaying = false;
    return handled;
}

bool CVQPLXChartView::OnScreenCommand(UINT command)
{
    // Later, because the window that sent the command may be the one that goes.
    const auto show = [this](Mode mode) { Post([=, this] { ShowMode(mode); }); };
    switch (command) {
    case Screen::QuoteList:
    case BoardHost::ShowQuoteList: show(List); break;
    case Screen::Ranking:
        SetAppCommand({.valid = true, .target = Screen::QuoteList, .sortField = Field::ChangePercent}, 0);
        break;
    case Screen::Intraday: show(Intraday); break;
    case Screen::KLine: show(KLine); break;
    case Screen::Grid: show(Grid); break;
    case ChartCmd::Enter: show(m_nMainMode == KLine ? List : m_nMainMode == Intraday ? KLine : Intraday); break;
    case ChartCmd::Escape: show(List); break;
    case ViewKey::Back: Post([this] { Retrace(m_back, m_forward); }); break;
    case ViewKey::Forward: Post([this] { Retrace(m_forward, m_back); }); break;
    default: return false;
    }
    return true;
}

bool CVQPLXChartView::OnShowCommand(UINT command, CommandValue argument)
{
    using Stock = const quotes::VQLPARAM_STOCKCODE*;
    using Row = const VQKeyTipMatchStruct*;
    if (!argument.As<const void*>())
        return false;
    switch (command) {
    case ViewCmd::ShowStock:
    case ViewCmd::ShowInChart: ShowStock(*argument.As<Stock>(), m_nMainMode == List ? Intraday : m_nMainMode); break;
    case ViewCmd::FollowStock:
    case ViewCmd::ShowQuietly: ShowStock(*argument.As<Stock>(), m_nMainMode); break;
    case ViewCmd::ShowInList: ShowStock(*argument.As<Stock>(), List); break;
    case ViewCmd::ShowStockOnDate: {
        const int date = static_cast<int>(argument.As<Stock>()->position);
        ShowStock(*argument.As<Stock>(), KLine);
        if (auto* chart = MainWindow<CVQWndKChart>(); chart && date > 0)
            chart->SetCursorPos(date);
        break;
    }
    case ViewCmd::ShowClass: ShowClass(*argument.As<const VQTradeData_StockClassType*>()); break;
    case ViewCmd::ListClass:
    case ViewCmd::SortClass:
    case ViewCmd::ShowRanking: {
        const VQKeyTipMatchStruct row = *argument.As<Row>();
        ShowClass(row.classType.value_or(m_WinInfo.classType));
        if (auto* list = MainWindow<CVQWndPriceList>(); list && command != ViewCmd::ListClass)
            list->SetRanking(row.order);
        break;
    }
    case ViewCmd::ShowIndex:
        ShowStock(quotes::GetCodeInfo(argument.As<Row>()->security.code, argument.As<Row>()->security.market),
                  Intraday);
        break;
    case ViewCmd::WizardCommand: return OnScreenCommand(argument.As<Row>()->parameter);
    case ChartCmd::ChoosePeriod: ShowMode(KLine); return RelayToMainWindow(argument.As<Row>()->parameter, {});
    case ChartCmd::ChooseLine:
    case ChartCmd::SelectLine:
        ShowMode(m_nMainMode == Intraday ? Intraday : KLine);
        return RelayToMainWindow(ChartCmd::SelectLine, argument);
    case kChooseTemplateCommand:
        ShowMode(KLine);
        return RelayToMainWindow(ChartCmd::ApplyTemplate, &argument.As<Row>()->guid);
    default: return false;
    }
    return true;
}

/// Each menu offers "off" and then three to eight seconds.
bool CVQPLXChartView::OnRollCommand(UINT command)
{
    const PageTurns turns = GetPageTurns();
    if (command == ViewKey::AutoPage) {
        *turns.enabled = !*turns.enabled;
        return true;
    }
    for (const UINT off :
         std::initializer_list<UINT>{MenuCmd::ListRollOff, IntradayMenuCmd::RollOff, KLineMenuCmd::RollOff}) {
        if (const UINT choice = command - off; choice <= 6) {
            *turns.enabled = choice > 0;
            if (choice > 0)
                *turns.seconds = static_cast<std::int16_t>(choice + 2);
            return true;
        }
    }
    return false;
}

PageTurns CVQPLXChartView::GetPageTurns()
{
    return {&m_bAutoPage[m_nMainMode], &m_nAutoPageSeconds[m_nMainMode]};
}

ScreenState CVQPLXChartView::GetScreenState()
{
    constexpr UINT screens[] = {Screen::QuoteList, Screen::Intraday, Screen::KLine, Screen::Grid};
    return {.screen = screens[m_nMainMode],
            .gridKind = static_cast<int>(m_gridSet.mode),
            .list = &m_WinInfo,
            .rollSeconds = m_bAutoPage[m_nMainMode] ? m_nAutoPageSeconds[m_nMainMode] : 0};
}

void CVQPLXChartView::SetAppCommand(const APPMENUCOMMAND_HQ& record, UINT command)
{
    if (record.target == Screen::QuoteList || record.target == Screen::Ranking)
        ShowMode(List);
    else if (record.target == Screen::Intraday || record.target == Screen::KLine)
        ShowMode(record.target == Screen::KLine ? KLine : Intraday);
    else if (record.target == Screen::Grid || record.target == MenuCmd::HotLists || record.target == KLineMenuCmd::Grid)
        ShowMode(Grid);
    if (auto* list = MainWindow<CVQWndPriceList>(); list && record.valid)
        list->SetAppCommand(record);
    else if (auto* intraday = MainWindow<CVQWndRealChart>(); intraday && record.valid)
        intraday->SetAppCommand(record);
    else if (auto* grid = MainWindow<CVQWndMultiChart>(); grid && record.valid)
        grid->SetAppCommand(record);
    if (command != 0)
        OnVQProcessor(command, {});
    ReflashView();
}

void CVQPLXChartView::SetAppCommandMenuStatus(CMenu& menu)
{
    if (auto* list = MainWindow<CVQWndPriceList>())
        list->SetAppCommandMenuStatus(menu);
    else if (auto* intraday = MainWindow<CVQWndRealChart>())
        intraday->SetAppCommandMenuStatus(menu);
    else if (auto* kLine = MainWindow<CVQWndKChart>())
        kLine->SetAppCommandMenuStatus(menu);
    else if (auto* grid = MainWindow<CVQWndMultiChart>())
        grid->SetAppCommandMenuStatus(menu);
    // What needs a screen that this view does not have.
    for (const UINT command :
         std::initializer_list<UINT>{MenuCmd::PastDayList, MenuCmd::MultiList, MenuCmd::StarChart,
                                     IntradayMenuCmd::Grid, IntradayMenuCmd::Playback, KLineMenuCmd::Synchronised})
        menu.EnableMenuItem(command, false);
}

std::string CVQPLXChartView::GetPLXChartViewTitle()
{
    constexpr std::string_view names[] = {"行情报价列表", "分时走势", "技术分析", "综合浏览"};
    return Format("%s - %s", Tr(names[m_nMainMode]), m_StockHQ.name);
}

void CVQPLXChartView::CreatePLXChartMainRMenu(CMenu& menu)
{
    menu.Add(Screen::QuoteList, Tr("动态行情列表") + "\tF2").Radio(m_nMainMode == List);
    menu.Add(Screen::Intraday, Tr("分时走势图") + "\tF4").Radio(m_nMainMode == Intraday);
    menu.Add(Screen::KLine, Tr("技术指标分析") + "\tF6").Radio(m_nMainMode == KLine);
    menu.Add(Screen::Grid, Tr("综合浏览") + "\tF12").Radio(m_nMainMode == Grid);
    menu.AddSeparator();
}

void CVQPLXChartView::SetSynStockMenu(CMenu& menu)
{
    if (auto* frame = dynamic_cast<CVQKrvChartFrame*>(GetParentFrame()))
        frame->CreateSyncMenu(menu);
    menu.Add(kLockScreen, Tr("锁定功能画面(&L)")).Check(m_bLockScreen);
    menu.Add(kLockStock, Tr("锁定为:") + std::string(m_StockHQ.name)).Check(m_bLockStock);
    menu.AddSeparator();
}

}  // namespace tt::charts
