/*
 * Lays out and draws a column of buttons from one fixed table and turns clicks, commands and table
 * indexes into mode switches of the frame. All three ways in end in Press, which marks the button
 * and then asks the frame for the mode. The main view reports the mode it shows through
 * HighlightButton, so the mark also follows switches made elsewhere. The news window at the end
 * takes its security from the settings that the main view hands out.
 */
#include "quotes/hongkong/Navigation.h"

#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hongkong/Frame.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/Codes.h"

namespace tt::quotes::hongkong {
namespace {

constexpr std::string_view kSeparator = "--------";

// Table order is the order down the column, and the position in it is the index that OpenEntry
// takes. A true third field marks the left half of a shared row; the entry after it takes the
// right half.
constexpr NavigationEntry kEntries[] = {
    {"盈穗市", HKWnd::SingleSecurity},
    {"多盈穗市", HKWnd::MultiBoard},
    {"成交记录", HKWnd::TickList},
    {"图表分析", HKWnd::KLine},
    {"公司资料", HKWnd::CompanyData},
    {kSeparator},
    {"我的股票", HKWnd::MyStocks},
    {"分类报价", HKWnd::QuickList},
    {"活跃股票", HKWnd::HotStocks},
    {"特别统计", HKWnd::SpecialStats},
    {"涡轮指南", HKWnd::WarrantGuide},
    {"股市指数", HKWnd::MarketIndex},
    {kSeparator},
    {"最新消息", HKWnd::TodayNews},
    {"联交所新闻", HKWnd::ExchangeNews},
    {"联交所页", HKWnd::PageText},
    {kSeparator},
    {"经纪跟踪", HKWnd::BrokerTracking},
    {kSeparator},
    {"期货报价", HKWnd::FuturesQuotes},
    {"期货", HKWnd::Futures},
    {kSeparator},
    {"A+H", HKWnd::AShareH},
    {kSeparator},
    {"外汇", HKWnd::Forex, true},
    {"贵金属", HKWnd::Metals},
    {"利率", HKWnd::BankRates, true},
    {"美股", HKWnd::USStocks},
    {kSeparator},
    {"用户设置", NavigationId::UserSettings},
    {kSeparator},
    {" ", NavigationId::Picture},
};
// Separators and the picture count too, so an inserted entry shifts the index of every entry below
// it.
static_assert(std::size(kEntries) == 32);

// Two halves fill a full row: 40 + 2 + 40 = 82. The row step leaves 2 between buttons of height
// 20.
constexpr int kLeft = 2, kTop = 6, kSeparatorGap = 4, kRowStep = 22, kButtonHeight = 20;
constexpr int kFullWidth = 82, kHalfWidth = 40, kHalfStep = 42;
/// The picture sits this far above the bottom, unless the buttons reach lower.
constexpr int kPictureHeight = 60, kPictureIndent = 12;

// COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is pure blue.
constexpr COLORREF kButtonFace = 0xF4F0EC, kButtonText = 0x202020, kButtonBorder = 0xA0A0A0;
constexpr COLORREF kCurrentFace = 0xFF0000, kCurrentText = 0xFFFFFF, kHotFace = 0xFFE8D8;
constexpr COLORREF kPictureText = 0xA05000;

/// The exchange's web site, unless the installation names another.
constexpr std::string_view kExchangeSiteSetting = "HKExchangeSite", kExchangeSite = "https://www.hkex.com.hk";

}  // namespace

std::span<const NavigationEntry> NavigationEntries()
{
    return kEntries;
}

int CVQWndHKNavigation::OnCreate()
{
    BuildButtons();
    return 0;
}

void CVQWndHKNavigation::BuildButtons()
{
    m_buttons.clear();
    CPoint at{kLeft, kTop};
    bool sharesRow = false;
    for (const NavigationEntry& entry : kEntries) {
        if (entry.id == 0) {
            at.y += kSeparatorGap;
            continue;
        }
        if (entry.id == NavigationId::Picture)
            continue;
        // The right half has no flag of its own; it is narrowed because the entry before it was a
        // half, and it then ends the row.
        const int width = entry.halfWidth || sharesRow ? kHalfWidth : kFullWidth;
        m_buttons.push_back({entry.id, DeskText(entry.name), CRect::At(at, {width, kButtonHeight})});
        if (entry.halfWidth) {
            at.x += kHalfStep;
        } else {
            at = {kLeft, at.y + kRowStep};
        }
        sharesRow = entry.halfWidth;
    }
    // With 21 rows and 8 gaps, at.y ends at 6 + 21 * 22 + 8 * 4 = 500 and this holds 478;
    // PictureRect adds the row step back.
    m_contentHeight = at.y - kRowStep;
    // The main view can highlight only a column that already exists, so a mode shown earlier has
    // to be fetched here.
    if (CHKChartFrame* frame = CHKChartFrame::Open(); frame && frame->MainView())
        m_current = frame->MainView()->ShownMode();
    Invalidate();
}

void CVQWndHKNavigation::HighlightButton(int id)
{
    if (std::exchange(m_current, id) != id)
        Invalidate();
}

bool CVQWndHKNavigation::OpenEntry(int index)
{
    if (index < 0 || index >= std::ssize(kEntries) || kEntries[index].IsSeparator())
        return false;
    return Press(kEntries[index].id);
}

// An id without a button, such as the picture's, gives an empty rectangle.
CRect CVQWndHKNavigation::ButtonRect(int id) const
{
    const auto button = std::ranges::find(m_buttons, id, &Button::id);
    return button == m_buttons.end() ? CRect{} : button->rect;
}

// Under the buttons the top stops at 500, so a client bottom of 600 gives 540 to 600, while 500 or
// less leaves no height and OnDraw skips the text.
CRect CVQWndHKNavigation::PictureRect() const
{
    const CRect client = GetClientRect();
    return {client.left + kPictureIndent, std::max(m_contentHeight + kRowStep, client.bottom - kPictureHeight),
            client.right, client.bottom};
}

// Returns true only when a frame was there to take the mode. Settings, web site and picture return
// before the highlight, so the button of the page still on show stays marked.
bool CVQWndHKNavigation::Press(int id)
{
    switch (id) {
    case NavigationId::UserSettings: OpenUserSettings(); return false;
    case NavigationId::ExchangeSite:
        RunIE(GetPrivateProfileString_UserDef(kExchangeSiteSetting, kExchangeSite));
        return false;
    case NavigationId::Picture: return false;
    default: break;
    }
    HighlightButton(id);
    if (CHKChartFrame* frame = CHKChartFrame::Open()) {
        frame->SwitchMode(id);
        return true;
    }
    return false;
}

bool CVQWndHKNavigation::OnVQProcessor(UINT command, CommandValue)
{
    const int id = static_cast<int>(command) - kNavigationCommandBase;
    if (id < 0 || id >= 800)
        return false;
    // A command within the range counts as handled whatever Press reports.
    return Press(id) || true;
}

void CVQWndHKNavigation::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, Desk().paneColor);
    for (const Button& button : m_buttons) {
        const bool current = button.id == m_current;
        // The current button keeps its own face even under the mouse.
        dc.FillSolidRect(button.rect, current ? kCurrentFace : button.id == m_hot ? kHotFace : kButtonFace);
        dc.FrameRect(button.rect, kButtonBorder);
        dc.DrawText(button.text, button.rect, DT_CELL_CENTER, current ? kCurrentText : kButtonText);
    }
    const CRect picture = PictureRect();
    if (picture.Height() > 0)
        dc.DrawText(DeskText("盈穗市"), picture, DT_CELL_LEFT, kPictureText);
}

int CVQWndHKNavigation::ButtonAt(CPoint point) const
{
    const auto button = std::ranges::find_if(m_buttons, [&](const Button& one) { return one.rect.PtInRect(point); });
    return button == m_buttons.end() ? 0 : button->id;
}

void CVQWndHKNavigation::OnLButtonDown(UINT, CPoint point)
{
    // A press between buttons stores 0, which the release ignores.
    m_pressed = ButtonAt(point);
}

void CVQWndHKNavigation::OnLButtonUp(UINT, CPoint point)
{
    // A button acts on release, so that the window it opens keeps the keyboard that the press gave to the column.
    const int pressed = std::exchange(m_pressed, 0);
    // Releasing over another button, or over none, cancels the click.
    if (pressed && pressed == ButtonAt(point))
        Press(pressed);
}

void CVQWndHKNavigation::OnMouseMove(UINT, CPoint point)
{
    const int hot = ButtonAt(point);
    // Repaints only when the mouse crosses from one button to another or to a gap, not on each
    // move.
    if (std::exchange(m_hot, hot) != hot)
        Invalidate();
}

void CVQWndHKNavigation::OnMouseOut()
{
    if (std::exchange(m_hot, 0) != 0)
        Invalidate();
}

int CHKNavigation::OnCreate()
{
    // A result of -1 reports failure, either from the base view or from docking the column.
    if (CVQView::OnCreate() == -1)
        return -1;
    if (!m_window.CreateDocked(DeskText("向导"), *this))
        return -1;
    m_window.ShowWindow();
    return 0;
}

void CVQWndHKNews::TakeDeskSettings(const DeskSettings& settings)
{
    CVQDataChannelCtrl* view = HostedChannel();
    // Without a hosted channel or a quote there is nothing to pass on, and the page keeps what it
    // shows.
    if (!view || !settings.quote)
        return;
    VQLPARAM_STOCKCODE stock;
    // The market is fixed here; only code and name come from the shared quote.
    stock.market = "HK";
    stock.code = settings.quote->code.view();
    stock.name = settings.quote->name.view();
    // The argument points to a local, so it is valid only during this call.
    view->OnVQProcessor(charts::ViewCmd::ShowStock, &stock);
}

namespace {
const DeskWindowRows kNewsRows{{HKWnd::ExchangeNews, "新闻信息", RuntimeClassOf<CVQWndHKNews>(), "CVQView_SeeMine"}};
}

}  // namespace tt::quotes::hongkong
