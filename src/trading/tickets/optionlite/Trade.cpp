#include "trading/tickets/optionlite/Trade.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading::optionlite {
namespace {

constexpr int kBookLeft = 250;
/// The book of a side reaches this far down.
constexpr int kSideHeight = 252;
constexpr int kLeastChartHeight = 80;
/// The price scale of the chart takes what is left beyond the lines.
constexpr int kChartLines = 200;
/// The code boxes hold an option's eight digits whole, with the box's frame and margins.
constexpr int kCodeRight = 125;
/// The band above the sides that holds the choices of the panel.
constexpr int kChoicesHeight = 22;

/// The choices of "买入方式", in the order of CVQWnd_Trade::Way.
const std::vector<std::string> kWays = {"自动开平", "开仓", "平仓"};

constexpr CVQWnd_Trade::Look kBuy{"买入(F1)", "买入(自动开平)", SIDE_BUY, 0x190CFF};
constexpr CVQWnd_Trade::Look kSell{"卖出(F2)", "卖出(自动开平)", SIDE_SELL, 0x8FCC5B};

}  // namespace

CVQWnd_Trade::CVQWnd_Trade(TicketAccount& account, TicketAccount& options, const Look& look, Choices& choices)
    : OrderPanel(account, look.caption, choices.noConfirm), m_options(options), m_look(look), m_choices(choices)
{
}

void CVQWnd_Trade::CreateOrderControls()
{
    m_marketItem = &m_group.AddCheck("市价", &m_atMarket).OnChange([this] {
        m_group.UpdateData(true);
        m_priceItem->Enable(!m_atMarket);
        OnOrderInputChanged();
    });
    m_wayLabel = &m_group.AddLabel("买入方式");
    m_wayItem = &m_group.AddCombo(kWays, &m_way).OnChange([this] {
        m_group.UpdateData(true);
        OnOrderInputChanged();
    });
    m_coveredItem = &m_group.AddCheck("备兑", &m_covered).OnChange([this] {
        m_group.UpdateData(true);
        OnOrderInputChanged();
    });
    m_lookUpItem = &m_group.AddButton("查", 0).OnChange([this] { LookUp(); });
    m_button = &AddOrderButton(m_look.button, m_look.color, [this] { Send(); });
    m_most = &AddFigure(m_look.side == SIDE_BUY ? "可买:" : "可卖:", {5, 186, 200, 206});
    m_focusOrder.SetItems(m_group, {m_codeItem, m_priceItem, m_quantityItem, m_button});
    m_options.Observe(*this, {tagAns_Fun1335_1::kQuery});
}

void CVQWnd_Trade::ResetCtrlPos(const CRect&)
{
    PlaceSharedControls({.rowPitch = 28, .boxRight = 167, .bookLeft = kBookLeft, .codeRight = kCodeRight});
    // The panel holds the one box for both sides.
    m_noConfirmItem->Show(false);
    const CRect price = m_priceItem->GetRect();
    m_marketItem->Place({price.right + 38, price.top, price.right + 80, price.bottom});
    // In the band of the side's caption, whose right part is free.
    m_wayLabel->Place({88, 2, 140, 20});
    m_wayItem->Place({143, 1, kBookLeft - 3, 21});
    const CRect code = m_codeItem->GetRect(), name = m_nameItem->GetRect();
    m_lookUpItem->Place({code.right + 2, code.top, code.right + 22, code.bottom});
    m_nameItem->Place({code.right + 25, name.top, name.right, name.bottom});
    const CRect quantity = m_quantityItem->GetRect();
    m_coveredItem->Place({quantity.right + 38, quantity.top, quantity.right + 80, quantity.bottom});
    m_button->Place({39, 140, 167, 180});
}

double CVQWnd_Trade::OrderPrice() const
{
    if (!m_atMarket)
        return m_price;
    return m_quote[m_look.side == SIDE_BUY ? Field::UpperLimit : Field::LowerLimit];
}

bool CVQWnd_Trade::IsOption() const
{
    const std::uint32_t type = TypeOf(m_quote.type);
    return type == SecurityType::StockCall || type == SecurityType::StockPut;
}

bool CVQWnd_Trade::GoesAsPlainOrder() const
{
    return !m_covered && m_way == AUTOMATIC && !IsOption();
}

std::int64_t CVQWnd_Trade::OppositePosition() const
{
    // A buy closes what was written, a sale what was bought; a covered position is closed only by "备兑".
    const char opposite = m_look.side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    std::int64_t available = 0;
    for (const tagAns_Fun1335_1& position : m_options.Rows<tagAns_Fun1335_1>())
        if (position.szCode == m_quote.code && position.cDirection == opposite &&
            position.cPositionKind != OPTION_POSITION_COVERED)
            available += position.nAvailQty;
    return available;
}

char CVQWnd_Trade::OpenClose() const
{
    if (m_way == OPEN)
        return OFFSET_OPEN;
    if (m_way == CLOSE)
        return OFFSET_CLOSE;
    if (m_covered)
        return m_look.side == SIDE_SELL ? OFFSET_OPEN : OFFSET_CLOSE;
    return OppositePosition() > 0 ? OFFSET_CLOSE : OFFSET_OPEN;
}

std::string CVQWnd_Trade::Action() const
{
    if (GoesAsPlainOrder())
        return std::string(m_look.button);
    const std::string_view offset = OpenClose() == OFFSET_OPEN ? "开仓" : "平仓";
    return Format("%s%s", m_covered ? "备兑" : m_look.side == SIDE_BUY ? "买入" : "卖出", offset);
}

void CVQWnd_Trade::OnOrderInputChanged()
{
    const double price = OrderPrice();
    const std::string action = Action();
    m_button->SetText(m_atMarket  ? Format("%s\n市价", action)
                      : price > 0 ? Format("%s\n%0.*f", action, m_quote.decimals, price)
                                  : action);
    onSecurityLoaded(m_quote);
}

void CVQWnd_Trade::QueryMaxQuantity()
{
    if (IsOption())
        m_options.Ask(tagAns_Fun1335_1::kQuery, {}, this);
    AskMaxQuantity(m_look.side);
}

void CVQWnd_Trade::OnFiguresChanged(std::optional<QueryId> query)
{
    // The option account's positions decide which way "自动开平" goes.
    if (query == tagAns_Fun1335_1::kQuery) {
        OnOrderInputChanged();
        return;
    }
    if (m_look.side == SIDE_BUY) {
        if (!query || query->function == FUN_STOCK_MAX_QTY)
            m_most->SetText(std::to_string(query ? MaxQuantity(SUB_BUY) : 0));
    } else {
        m_most->SetText(std::to_string(Position().nAvailQty));
    }
}

bool CVQWnd_Trade::OnNavigationKey(UINT key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        if (m_group.GetFocusItem() == m_priceItem)
            StepPrice(key == VK_RIGHT, true);
        return m_group.GetFocusItem() == m_priceItem;
    case VK_RETURN:
        if (m_group.GetFocusItem() == m_codeItem)
            LoadSecurity();
        return PressFocusedButton() || m_focusOrder.Move(true) != nullptr;
    case VK_TAB:
    case VK_DOWN: return m_focusOrder.Move(!IsShiftDown()) != nullptr;
    case VK_UP: return m_focusOrder.Move(false) != nullptr;
    default: return false;
    }
}

void CVQWnd_Trade::LookUp()
{
    m_group.UpdateData(true);
    LoadSecurity();
    m_group.SetFocusItem(m_priceItem->IsUsable() ? m_priceItem : m_quantityItem);
}

void CVQWnd_Trade::Send()
{
    // A market order needs the day's limits, which a security without a quote does not have.
    if (m_atMarket && OrderPrice() <= 0) {
        VQMessageBox(this, "没有涨跌停价，不能市价委托！", "下单失败", MB_ICONINFORMATION);
        return;
    }
    if (m_atMarket)
        m_price = OrderPrice();
    const bool sent = GoesAsPlainOrder()
                          ? PlaceOrder(m_look.side, OrderPrice())
                          : PlaceOptionOrder(m_options, Action(), m_look.side, OpenClose(), m_covered, OrderPrice());
    if (sent && m_choices.clearsInput)
        ClearOrderInput();
}

LiteOrderWindow::LiteOrderWindow(TicketAccount& account)
    : m_options(ACCT_TYPE_OPTION, account.Registry()), m_buy(account, m_options, kBuy, m_choices),
      m_sell(account, m_options, kSell, m_choices)
{
}

void LiteOrderWindow::CreateCtrl()
{
    for (CVQWnd_Trade* side : {&m_buy, &m_sell}) {
        side->Create({}, this);
        side->Show();
        side->onOrderAnswered = [this](unsigned function) { onOrderAnswered(function); };
        side->onSecurityLoaded = [this](const stock_hq& quote) { ShowChartOf(quote); };
    }
    m_chart.Create({}, this);
    m_chart.SetModeWidth(MiniMapMode::Price, kChartLines);
    m_chart.Show();
    m_noConfirmItem = &m_group.AddCheck("下单不确认", &m_choices.noConfirm);
    m_clearItem = &m_group.AddCheck("清空", &m_choices.clearsInput);
    m_oneKeyItem = &m_group.AddCheck("一键下单", &m_choices.oneKey);
}

void LiteOrderWindow::ResetCtrlPos(const CRect& area)
{
    // The chart takes what the two sides leave, and gives way to them in a low window.
    CRect rest = area;
    CRect choices = rest.CutTop(kChoicesHeight).Deflated(0, 2, 5, 2);
    m_oneKeyItem->Place(choices.CutRight(70));
    choices.CutRight(5);
    m_clearItem->Place(choices.CutRight(45));
    choices.CutRight(5);
    m_noConfirmItem->Place(choices.CutRight(85));
    const int spare = rest.Height() - 2 * kSideHeight - 4;
    m_chart.Show(spare >= kLeastChartHeight);
    if (spare >= kLeastChartHeight) {
        m_chart.MoveWindow(rest.CutBottom(spare));
        rest.CutBottom(2);
    }
    const int half = (rest.Height() - 2) / 2;
    m_buy.MoveWindow(rest.CutTop(half));
    rest.CutTop(2);
    m_sell.MoveWindow(rest);
}

/// A code given from outside goes to both sides: a warrant is bought and sold alike.
void LiteOrderWindow::SetStockCode(const SecurityKey& security)
{
    m_buy.SetStockCode(security);
    m_sell.SetStockCode(security);
}

void LiteOrderWindow::FocusSide(char side)
{
    (side == SIDE_BUY ? m_buy : m_sell).FocusCode();
}

bool LiteOrderWindow::SendByKey(UINT key)
{
    if (!m_choices.oneKey || (key != VK_ADD && key != VK_SUBTRACT))
        return false;
    // The question is asked as for a click, unless "下单不确认" spares it.
    (key == VK_ADD ? m_buy : m_sell).Send();
    return true;
}

void LiteOrderWindow::ShowChartOf(const stock_hq& quote)
{
    if (m_charted.code == quote.code && m_charted.market == quote.market)
        return;
    m_charted = {quote.market, quote.code};
    m_chart.SetStockCode(quote.code.view(), quote.market.view(), 0, 0);
}

}  // namespace tt::trading::optionlite
