#include "trading/etf/etfdesk/SingleOrder.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"

namespace tt::trading::etfdesk {
namespace {

using namespace TradeColor;

struct QuickQuantity {
    std::string_view caption;
    int shares;
};
constexpr QuickQuantity kQuick[] = {{"100万", 1000000}, {"90万", 900000}, {"50万", 500000}, {"20万", 200000},
                                    {"10万", 100000},   {"5万", 50000},   {"2万", 20000},   {"1万", 10000}};

}  // namespace

bool& NoConfirm()
{
    static bool noConfirm = false;
    return noConfirm;
}

CVQWnd_BuySaleNew::CVQWnd_BuySaleNew(TicketAccount& account) : OrderPanel(account, "单笔委托", NoConfirm()) {}

void CVQWnd_BuySaleNew::CreateOrderControls()
{
    m_priceCaption->Show(false);
    m_directionItem = &m_group.AddCombo({"全部", "买入(F1)", "卖出(F2)"}, &m_direction).OnChange([this] {
        m_group.UpdateData(true);
        Invalidate();
    });
    m_priceLink = &m_group.AddLink("价格", 5399).OnChange([this] {
        ChoosePriceFollow({m_priceLink->GetRect().left, m_priceLink->GetRect().bottom});
    });
    m_followLabel = &m_group.AddLabel({}).Show(false);
    m_message = &m_group.AddLabel({}).SetTextColor(Red);
    for (const QuickQuantity& quick : kQuick)
        m_quick.push_back(&m_group.AddButton(quick.caption, 0).OnChange([this, quick] { SetQuantity(quick.shares); }));
    m_buy = &AddOrderButton("买 入", Red, [this] { SendOrder(SIDE_BUY); });
    m_sell = &AddOrderButton("卖 出", Green, [this] { SendOrder(SIDE_SELL); });
    const auto etfOrder = [this](char kind) {
        m_message->SetText({});
        PlaceEtfOrder(kind, [this](std::string_view reason) { m_message->SetText(reason); });
    };
    m_create = &AddOrderButton("申购", Red, [etfOrder] { etfOrder(SIDE_ETF_CREATE); });
    m_redeem = &AddOrderButton("赎回", Green, [etfOrder] { etfOrder(SIDE_ETF_REDEEM); });
    m_funds = &m_group.AddLabel("可用资金: --.--万");
    m_buyable = &AddFigure("可买数量:", {});
    m_held = &AddFigure("持股数量:", {});
    m_sellable = &AddFigure("可用数量:", {});
    OnOrderInputChanged();
}

void CVQWnd_BuySaleNew::ResetCtrlPos(const CRect& area)
{
    PlaceSharedControls({.rowPitch = 30, .boxRight = 150, .bookLeft = 1000});
    const int left = area.left + 5;
    m_directionItem->Place({left + 63, area.top + 130, left + 148, area.top + 150});
    m_priceLink->Place(m_priceCaption->GetRect());
    m_followLabel->Place(m_priceItem->GetRect());
    int x = area.left + 8, y = area.top + 160;
    for (std::size_t n = 0; n < m_quick.size(); ++n) {
        const int width = 7 * static_cast<int>(kQuick[n].caption.size()) + 5;
        if (x + width > area.right - 4) {
            x = area.left + 8;
            y += 22;
        }
        m_quick[n]->Place({x, y, x + width, y + 20});
        x += width + 1;
    }
    y += 30;
    m_buy->Place({left, y, left + 85, y + 45});
    m_sell->Place({left + 90, y, left + 175, y + 45});
    m_create->Place({left + 180, y, left + 225, y + 20});
    m_redeem->Place({left + 180, y + 25, left + 225, y + 45});
    y += 55;
    m_message->Place({left, y, area.right - 5, y + 18});
    y += 22;
    m_funds->Place({left, y, left + 200, y + 20});
    y += 28;
    PlaceFigure(*m_buyable, {left, y, left + 120, y + 20});
    y += 28;
    PlaceFigure(*m_held, {left, y, left + 120, y + 20});
    PlaceFigure(*m_sellable, {left + 125, y, left + 245, y + 20});
}

void CVQWnd_BuySaleNew::SetDirection(Direction direction)
{
    m_direction = static_cast<int>(direction);
    m_group.UpdateData(false);
    Invalidate();
}

void CVQWnd_BuySaleNew::SetQuantity(double quantity)
{
    m_quantity = quantity;
    ShowInput();
}

void CVQWnd_BuySaleNew::OnOrderInputChanged()
{
    const auto caption = [this](std::string_view word, char side) {
        return FollowedPrice(side) > 0 && m_follow != PriceFollow::Limit
                   ? Format("%s\n%0.*f", word, m_quote.code.empty() ? 2 : m_quote.decimals, FollowedPrice(side))
                   : std::string(word);
    };
    m_buy->SetText(caption("买 入", SIDE_BUY));
    m_sell->SetText(caption("卖 出", SIDE_SELL));
    const bool mayBeEtf = m_quote.code.empty() || TypeOf(m_quote.type) == SecurityType::Etf;
    m_create->Enable(mayBeEtf);
    m_redeem->Enable(mayBeEtf);
}

void CVQWnd_BuySaleNew::SendOrder(char side)
{
    m_message->SetText({});
    PlaceOrder(side, FollowedPrice(side));
}

bool CVQWnd_BuySaleNew::OnNavigationKey(UINT key)
{
    switch (key) {
    case VK_F1: SetDirection(Direction::Buy); return true;
    case VK_F2: SetDirection(Direction::Sell); return true;
    case VK_RETURN:
        if (m_group.GetFocusItem() == m_codeItem) {
            m_message->SetText({});
            LoadSecurity();
        }
        return PressFocusedButton();
    default: return false;
    }
}

void CVQWnd_BuySaleNew::OnOrderAccepted(unsigned function)
{
    m_message->SetText(function == FUN_ETF_CREATE_REDEEM ? "ETF申购赎回委托发送成功！" : "买卖委托发送成功！");
    QueryMaxQuantity();
}

void CVQWnd_BuySaleNew::QueryMaxQuantity()
{
    OnFiguresChanged(tagAns_Fun1023_1::kQuery);
    AskMaxQuantity(SIDE_BUY);
}

void CVQWnd_BuySaleNew::OnFiguresChanged(std::optional<QueryId> query)
{
    if (!query || query->function == FUN_STOCK_MAX_QTY)
        m_buyable->SetText(std::to_string(query ? MaxQuantity(SUB_BUY) : 0));
    const tagAns_Fun1023_1 position = Position();
    m_held->SetText(std::to_string(position.nHoldQty));
    m_sellable->SetText(std::to_string(position.nAvailQty));
    const auto funds = m_account.FirstRow<tagAns_Fun1023_0>();
    m_funds->SetText(funds ? Format("可用资金: %0.2f万", funds->dAvailable / 10000) : "可用资金: --.--万");
}

}  // namespace tt::trading::etfdesk
