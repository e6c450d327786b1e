/*
 * Lays out an option board from three child windows, a title strip, a list of strikes and a panel,
 * and passes picks on to the window that hosts it. The title supplies the underlying, the expiry
 * and the strikes; MakeTPriceComb joins these with the underlying's contracts into the list's
 * rows. Notices from the children come in through OnVQProcessor, and a picked side goes to the
 * panel at once and to the host by a posted call. Two timers drive the shared option store, with
 * m_busy keeping one tick from running inside another.
 */
#include "trading/arbitrage/optionlab/api/TShapePriceReport.h"

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/DataCommands.h"
#include "trading/arbitrage/optionlab/BoardParts.h"
#include "trading/arbitrage/optionlab/DataStore.h"
#include "trading/arbitrage/optionlab/TopList.h"

namespace tt::optionlab {
namespace {

// Periods are in milliseconds: the load tick comes twice a second, the check tick every ten
// seconds.
constexpr UINT kLoadTimer = 1000, kCheckTimer = 10001;
constexpr int kLoadPeriod = 500, kCheckPeriod = 10000;
constexpr int kTitleHeight = 30;
/// Wider than this, the panel stands right of the list.
constexpr int kWideBoard = 1140;
constexpr COLORREF kBoardBack = 0xC8C8C8;

enum ChildId { kListId = 1, kPanelId = 2, kTitleId = 3 };

}  // namespace

// The title is built on a reference to the store, so m_store must exist before m_title. Members
// are initialised in the order the class declares them, whatever the order of this list.
CVQWnd_TShapePriceReport::CVQWnd_TShapePriceReport()
    : m_store(std::make_unique<OptionDataStore>()), m_title(MakeWnd<CVQWnd_TOPTitle>(*m_store)),
      m_list(MakeWnd<CVQList_TOP>()), m_panel(MakeWnd<OptionPanel>())
{
}

CVQWnd_TShapePriceReport::~CVQWnd_TShapePriceReport() = default;

int CVQWnd_TShapePriceReport::OnCreate()
{
    m_list->Create("TOPList", this, kListId);
    m_panel->Create("RChart", this, kPanelId);
    m_title->Create("TOPList", this, kTitleId);
    for (CVQWnd* child :
         {static_cast<CVQWnd*>(m_list.get()), static_cast<CVQWnd*>(m_panel.get()), static_cast<CVQWnd*>(m_title.get())})
        child->ShowWindow(true);
    SetTimer(kLoadTimer, kLoadPeriod);
    SetTimer(kCheckTimer, kCheckPeriod);
    return 0;
}

void CVQWnd_TShapePriceReport::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), kBoardBack);
}

void CVQWnd_TShapePriceReport::OnSize(CSize size)
{
    const int W = size.cx, H = size.cy;
    switch (m_showMode) {
    case SHOW_LIST_ONLY:
        m_panel->ShowWindow(false);
        m_title->MoveWindow({0, 0, W, kTitleHeight});
        m_list->MoveWindow({0, kTitleHeight, W, H});
        m_title->ShowWindow(true);
        m_list->ShowWindow(true);
        break;
    case SHOW_PANEL_ONLY:
        m_title->ShowWindow(false);
        m_list->ShowWindow(false);
        m_panel->SetWideLayout(true);
        m_panel->MoveWindow({0, 0, W, H});
        m_panel->ShowWindow(true);
        break;
    default: {
        // Up to 1140 the list takes the whole width. Above that it starts again from 802 and gets
        // 30% of the excess: at W = 2140 it is 802 + 300 = 1102 wide, and the panel runs from 1104
        // to 2140 after a gap of 2.
        const int listWidth = W <= kWideBoard ? W : 802 + static_cast<int>(0.3 * (W - kWideBoard));
        m_title->MoveWindow({0, 0, listWidth, kTitleHeight});
        m_list->MoveWindow({0, kTitleHeight, listWidth, H});
        m_title->ShowWindow(true);
        m_list->ShowWindow(true);
        m_panel->SetWideLayout(false);
        m_panel->MoveWindow(W <= kWideBoard ? CRect{} : CRect{listWidth + 2, 0, W, H});
        m_panel->ShowWindow(W > kWideBoard);
    }
    }
}

void CVQWnd_TShapePriceReport::OnTimer(UINT id)
{
    // A tick that arrives while another is still at work is dropped, not queued; the next period
    // makes up for it. The base class sees every timer id either way.
    if ((id == kLoadTimer || id == kCheckTimer) && !m_busy) {
        m_busy = true;
        RunHealthTick(id);
        m_list->Invalidate();
        m_busy = false;
    }
    CVQWnd::OnTimer(id);
}

void CVQWnd_TShapePriceReport::RunHealthTick(UINT timer)
{
    // Only the load tick is told whether the board is visible; the check tick runs the same for a
    // hidden one.
    if (timer == kLoadTimer)
        m_store->OnLoadTick(IsWindowVisible());
    else
        m_store->OnCheckTick();
}

void CVQWnd_TShapePriceReport::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The parent learns only that a double click happened: flags and position are sent as zero.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    CVQWnd::OnLButtonDblClk(flags, point);
}

bool CVQWnd_TShapePriceReport::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    switch (command) {
    case TOP_NOTIFY_REBUILD: MakeTPriceComb(); return true;
    case TOP_NOTIFY_SELECT: ChangeOneOP(); return true;
    case TOP_NOTIFY_TOGGLE_CHART:
        // The notice posted here carries 0, while ReportPicked sends the same one with the address
        // of a report. A receiver must therefore test the argument before reading through it.
        ShowChart();
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_VQPROCESSOR, TOP_NOTIFY_OPTION_PICKED, 0);
        return true;
    case TOP_NOTIFY_PAGE_KEY: ChangeOptionSubjectMonthViaKeyBoard(argument.As<int>()); return true;
    case quotes::DATA_NOTIFY_RELOAD: ReloadChains(); return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

void CVQWnd_TShapePriceReport::ReloadChains()
{
    m_store->OnReload();
    // SetRows takes its rows by value, so the list's own rows are copied before they are replaced.
    // The strikes stay the same; quotes and subscription are renewed.
    m_list->SetRows(m_list->RowsShown());
}

void CVQWnd_TShapePriceReport::SetNotifyMessage(HWND window, int message)
{
    m_notifyWindow = window;
    m_notifyMessage = message;
}

int CVQWnd_TShapePriceReport::SetShowMode(E_SHOW_MODE mode)
{
    m_showMode = mode;
    PostMessage(WM_SIZE, 0, 0);
    // The direct call puts the new layout in place before this method returns; the posted WM_SIZE
    // is handled only later.
    OnSize(GetClientRect().Size());
    return mode;
}

void CVQWnd_TShapePriceReport::SetOPCode(const char* code, const char* market)
{
    if (!code || !market)
        return;
    m_panel->SetOptionCode(code, market);
    // The panel prices the option against its underlying, named by the option's contract.
    if (const auto found = m_store->FindContract(code, market))
        m_panel->SetUnderlying(found->underlyingCode, found->underlyingMarket);
}

void CVQWnd_TShapePriceReport::SetUnderCode(const char* code, const char* market)
{
    if (code && market)
        m_panel->SetUnderlying(code, market);
}

void CVQWnd_TShapePriceReport::MakeTPriceComb()
{
    const UnderlyingEntry* underlying = m_title->Underlying();
    // Without an underlying the rows already shown stay as they are.
    if (!underlying)
        return;
    m_panel->SetUnderlying(underlying->code, underlying->market);
    const int expiry = m_title->Expiry();
    std::vector<TPriceCombRow> rows;
    for (const int strike : m_title->Strikes())
        rows.push_back({.strike = strike});
    for (const ContractEntry& contract : underlying->contracts) {
        if (contract.expiry != expiry)
            continue;
        // The unary plus makes a temporary of the strike, so that find binds its reference to that
        // and not to the contract's field.
        const auto row = std::ranges::find(rows, +contract.strike, &TPriceCombRow::strike);
        // Contracts at a strike the title does not offer are passed over. If two contracts share
        // strike and type, the later one takes the side.
        if (row == rows.end() || (contract.callOrPut != 'C' && contract.callOrPut != 'P'))
            continue;
        TPriceCombSide& side = contract.IsCall() ? row->call : row->put;
        side.code = contract.code.view();
        side.market = contract.market.view();
    }
    // A strike with only a call or only a put keeps its row; it goes only when both sides are
    // empty.
    std::erase_if(rows, [](const TPriceCombRow& row) { return row.call.Empty() && row.put.Empty(); });
    const int cursor = m_list->GetCursorLine();
    const int count = static_cast<int>(rows.size());
    m_list->SetRows(std::move(rows));
    // The titles hold the days to expiry of the first row's call, so they are rebuilt after the
    // rows are in place.
    m_list->MakeHeadDef();
    if (cursor >= count && count > 1)
        m_list->SetCursorLine(count / 2, false);
    m_list->Invalidate();
}

void CVQWnd_TShapePriceReport::ChangeOneOP()
{
    const TPriceCombSide* side = m_list->CurrentSide();
    // On a strike that lacks the active side nothing is reported, and the panel keeps its option.
    if (!side || side->Empty())
        return;
    ReportPicked(*side);
}

void CVQWnd_TShapePriceReport::ReportPicked(const TPriceCombSide& side)
{
    m_current = {.code = side.code.view(), .market = side.market.view()};
    SetOPCode(m_current.code.str().c_str(), m_current.market.str().c_str());
    // The host reads a copy: the rows may be rebuilt before a posted message is read.
    const STPriceReport report = m_current;
    if (CWnd* parent = GetParent()) {
        const HWND host = parent->GetSafeHwnd();
        // The closure owns its copy of the report, and SendMessage returns only when the host is
        // done, so the address holds for that call alone. A host that needs the codes longer must
        // copy them.
        Post([host, report] {
            tt::SendMessage(host, WM_VQPROCESSOR, TOP_NOTIFY_OPTION_PICKED, reinterpret_cast<LPARAM>(&report));
        });
    }
    // A message number of 0 means that no window asked to be told. The code travels in the first
    // parameter and the market in the second, both as character pointers.
    if (m_notifyMessage && IsWindow(m_notifyWindow)) {
        const HWND host = m_notifyWindow;
        const UINT message = static_cast<UINT>(m_notifyMessage);
        Post([host, message, report] {
            tt::SendMessage(host, message, reinterpret_cast<WPARAM>(report.code.view().data()),
                            reinterpret_cast<LPARAM>(report.market.view().data()));
        });
    }
}

void CVQWnd_TShapePriceReport::ChangeOptionSubjectMonthViaKeyBoard(int key)
{
    m_title->OnPageKey(static_cast<UINT>(key), IsCtrlDown());
}

void CVQWnd_TShapePriceReport::ShowChart()
{
    m_panel->ShowWindow(!m_panel->IsWindowVisible());
}

const STPriceReport* CVQWnd_TShapePriceReport::GetCurClassItem(int step)
{
    int record = m_list->GetDataBufferRecord(m_list->GetCursorLine());
    const int before = static_cast<int>(m_list->RowsShown().size());
    // Stepping past the last row goes on to the next expiry: with 9 rows, step 1 from record 8
    // gives 9, so the expiry advances and the record becomes 0. A step other than 1 or -1 reads
    // the current row.
    if (step == 1 && ++record >= before) {
        m_title->StepExpiry(1);
        record = 0;
    } else if (step == -1 && --record < 0) {
        m_title->StepExpiry(-1);
        record = before - 1;
    }
    // The rows are taken afresh after a possible change of expiry, and the record is checked
    // against their present number; an empty list gives null.
    const auto& rows = m_list->RowsShown();
    if (record < 0 || record >= std::ssize(rows))
        return nullptr;
    m_list->SetCursorLine(m_list->GetListRecord(record), false);
    const TPriceCombSide& side = m_list->CallSideActive() ? rows[record].call : rows[record].put;
    m_current = {.code = side.code.view(), .market = side.market.view()};
    // The result points into the board's own member, which the next step or pick overwrites.
    return &m_current;
}

int CVQWnd_TShapePriceReport::SetSelectOptionCode(const std::string& code, const std::string& market)
{
    const auto found = m_store->FindContract(code, market);
    if (!found)
        return -1;
    // The list finds options only among its current rows, so the title turns to the contract's
    // underlying and expiry first. Failure at any of the three stages gives -1.
    if (!m_title->Select(found->underlyingCode, found->underlyingMarket, found->contract.expiry))
        return -1;
    return m_list->SelectOptionCode(code, market) ? 0 : -1;
}

}  // namespace tt::optionlab
