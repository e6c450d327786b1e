/*
 * Shows the item tabs of a book's view and the report page, and carries a tab choice through to
 * what the view displays. A mouse click goes to the strip's own handler and a key press goes
 * through Select; both end in the window's onSelect with a tab number counted from 0. ShowItemTab
 * then lays the view out and either posts a calculation to the market value chart or has the
 * report window build its page from the view's figures and colours.
 */
#include "info/portfolio/BookTabs.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/MarketValue.h"

namespace tt::portfolio {
namespace {

// Indexed by ItemTab, so the order must follow that enum; a missing text would still compile and
// leave its tab blank.
constexpr std::array<std::string_view, kItemTabs> kTabTexts = {"持股状况", "市值变化", "交易盈亏表", "资金变动表",
                                                               "资产状况表"};
constexpr VQTABLELABEL_COLOR TabColours()
{
    VQTABLELABEL_COLOR colours;
    colours.tab = {0, 0xEEEEAF, 0xEEEEAF};
    colours.current = {0, 0x00D7FF, 0x00D7FF};
    return colours;
}

/// The report kind that a tab stands for.
constexpr int ReportKindOf(int tab)
{
    // The reports are the last tabs and run in the order of ReportKind, so the distance from the
    // first report carries over: kFundsReportTab is 3, one past kTradingReportTab, and gives the
    // kind after Trading.
    return tab - kTradingReportTab + static_cast<int>(ReportKind::Trading);
}

constexpr COLORREF kReportBackground = 0xC0C000;
constexpr std::string_view kReportStyle = "<style>p { margin-top: 0.2em; margin-bottom: 0.2em; }</style>";

}  // namespace

int CVQWnd_ItemTab::OnCreate()
{
    for (int tab = 0; tab < kItemTabs; ++tab)
        m_strip.AddTabItem({.text = std::string(kTabTexts[static_cast<std::size_t>(tab)]), .id = kFirstItemTab + tab});
    m_strip.SetCurSel(0);
    m_strip.SetTabItemHeight(10);
    m_strip.SetTabColor(TabColours());
    // Attached after the first selection, so setting up cannot reach the view. The strip reports
    // an index; the id stored with it, less kFirstItemTab, is the tab number: 18946 gives 2.
    m_strip.onSelect = [this](int index) {
        Invalidate();
        if (onSelect)
            onSelect(m_strip.GetTabItemID(index) - kFirstItemTab);
    };
    return CVQWnd::OnCreate();
}

void CVQWnd_ItemTab::OnDraw(CDC& dc)
{
    // The strip has no size handler of its own here; its place is taken from the window at each
    // paint.
    m_strip.SetTabPos(GetClientRect());
    m_strip.OnDraw(dc);
}

void CVQWnd_ItemTab::OnMouseMove(UINT flags, CPoint point)
{
    m_strip.OnMouseMove(flags, point);
    CVQWnd::OnMouseMove(flags, point);
}

void CVQWnd_ItemTab::OnLButtonDown(UINT flags, CPoint point)
{
    m_strip.OnLButtonDown(point);
    CVQWnd::OnLButtonDown(flags, point);
}

void CVQWnd_ItemTab::Select(int tab)
{
    // The tab number serves as the strip's index, which holds because OnCreate adds the tabs in
    // the order of the enum.
    m_strip.SetCurSel(tab);
    Invalidate();
    if (onSelect)
        onSelect(tab);
}

int CVQWnd_InvestReport::OnCreate()
{
    if (!m_page.Create(this))
        return -1;
    m_page.SetPage("<html><body></body></html>");
    return CVQWnd::OnCreate();
}

void CVQWnd_InvestReport::OnSize(CSize size)
{
    m_page.MoveWindow({0, 0, size.cx, size.cy});
}

void CVQWnd_InvestReport::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), kReportBackground);
    dc.TextOut(10, 10, "投资报表", 0x0000FF);
}

void CVQWnd_InvestReport::ShowReport(int kind)
{
    // Kept before the range check: a kind outside the reports, such as the initial 1, leaves the
    // page as it is, and a later refresh with it does nothing either.
    m_kind = kind;
    if (kind < static_cast<int>(ReportKind::Trading) || kind > static_cast<int>(ReportKind::Assets))
        return;
    const ReportColours colours = m_view.Colours();
    if (const CPimInvest* book = m_view.Book())
        m_page.SetPageColors(book->Look().colours[0], book->Look().colours[1], 0xFF0000);
    // Paragraphs of the templates stand close together, as the report page's own style has them.
    m_page.SetPage(std::string(kReportStyle) + BuildReport(static_cast<ReportKind>(kind), m_view.Figures(), colours,
                                                           m_view.Book() != nullptr, ReadReportTemplate));
}

bool CVQWnd_InvestReport::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command != BOOK_CMD_REPORT_REFRESH)
        return CVQWnd::OnVQProcessor(command, argument);
    ShowReport(m_kind);
    return true;
}

ReportColours CVQKrvInvestView::Colours()
{
    const CPimInvest* book = Book();
    // colours[i] is saved under id 9 + i, so id 12 is colours[3] and id 11 is colours[2]. Without
    // a book the default look supplies them.
    const BookLook look = book ? book->Look() : DefaultBookLook();
    // The placeholders 90001 to 90005 name the colours of save ids 12, 13, 11, 14 and 15.
    return {look.colours[3], look.colours[4], look.colours[2], look.colours[5], look.colours[6]};
}

BookFigures CVQKrvInvestView::EntryResults()
{
    CPimInvest* book = Book();
    if (!book)
        return {};
    return RecalculateBook(book->Data(), m_selection, m_period, Clock::Today(), QuotePrices(),
                           Computation::EntryResults);
}

void CVQKrvInvestView::ShowItemTab(int tab)
{
    // A number out of range goes to the nearest tab: 7 becomes 4, the assets report.
    m_tab = std::clamp(tab, 0, kItemTabs - 1);
    Arrange(GetClientRect().Size());
    // Posted, not called, so that the switch of tabs finishes before the calculation starts. A
    // chart that is already computed is shown as it stands.
    if (m_tab == kMarketValueTab && !m_chart->IsComputed())
        m_chart->PostMessage(WM_VQPROCESSOR, BOOK_CMD_MARKET_VALUE_RECALC, 0);
    else if (m_tab >= kTradingReportTab)
        m_report->ShowReport(ReportKindOf(m_tab));
    ShowViewTitle();
}

bool CVQKrvInvestView::PreTranslateMessage(MSG& message)
{
    // Tab and the space bar step through the item tabs.
    if (message.message == WM_KEYDOWN && (message.wParam == VK_TAB || message.wParam == VK_SPACE) &&
        GetModifiers() == Modifier::None) {
        // Wraps from the last tab to the first: (4 + 1) % 5 is 0.
        m_tabs->Select((m_tabs->Current() + 1) % kItemTabs);
        return true;
    }
    // "/" opens the account tree's menu under the tool bar's account button, for the item chosen in the tree.
    if (message.message == WM_CHAR && message.wParam == '/' && Book()) {
        // The Book() test above is required, as AccountMenu uses the book without testing it.
        ShowAccountMenuOnToolBar();
        return true;
    }
    return CVQView::PreTranslateMessage(message);
}

}  // namespace tt::portfolio
