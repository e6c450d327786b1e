// What surrounds the quote list's rows: title, tabs, label bar and footers.
#include "base/Format.h"
#include "base/Log.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/list/Rankings.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/NextPaint.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {
namespace {

constexpr int kHeaderTabsHeight = 21;

struct Figure {
    std::string_view label;
    int field;
};

constexpr struct {
    Figure upper, lower;
    int digits;
} kIndexFigures[] = {
    {{"最新", Field::Last}, {"昨收", Field::PreviousClose}, 8},
    {{"涨幅", Field::ChangePercent}, {"升跌", Field::Change}, 7},
    {{"金额", Field::Amount}, {"总量", Field::Volume}, 8},
    {{"换手", Field::Turnover}, {"量比", Field::VolumeRatio}, 5},
    {{"最高", Field::High}, {"最低", Field::Low}, 8},
    {{"总笔", Field::Trades}, {"每笔", Field::VolumePerTrade}, 8},
    {{"总值", Field::MarketValue}, {"流通", Field::CirculatingValue}, 8},
    {{"市盈率", Field::PriceEarnings}, {"市净率", Field::PriceBook}, 8},
    {{"均价", Field::Average}, {"均值", Field::MeanValue}, 7},
    {{"卖盘", Field::SellVolume}, {"买盘", Field::BuyVolume}, 8},
    {{"", Field::OrderRatio}, {"买比", Field::BuyRatio}, 5},
};

/// A figure of the index footer. Amounts and volumes of more than 8 characters give up the last decimal before their
/// unit ("8471.40万" is "8471.4万"); a plain number keeps all its digits.
FieldText FooterValue(int field, const stock_hq& index)
{
    FieldText value = FormatPriceField(field, index);
    std::string& text = value.text;
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    const bool large = field == Field::Amount || field == Field::Volume;
    if (large && text.size() > 8 && static_cast<unsigned char>(text.back()) >= 0x80 &&
        text.find('.') < text.size() - 3 && std::isdigit(static_cast<unsigned char>(text[text.size() - 3])))
        text.erase(text.size() - 3, 1);
    return value;
}

void DrawIndexFooter(CDC& dc, const CRect& rect, const stock_hq& index, const FieldColors& colors, COLORREF grid)
{
    const int height = dc.TextHeight(), upper = rect.top + 3, lower = upper + height + 3;
    const COLORREF plain = colors.Of(Field::Name).Text(ColorClass::Rise);
    const CRect box = CRect::At({rect.left + 3, upper}, {height, height}).Deflated(2, 2);
    dc.FrameRect(box, plain);
    dc.Line({box.left + 3, box.CenterPoint().y}, {box.right - 3, box.CenterPoint().y}, {plain});
    int nameEnd = box.right + 6;
    nameEnd += dc.TextOut(nameEnd, upper, index.code, colors.Of(Field::Code).Text(ColorClass::Rise)) + 6;
    nameEnd += dc.TextOut(nameEnd, upper, index.name, plain);

    int x = rect.left + 3;
    const std::tuple<std::string_view, int, COLORREF> counts[] = {{"共", Field::Members, plain},
                                                                  {"涨", Field::Advancers, colors.OfChange(1)},
                                                                  {"跌", Field::Decliners, colors.OfChange(-1)},
                                                                  {"平", Field::Unchanged, colors.OfChange(0)}};
    for (const auto& [label, field, color] : counts) {
        x += dc.TextOut(x, lower, Tr(label), plain);
        x += dc.TextOut(x, lower, Format("%.0f ", index[field]), color);
    }

    x = std::max(x, nameEnd) + 4;
    for (const auto& pair : kIndexFigures) {
        const FieldText values[] = {FooterValue(pair.upper.field, index), FooterValue(pair.lower.field, index)};
        // A value longer than the column was made for widens it rather than running into its label.
        int width = dc.TextWidth(Tr(pair.lower.label)) + pair.digits * dc.TextWidth("8");
        for (const auto& [figure, value] : {std::pair(pair.upper, values[0]), std::pair(pair.lower, values[1])})
            width = std::max(width, dc.TextWidth(Tr(figure.label)) + dc.TextWidth(value.text) + dc.TextWidth(" "));
        const int right = x + width + 10;
        if (right > rect.right)
            break;
        dc.Line({x, rect.top}, {x, rect.bottom}, {grid});
        for (const auto& [figure, value, y] :
             {std::tuple(pair.upper, values[0], upper), std::tuple(pair.lower, values[1], lower)}) {
            dc.TextOut(x + 3, y, Tr(figure.label), plain);
            dc.TextOut(right - 3 - dc.TextWidth(value.text), y, value.text,
                       colors.Of(figure.field).Text(value.colorClass));
        }
        x = right;
    }
}

struct Portfolio {
    double value = 0, profit = 0, dayProfit = 0;
};

void DrawPortfolioFooter(CDC& dc, const CRect& rect, const Portfolio& sum, const FieldColors& colors)
{
    int x = rect.left + 4;
    const auto item = [&](std::string_view label, int field, double value, const std::string& text) {
        x += dc.TextOut(x, rect.top + 2, Tr(label), colors.Of(Field::Name).Text(ColorClass::Rise));
        x += dc.TextOut(x, rect.top + 2, text, colors.Of(field).Text(value > 0 ? ColorClass::Rise : ColorClass::Fall)) +
             8;
    };
    const auto gain = [](double profit, double base) {
        return base > 0 ? Format("%4.2f(%+4.2f%%)", profit, 100 * profit / base) : std::string();
    };
    const double cost = sum.value - sum.profit;
    item("市值:", Field::HoldingValue, sum.value, Format("%4.2f", sum.value));
    item("成本值:", Field::HoldingValue, cost, Format("%4.2f", cost));
    item("盈亏:", Field::TotalProfit, sum.profit, gain(sum.profit, cost));
    item("日盈亏:", Field::DayProfit, sum.dayProfit, gain(sum.dayProfit, sum.value - sum.dayProfit));
}

}  // namespace

/// A built-in class of only some markets is named after them.
std::string BuildClassTitle(const VQTradeData_StockClassType& type)
{
    const std::string name = quotes::FindClassName(type).value_or(Tr("未定义"));
    const std::uint32_t mask = type.selectedMarkets;
    if (type.id.Data4 != SystemClassId(0).Data4 || mask == ~0u)
        return name;
    const auto kind = std::has_single_bit(mask) ? quotes::MarketNameKind::Internal : quotes::MarketNameKind::Short;
    std::string markets;
    for (int market = 0; market < kMarketCount; ++market) {
        if (mask & MarketBit(market))
            markets += Tr(quotes::GetMarketName(market, kind));
    }
    // "港股全部股票" already says where it trades; "上证" alone names a whole market.
    if (markets.empty() || name.starts_with(markets))
        return name;
    const bool named = markets.starts_with(name) || type.position == VQTradeData_StockClassType::kNothing;
    return named ? markets : markets + name;
}

namespace {

/// What the title of today's quotes adds while they are old.
std::string StaleQuotesMark(quotes::FeedStanding standing)
{
    return standing == quotes::FeedStanding::Live ? std::string() : Tr(quotes::StaleQuoteMark(standing));
}

}  // namespace

std::string CVQWndPriceList::TitleText()
{
    const ListOrder& order = m_hostOrder ? *m_hostOrder : m_info->order();
    std::string title = BuildClassTitle(m_titleClass.value_or(m_info->classType));
    if (order.mode == ListOrder::ByInstrument) {
        title += Tr("行情");
    } else {
        const auto columns = Header().Columns();
        const auto column = std::ranges::find_if(
            columns, [&](const auto& each) { return each.id == order.field && each.subIndex == order.subIndex; });
        const std::string name = GetHotName(order, column != columns.end() ? column->caption.view() : "");
        title += (IsNormal() ? "(" + name + ")" : name) + Tr("排序");
    }
    if (!IsPastDay())
        return title + StaleQuotesMark(m_feedStanding);
    // Until the server's lists come, the rows of the markets that it is asked for have no figures, and they stay so
    // when the link drops first. What is said of the day stands beside it, where a narrow list does not shorten it
    // away.
    const std::string state = m_serverLacksDay         ? Tr("(服务器无此行情)")
                              : m_serverLost           ? Tr("(与服务器的连接已断开)")
                              : Host().AwaitsPastDay() ? Tr("(正在读取...)")
                                                       : std::string();
    const std::string& day = GetHistoryHQDateTable().caption;
    return IsNormal() ? day + state + ": " + title : title + "(" + day + ")" + state;
}

namespace {

/// Notes in the log, once, when live quotes first reach the screen: how long a start takes is read from it. The list
/// draws into its own pixels, which the screen shows at the window's next paint.
void LogFirstQuotesShown(CVQWndPriceList& list)
{
    static bool logged = false;
    if (logged || !list.IsWindowVisible() || list.Rows().empty())
        return;
    const stock_hq* quote = list.GetStockHQData(0);
    if (!quote || (*quote)[Field::Last] <= 0)
        return;
    logged = true;
    AfterNextPaint(list.GetSafeHwnd(),
                   [rows = static_cast<int>(list.Rows().size())] { LogInfo("报价列表显示了 %d 个证券的行情", rows); });
}

}  // namespace

void CVQWndPriceList::OnDraw(CDC& dc)
{
    TakeUpDay();
    // A view made with the user's documents reads its list before their classes are known; the user's own are known
    // by the first paint. A list of its own securities is read only when they are given.
    if (!m_updateCount || m_shownClass != m_info->classType || (m_rows.empty() && !m_link.HasOwnTable()))
        GetPriceListTable();
    ForgetQuotes();
    // A paint of the header alone places no cell.
    const bool whole = dc.GetClipBox().Contains(GetListRect());
    m_chartCells.BeginPaint();
    CVQListCtrl::OnDraw(dc);
    if (whole)
        m_chartCells.EndPaint();
}

void CVQWndPriceList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    GetNowFieldDef();
    PlaceLabelBar(rect);
    const int textHeight = m_listFont.text.Font().Height();
    const bool portfolio = m_info->classTable.documentKind == quotes::ClassKind::Investment;
    m_indexFooter = m_expansion ? rect.CutBottom(2 * textHeight + 10) : CRect{};
    m_portfolioFooter = portfolio ? rect.CutBottom(textHeight + 4) : CRect{};
    DrawTitleBand(dc, rect);

    m_dateLabelRect = {};
    if (IsEditable() && !m_hasOwnDay && Host().ShowsDateLabels()) {
        dc.FillSolidRect(rect.CutTop(PriceListHost::kDateLabelsGap), m_listColor.row.back1);
        m_dateLabelRect = rect.CutTop(PriceListHost::kDateLabelsHeight);
        Host().DrawDateLabels(*this, dc, m_dateLabelRect);
    }
}

namespace {

/// The title's font, made smaller step by step until the text fits `width`, but not below `smallest`.
CFont TitleFontWithin(const CFont& font, std::string_view title, int width, int smallest)
{
    CFont fitted = font;
    for (int height = font.Height() - 1; height >= smallest && fitted.TextWidth(title) > width; --height)
        fitted = CFont(height, font.Style(), font.Face());
    return fitted;
}

}  // namespace

void CVQWndPriceList::DrawTitleBand(CDC& dc, CRect& rect)
{
    m_titleRect = {};
    m_headerTabs.SetTabPos({});
    if (!m_showTitle || !(m_listStyle & ListStyle::Title))
        return;
    const bool tabs = m_showHeaderTabs && (m_flags & kHeaderTabs);
    const CFont font = m_listFont.title.Font();
    m_titleRect = rect.CutTop(std::max(font.Height(), tabs ? kHeaderTabsHeight - 1 : 0) + 4);
    CDC band = dc.Clipped(m_titleRect);
    band.SelectObject(font);
    CVQDraw::draw_GradientFillNS(band, m_titleRect, m_listColor.title.back1, m_listColor.title.back2);
    if (!tabs) {
        // A narrow list, side by side with others, draws its title smaller, down to the size of its rows, and
        // shortens only what is still too long rather than cutting it.
        const std::string title = TitleText();
        const CRect box = m_titleRect.Deflated(4, 2, 2, 0);
        band.SelectObject(TitleFontWithin(font, title, box.Width(), m_listFont.text.Font().Height()));
        band.DrawText(title, box, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, m_listColor.title.text);
        return;
    }
    const int width = band.TextOut(m_titleRect.left + 4, m_titleRect.top + 2, TitleText(), m_listColor.title.text);
    m_headerTabs.DelAllItem();
    for (const int index : OwnHeaders())
        m_headerTabs.AddTabItem({.text = (*m_headers)[index].name.str(), .id = index});
    m_headerTabs.SetTabPos(m_titleRect.Deflated(width + 16, m_titleRect.Height() - kHeaderTabsHeight, 0, 0));
    m_headerTabs.SetCurSelTo(m_headerIndex);
    m_headerTabs.OnDraw(band);
}

void CVQWndPriceList::PlaceLabelBar(CRect& rect)
{
    if (IsVQPrinting())
        return;
    const bool shown = m_show.classLabels && (m_flags & kClassLabels);
    if (shown) {
        if (const CRect bar = rect.CutBottom(m_labelBar->GetBarHeight()); bar != m_labelBar->GetRectInParent())
            m_labelBar->MoveWindow(bar);
    }
    m_labelBar->ShowWindow(shown);
}

void CVQWndPriceList::OnSize(CSize size)
{
    CVQListCtrl::OnSize(size);
    PlaceLabelBarInClient();
}

/// The strip is a window of its own: placed when the list is sized or told to show it, it is drawn for the frame
/// that the list is drawn for, where placed only as the list draws it would miss that frame and come with the next.
void CVQWndPriceList::PlaceLabelBarInClient()
{
    if (!m_labelBar->GetSafeHwnd())
        return;
    const int border = GetStyle() & WS_BORDER ? 1 : 0;
    CRect rect = GetClientRect().Deflated(border, border);
    PlaceLabelBar(rect);
}

std::optional<CRect> CVQWndPriceList::OnPlaceHScrollBar()
{
    if (!(m_labelBar->GetStyle() & WS_VISIBLE) || !m_show.columnScroll)
        return std::nullopt;
    return m_labelBar->GetScrollRect().Moved(m_labelBar->GetRectInParent().TopLeft());
}

void CVQWndPriceList::DrawPriceListEx(CDC& dc)
{
    const auto cleared = [&](const CRect& rect) {
        CDC footer = dc.Clipped(rect);
        footer.SelectObject(m_listFont.text.Font());
        footer.FillSolidRect(rect, m_listColor.row.back1);
        footer.FillSolidRect(CRect(rect).CutTop(1), m_listColor.lockLine);
        return footer;
    };
    if (m_expansion && !m_indexFooter.IsRectEmpty()) {
        CDC footer = cleared(m_indexFooter);
        if (const auto index = quotes::GetQuoteByCode(m_expansion->index.code, m_expansion->index.market))
            DrawIndexFooter(footer, m_indexFooter, *index, *m_colors, m_listColor.lockLine);
    }
    if (!m_portfolioFooter.IsRectEmpty()) {
        Portfolio sum;
        for (int line = 0; line < std::ssize(m_rows); ++line) {
            if (const stock_hq* quote = GetStockHQData(line)) {
                sum.value += (*quote)[Field::HoldingValue];
                sum.profit += (*quote)[Field::TotalProfit];
                sum.dayProfit += (*quote)[Field::DayProfit];
            }
        }
        CDC footer = cleared(m_portfolioFooter);
        DrawPortfolioFooter(footer, m_portfolioFooter, sum, *m_colors);
    }
    LogFirstQuotesShown(*this);
}

void CVQWndPriceList::DrawCalcFieldsProgress(CDC& dc)
{
    const CalcFields::Calculation* running = m_calculations.Running();
    for (int column = 0; running && ColumnAt(column); ++column) {
        const VQPRICELIST_FIELDSET& field = *ColumnAt(column);
        const CRect cell = GetItemRect(-1, column).Deflated(1, 1);
        if (field.source != running->formulaId || cell.IsRectEmpty())
            continue;
        const double done = std::min(1.0, running->progress / std::max<double>(1, m_rows.size()));
        CDC head = dc.Clipped(cell);
        CVQDraw::draw_GradientFillNS(head, cell, Color::White, RGB(190, 190, 190));
        CVQDraw::draw_GradientFillNS(head, CRect(cell).CutLeft(ToPixel(cell.Width() * done)), Color::Yellow,
                                     RGB(255, 128, 64));
        head.SelectObject(CFont());
        head.DrawText(field.caption, cell.Deflated(2, 0), DT_CELL_LEFT | DT_END_ELLIPSIS,
                      m_ticks % 2 ? Color::Blue : Color::Red);
    }
}

void CVQWndPriceList::OnUpdateNoListRect(CDC& dc)
{
    DrawPriceListEx(dc);
    DrawCalcFieldsProgress(dc);
    if (m_dropLine >= 0) {
        CRect row = GetItemRect(m_dropLine);
        CVQDraw::draw_GradientFillNS(dc, m_dropLine > GetCursorLine() ? row.CutBottom(3) : row.CutTop(3), Color::Red,
                                     RGB(160, 0, 0));
    }
    DrawInfoButton(dc);
}

}  // namespace tt::charts
