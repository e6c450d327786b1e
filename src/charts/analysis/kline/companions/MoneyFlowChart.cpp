/*
 * Polls the money flow of one security and draws it as two panels of bars, one for bought and sold
 * amounts by order size and one for the net inflow. A new quote or the timer leads to Request,
 * whose answer replaces m_flow and invalidates the window; drawing reads only that stored result.
 * Hiding or destroying the window releases the pending request. Colours and options live in
 * objects handed in through SetOwners, and the property page edits them in place.
 */
#include "charts/analysis/api/MoneyFlowChart.h"

#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/Language.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

#include <cmath>

namespace tt::charts {

namespace server = formula::server;

namespace {

constexpr UINT kPollTimer = 1000;
constexpr int kPollPeriod = 3000;
// The number of order sizes, smallest first; it is also the length of the loops over the flow and
// the colours.
constexpr int kSizes = 4;
constexpr std::string_view kSizeNames[kSizes] = {"小单", "中单", "大单", "特大单"};
constexpr COLORREF kFrame = 0x808080, kText = 0xDCDCDC;
constexpr int kPanelTitleHeight = 26, kPanelFoot = 20;
// Turns yuan into the ten-thousands named in the title: a net 25000 becomes 2.5.
constexpr double kYuanPerUnit = 10000;

constexpr int kTitleLeft = 8;
constexpr std::string_view kCaption = "资金流向";
constexpr std::string_view kTradesTitle = "成交解析", kNetTitle = "净流入(万元)";
/// The share of the board that the trades take of its width, or of its height when the panels are stacked.
constexpr int kTradesShare = 8, kShares = 15;

/// How wide a panel must be to show its title whole, with its unit, if it has one, on a second line.
int TitleRoom(const CFont& font, std::string_view title)
{
    // Only the part before the bracket has to fit, since DrawPanel can move the unit to a second
    // line. A title without a bracket is measured whole.
    return kTitleLeft + font.TextWidth(title.substr(0, FindText(title, "("))) + 1;
}

/// Fills and frames a panel and writes its title; a panel too narrow for it gets its unit on a second line.
/// Returns the height that the title takes beyond the usual one.
int DrawPanel(CDC& dc, const CRect& panel, std::string_view title, COLORREF back, COLORREF text)
{
    dc.FillSolidRect(panel, back);
    dc.FrameRect(panel, kFrame);
    const std::size_t unit = FindText(title, "(");
    if (unit == std::string_view::npos || panel.left + kTitleLeft + dc.TextWidth(title) <= panel.right - 1) {
        dc.TextOut(panel.left + kTitleLeft, panel.top + 5, title, text);
        return 0;
    }
    dc.TextOut(panel.left + kTitleLeft, panel.top + 5, title.substr(0, unit), text);
    dc.TextOut(panel.left + kTitleLeft, panel.top + 5 + dc.TextHeight(), title.substr(unit), text);
    return dc.TextHeight();
}

/// A whole number of ten thousands. Whatever rounds to nothing reads 0, never -0.
std::string WholeText(double value)
{
    // Rounding -0.4 gives a negative zero, which would print with its sign; adding 0.0 makes it
    // positive.
    return Format("%.0f", std::nearbyint(value) + 0.0);
}

/// A bar that looks round: its rows run from a dark tone to the colour, and the upper half is lit.
void DrawBar(CDC& dc, const CRect& bar, COLORREF color)
{
    // The tone where a channel's gradient starts is its distance from this value. With a full
    // value of 255 and a height of 10, row 1 has tone 169 + 8 = 177. The lit upper half keeps 37
    // percent of its distance to white, which gives 227.
    constexpr int kDark = 86;
    // The plain colour goes in first and stays visible as a one-pixel outline, because the shaded
    // rows leave out the outer edge.
    dc.FillSolidRect(bar, color);
    const int height = bar.Height();
    for (int row = 1; row < height - 1; ++row) {
        const auto shade = [&](int full) {
            const int dark = std::abs(full - kDark);
            const int tone = dark + row * (full - dark) / height;
            return row < height / 2 ? 255 - std::min(100, 32 + 5 * row) * (255 - tone) / 100 : tone;
        };
        dc.FillSolidRect({bar.left + 1, bar.top + row, bar.right - 1, bar.top + row + 1},
                         RGB(shade(GetRValue(color)), shade(GetGValue(color)), shade(GetBValue(color))));
    }
}

}  // namespace

// A null argument keeps the object already held, so either can be replaced alone. The window
// stores bare pointers, so both objects must outlive their use here.
void CVQWnd_ColumnChart::SetOwners(MoneyFlowSet* set, MoneyFlowColors* colors)
{
    m_set = set ? set : m_set;
    m_colors = colors ? colors : m_colors;
    Invalidate();
}

// Keeps the pointer, not a copy, so the quote must stay valid while it is shown. Only a change of
// code or market asks at once; otherwise the next poll does.
void CVQWnd_ColumnChart::SetStockHQ(const stock_hq* quote)
{
    m_quote = quote;
    if (quote && (quote->code.view() != m_security.code.view() || quote->market.view() != m_security.market.view()))
        Request();
}

void CVQWnd_ColumnChart::Request()
{
    if (!m_quote)
        return;
    // Another security drops the old figures at once, so they are not drawn under the new name.
    // For the same security they stay until the answer arrives, which avoids a flicker at each
    // poll.
    if (m_quote->code.view() != m_security.code.view() || m_quote->market.view() != m_security.market.view()) {
        m_security = {m_quote->market, m_quote->code};
        m_flow = {};
        Invalidate();
    }
    server::MoneyFlowRequest request;
    request.window = GetSafeHwnd();
    request.security = m_security;
    request.firstDate = request.lastDate = m_quote->date;
    // The answer captures this window, so the request has to be released before the window goes;
    // OnDestroy does that through Cancel.
    request.answer = [this](const server::MoneyFlow& flow) {
        m_flow = flow;
        Invalidate();
    };
    // The previous handle is passed along and replaced by the new one, so the window tracks a
    // single request.
    m_request = server::RequestMoneyFlow(m_request, request);
}

// Resets the handle as it releases it, so a second call, such as hiding followed by destroying,
// does nothing.
void CVQWnd_ColumnChart::Cancel()
{
    if (m_request != server::kNoRequest)
        server::Release(std::exchange(m_request, server::kNoRequest));
}

int CVQWnd_ColumnChart::OnCreate()
{
    SetTimer(kPollTimer, kPollPeriod);
    return 0;
}

void CVQWnd_ColumnChart::OnDestroy()
{
    Cancel();
}

// A hidden window keeps its timer but asks for nothing, so polling resumes by itself within one
// period of being shown.
void CVQWnd_ColumnChart::OnTimer(UINT id)
{
    if (id == kPollTimer && IsWindowVisible())
        Request();
}

void CVQWnd_ColumnChart::OnShowWindow(bool shown)
{
    if (!shown)
        Cancel();
}

// The font is selected before any text is measured, as the choice of layout depends on text
// widths. Each cut shrinks the area, so the net panel gets exactly what the trades panel leaves.
void CVQWnd_ColumnChart::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    dc.FillSolidRect(area, m_colors->tradesBack);
    dc.FrameRect(area, kFrame);
    dc.SelectObject(CFont());
    dc.TextOut(3, 2, Caption(dc, area.Width() - 4), m_colors->tradesTitle);
    area.CutTop(15);
    // Side by side while both panels keep their titles whole; a board narrower than that, as beside the Level-2 lists
    // on a small screen, has the panels one above the other.
    const int tradesWidth = area.Width() * kTradesShare / kShares;
    // At a width of 300 the trades get 300 * 8 / 15 = 160 and the net inflow 140. Both titles must
    // fit for the panels to stand side by side; otherwise the same share divides the height.
    const bool sideBySide = tradesWidth >= TitleRoom(dc.GetFont(), kTradesTitle) &&
                            area.Width() - tradesWidth >= TitleRoom(dc.GetFont(), kNetTitle);
    DrawTrades(dc, sideBySide ? area.CutLeft(tradesWidth) : area.CutTop(area.Height() * kTradesShare / kShares));
    DrawNetInflow(dc, area);
}

std::string CVQWnd_ColumnChart::Caption(const CDC& dc, int width) const
{
    // A narrow board leaves out the name, then the code.
    const std::string captions[] = {
        m_quote ? Format("资金流向-%s%s", m_quote->code.view(), m_quote->name.view()) : "",
        m_quote ? Format("资金流向-%s", m_quote->code.view()) : "",
    };
    for (const std::string& caption : captions)
        if (!caption.empty() && dc.TextWidth(caption) <= width)
            return caption;
    // The last resort, used without a quote or when neither longer caption fits; its own width is
    // not checked.
    return std::string(kCaption);
}

// Draws a pair of bars for each order size, bought above sold, all scaled to the largest single
// amount so that they compare across sizes.
void CVQWnd_ColumnChart::DrawTrades(CDC& dc, const CRect& panel) const
{
    DrawPanel(dc, panel, kTradesTitle, m_colors->tradesBack, m_colors->tradesTitle);
    const double largest = std::max(std::ranges::max(m_flow.bought), std::ranges::max(m_flow.sold));
    // A panel 206 high leaves 160 for eight bars of 20. The gaps of 4 between the pairs are not
    // counted here; they come out of the foot.
    const int height = (panel.Height() - kPanelTitleHeight - kPanelFoot) / (2 * kSizes);
    const int left = panel.left + dc.TextWidth(kSizeNames[kSizes - 1]) + 5;
    const auto drawBar = [&](int y, double amount, COLORREF color) {
        // Skipping zero amounts also avoids dividing by zero: any amount above 0 means that the
        // largest is above 0 too.
        if (amount > 0)
            DrawBar(dc, CRect::At({left, y}, {ToPixel((panel.right - 3 - left) * amount / largest), height}), color);
    };
    for (int size = 0; size < kSizes; ++size) {
        const int y = panel.top + kPanelTitleHeight + size * (2 * height + 4);
        drawBar(y, m_flow.bought[size], m_colors->buying[size]);
        // The selling colours are stored in the opposite order, so the smallest size takes the
        // last one. OnSetPropertyInfo uses the same reversed index and has to change along with
        // this.
        drawBar(y + height, m_flow.sold[size], m_colors->selling[kSizes - 1 - size]);
        dc.TextOut(panel.left + 3, y + height - 6, kSizeNames[size], kText);
    }
}

// Draws one bar per order size from the centre line, scaled to the largest net amount in either
// direction, with the figure on the opposite side of the line.
void CVQWnd_ColumnChart::DrawNetInflow(CDC& dc, const CRect& panel) const
{
    // DrawPanel paints the panel here as well as returning the extra title height, so it must run
    // before the bars. The rows start lower when the unit takes a second line.
    const int rowsTop =
        panel.top + kPanelTitleHeight + DrawPanel(dc, panel, kNetTitle, m_colors->netBack, m_colors->netTitle);
    std::array<double, kSizes> net{};
    double largest = 0;
    for (int size = 0; size < kSizes; ++size) {
        net[size] = (m_flow.bought[size] - m_flow.sold[size]) / kYuanPerUnit;
        largest = std::max(largest, std::abs(net[size]));
    }
    const int height = (panel.bottom - rowsTop - kPanelFoot) / kSizes;
    const int centre = panel.CenterPoint().x;
    for (int size = 0; size < kSizes; ++size) {
        // Leaves out amounts of up to ten yuan either way, and with them the division by zero when
        // nothing has flowed.
        if (std::abs(net[size]) <= 0.001)
            continue;
        const int y = rowsTop + size * (height + 3);
        // In a panel 210 wide the longest bar has 100 pixels, so a net of 50 against a largest of
        // 200 gets 25.
        const int length = ToPixel((panel.Width() - 10) / 2 * std::abs(net[size]) / largest);
        // An inflow goes right if inflowRight is 1 and left otherwise; an outflow always takes the
        // other side.
        const bool toRight = (net[size] > 0) == (m_set->inflowRight == 1);
        DrawBar(dc, CRect::At({toRight ? centre + 1 : centre - length, y}, {length, height}),
                (net[size] > 0 ? m_colors->inflow : m_colors->outflow)[size]);
        const std::string text = WholeText(net[size]);
        dc.TextOut(toRight ? centre - dc.TextWidth(text) : centre + 1, y + (height - dc.TextHeight()) / 2, text,
                   m_colors->netTitle);
    }
}

// The width at which the stacked panels and the short caption still fit. Titles count without
// their unit.
CSize CVQWnd_ColumnChart::GetLeastSize()
{
    const CFont font;
    constexpr int kCaptionMargins = 7;
    return {std::max({TitleRoom(font, kTradesTitle), TitleRoom(font, kNetTitle),
                      font.TextWidth(kCaption) + kCaptionMargins}),
            0};
}

void CVQWnd_ColumnChart::OnSetVQWndDockSize()
{
    // Returns the size to hold, or -1 for none. A kept size of 4 or less counts as not recorded:
    // locked with 0 kept and 180 current, the first call stores 180 and returns -1, and the next
    // returns 180.
    const auto fixed = [](bool locked, std::int32_t& kept, int current) {
        if (locked && kept > 4)
            return kept;
        if (locked)
            kept = current;
        return -1;
    };
    const CSize size = GetClientRect().Size();
    SetDockSize(fixed(m_set->lockWidth, m_set->width, size.cx), fixed(m_set->lockHeight, m_set->height, size.cy));
}

// Returns true for the commands it handles. The two lock commands go on to the dock refresh below,
// while the others return at once.
bool CVQWnd_ColumnChart::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case ShowStock: SetStockHQ(argument.As<const stock_hq*>()); return true;
    case Properties: ActivePropertyPage(); return true;
    case LockHeight:
        // The current size is recorded on locking and unlocking alike, so a fresh lock holds the
        // size on screen and not one from an earlier lock.
        m_set->lockHeight = !m_set->lockHeight;
        m_set->height = GetClientRect().Height();
        break;
    case LockWidth:
        m_set->lockWidth = !m_set->lockWidth;
        m_set->width = GetClientRect().Width();
        break;
    default: return false;
    }
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        dock->Reflash();
    return true;
}

void CVQWnd_ColumnChart::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(LockHeight, "锁定高度").Check(m_set->lockHeight);
    menu.Add(LockWidth, "锁定宽度").Check(m_set->lockWidth);
    menu.AddSeparator();
    menu.Add(Properties, Tr("属性(&R)", TextGroup::ToolMenu));
    menu.TrackPopupMenu(screenPoint, *this);
}

// The controls are bound to the fields of the shared colour and option objects, so edits go
// straight into them and no copy is written back.
bool CVQWnd_ColumnChart::OnSetPropertyInfo(PropertyPages& pages)
{
    PropertyPage& page = pages.AddPage("资金流向");
    PropertyGroup& trades = page.AddGroup("成交解析");
    PropertyGroup& net = page.AddGroup("净流入(万元)");
    trades.Row({prop::Color("标题", &m_colors->tradesTitle), prop::Color("背景", &m_colors->tradesBack)});
    net.Row({prop::Color("标题", &m_colors->netTitle), prop::Color("背景", &m_colors->netBack)});
    for (int size = 0; size < kSizes; ++size) {
        trades.Row({kSizeNames[size], prop::Color("买入", &m_colors->buying[size]),
                    prop::Color("卖出", &m_colors->selling[kSizes - 1 - size])});
        net.Row({kSizeNames[size], prop::Color("流入", &m_colors->inflow[size]),
                 prop::Color("流出", &m_colors->outflow[size])});
    }
    net.Row({prop::Check("流入在右", &m_set->inflowRight)});
    return true;
}

}  // namespace tt::charts
