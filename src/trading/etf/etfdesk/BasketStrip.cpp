#include "trading/etf/etfdesk/BasketStrip.h"

#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::etfdesk {
namespace {

using namespace TradeColor;
constexpr COLORREF kActionBlue = 0xFA3232;
constexpr int kButtonWidth = 56, kButtonHeight = 46, kListWidth = 84, kRowHeight = 20;
/// The estimates along the bottom, from each side's edge inwards: the basket's price, the ETF's best price and the
/// arbitrage, each wide enough for its caption and a price of three decimals.
constexpr int kCostWidth = 124, kBestWidth = 120, kArbitrageWidth = 120, kEstimateGap = 2, kEstimateHeight = 16;
/// The counts and amounts of each side, and the figures of the middle: the ETF's price, IOPV and DOPV.
constexpr int kCountWidth = 76, kAmountWidth = 136, kPriceWidth = 72, kCentreWidth = 108, kCentreGap = 4;
/// Room that a text keeps beside it in its box.
constexpr int kTextMargin = 4;

/// As wide as `width`, or as the item's text where that is wider: the figures grow with the basket.
int Fit(const VQCtrlGroup_Item& item, int width)
{
    return std::max(width, item.TextWidth() + kTextMargin);
}

/// The four basket actions: caption, colour, and how they are used in the usage log.
struct BasketAction {
    std::string_view caption;
    COLORREF color;
    char side;
    bool creation;
    std::string_view usage, usageId;
};
constexpr BasketAction kActions[] = {
    {"买入\r\n篮子", Red, SIDE_BUY, false, "买入ETF篮子", "922600630003"},
    {"卖出\r\n篮子", Green, SIDE_SELL, false, "卖出ETF篮子", "922600630004"},
    {"申购\r\nETF", kActionBlue, SIDE_ETF_CREATE, true, "申购ETF", "922600630005"},
    {"赎回\r\n股票", kActionBlue, SIDE_ETF_REDEEM, true, "赎回ETF", "922600630007"},
};

std::string Estimate(std::string_view caption, double value, std::string_view none = "-.--")
{
    return value > 0 ? Format("%s%.4f", caption, value) : std::string(caption) + std::string(none);
}

}  // namespace

void CVQWnd_ETFTrade::CreateCtrl()
{
    m_desk.data.RegObserver(GetSafeHwnd(), this);
    m_buyLabel = &m_group.AddLabel("买入:");
    m_sellLabel = &m_group.AddLabel("卖出:");
    m_buyCount = &m_group.AddLabel("品种数:");
    m_buyAmount = &m_group.AddLabel("委托金额:");
    m_sellCount = &m_group.AddLabel("品种数:");
    m_sellAmount = &m_group.AddLabel("委托金额:");
    const auto choices = GetPriceModeList(PRICE_TABLE_PLAIN), floats = GetPriceOffsetList(OFFSET_TABLE_FLOAT);
    m_lists[0] = &m_group.AddCombo(choices, &m_buyChoice).OnChange([this] { ChoiceChanged(ChoiceKind::BuyPrice); });
    m_lists[1] = &m_group.AddCombo(choices, &m_sellChoice).OnChange([this] { ChoiceChanged(ChoiceKind::SellPrice); });
    m_lists[2] = &m_group.AddCombo(floats, &m_buyFloat).OnChange([this] { ChoiceChanged(ChoiceKind::BuyFloat); });
    m_lists[3] = &m_group.AddCombo(floats, &m_sellFloat).OnChange([this] { ChoiceChanged(ChoiceKind::SellFloat); });
    for (std::size_t n = 0; n < std::size(kActions); ++n) {
        const BasketAction& action = kActions[n];
        m_buttons[n] = &m_group.AddButton(action.caption, 5381 + static_cast<UINT>(n))
                            .SetTextColor(action.color)
                            .OnChange([this, action] {
                                CGlobalData& data = m_desk.data;
                                if (action.creation)
                                    data.CreateRedeemETF(*this, action.side);
                                else
                                    data.OrderBasket(*this, action.side);
                                LogUsagePoint(LOG_FROM_ETF_DESK, action.usage, action.usageId);
                            });
    }
    m_price = &m_group.AddLabel("现价:-:--");
    m_iopv = &m_group.AddLabel("IOPV:-:--");
    m_dopv = &m_group.AddLabel("DOPV:-:--");
    m_buyCost = &m_group.AddLabel("预估买入价:-.--");
    m_bid = &m_group.AddLabel("ETF买入价:");
    m_premium = &m_group.AddLabel("溢价套利:-.--");
    m_discount = &m_group.AddLabel("折价套利:-.--");
    m_ask = &m_group.AddLabel("ETF卖出价:");
    m_sellValue = &m_group.AddLabel("预估卖出价:-.--");
}

void CVQWnd_ETFTrade::OnDestroy()
{
    m_desk.data.UnRegObserver(GetSafeHwnd());
    CVQWnd_Base::OnDestroy();
}

void CVQWnd_ETFTrade::ResetCtrlPos(const CRect& area)
{
    PlaceSides(area);
    PlaceCentre(area);
    // A narrow strip keeps its buttons: what would lie over one is hidden, and so is a figure of the middle that
    // finds no room between the sides.
    const auto meetsButton = [this](const VQCtrlGroup_Item* item) {
        return std::ranges::any_of(
            m_buttons, [&](const VQCtrlGroup_Item* button) { return item->GetRect().Intersects(button->GetRect()); });
    };
    for (VQCtrlGroup_Item* item : {m_buyLabel, m_sellLabel, m_buyCount, m_buyAmount, m_sellCount, m_sellAmount,
                                   m_lists[0], m_lists[1], m_lists[2], m_lists[3], m_buyCost, m_premium})
        item->Show(!meetsButton(item));
    m_bid->Show(m_bestPricesShown && !meetsButton(m_bid));
    m_ask->Show(m_bestPricesShown);
    for (const CentreItem& centre : CentreItems())
        centre.item->Show(!meetsButton(centre.item) && !centre.item->GetRect().Intersects(centre.before->GetRect()) &&
                          !centre.item->GetRect().Intersects(centre.after->GetRect()));
}

void CVQWnd_ETFTrade::PlaceSides(const CRect& area)
{
    const int top = area.top + 4, second = top + kRowHeight + 6;
    // Left side, from the left edge.
    int x = area.left + 4;
    m_buyLabel->Place({x, top, x + 36, top + kRowHeight});
    x += 36 + 8;
    m_lists[0]->Place({x, top, x + kListWidth, top + kRowHeight});
    x += kListWidth + 2;
    m_lists[2]->Place({x, top, x + kListWidth, top + kRowHeight});
    x += kListWidth + 4;
    m_buttons[0]->Place({x, top, x + kButtonWidth, top + kButtonHeight});
    x += kButtonWidth + 1;
    m_buttons[2]->Place({x, top, x + kButtonWidth, top + kButtonHeight});
    // The count stands under "买入:", the amount after it; a large amount (ten units of a basket) takes the room that
    // the count leaves beyond its text, so that it stays clear of the buttons.
    const int buyAmount = Fit(*m_buyAmount, kAmountWidth);
    const int buyRoom = m_buttons[0]->GetRect().left - kEstimateGap - (area.left + 4);
    const int buyCount =
        std::clamp(buyRoom - buyAmount, m_buyCount->TextWidth() + kTextMargin, Fit(*m_buyCount, kCountWidth));
    PlaceRow(area.left + 4, second,
             {{m_buyCount, buyCount, buyCount, 0, kRowHeight}, {m_buyAmount, buyAmount, 0, 0, kRowHeight}});

    // Right side, from the right edge.
    x = area.right - 4;
    m_buttons[3]->Place({x - kButtonWidth, top, x, top + kButtonHeight});
    x -= kButtonWidth + 1;
    m_buttons[1]->Place({x - kButtonWidth, top, x, top + kButtonHeight});
    x -= kButtonWidth + 1;
    m_lists[3]->Place({x - kListWidth, top, x, top + kRowHeight});
    x -= kListWidth + 1;
    m_lists[1]->Place({x - kListWidth, top, x, top + kRowHeight});
    x -= kListWidth + 10;
    m_sellLabel->Place({x - 36, top, x, top + kRowHeight});
    // The count stands under "卖出:", the amount after it; a large amount moves both left, clear of the buttons.
    const int sellCount = Fit(*m_sellCount, kCountWidth), sellAmount = Fit(*m_sellAmount, kAmountWidth);
    const int countLeft = std::min(x - 36 - 4, m_buttons[1]->GetRect().left - kEstimateGap - sellAmount - sellCount);
    PlaceRow(countLeft, second,
             {{m_sellCount, sellCount, sellCount, 0, kRowHeight}, {m_sellAmount, sellAmount, 0, 0, kRowHeight}});
    PlaceEstimates(area);
}

void CVQWnd_ETFTrade::PlaceEstimates(const CRect& area)
{
    using Row = std::initializer_list<std::pair<VQCtrlGroup_Item*, int>>;
    const Row buying{{m_buyCost, kCostWidth}, {m_bid, kBestWidth}, {m_premium, kArbitrageWidth}};
    const Row selling{{m_discount, kArbitrageWidth}, {m_ask, kBestWidth}, {m_sellValue, kCostWidth}};
    const auto rowWidth = [](const Row& row) {
        int width = 0;
        for (const auto& [item, least] : row)
            width += Fit(*item, least) + kEstimateGap;
        return width;
    };
    // Where the estimates of both sides do not fit apart, the ETF's best prices give way to the basket's prices and
    // the arbitrage.
    m_bestPricesShown = rowWidth(buying) + rowWidth(selling) + kCentreGap <= area.Width() - 8;
    const int bottom = area.bottom - 20;
    // Each side from its edge inwards.
    const auto place = [&](const Row& row, int edge, int direction) {
        for (const auto& [item, least] : row) {
            if (!m_bestPricesShown && (item == m_bid || item == m_ask))
                continue;
            const int fitted = Fit(*item, least), far = edge + direction * fitted;
            item->Place({std::min(edge, far), bottom, std::max(edge, far), bottom + kEstimateHeight});
            edge = far + direction * kEstimateGap;
        }
    };
    place(buying, area.left + 4, 1);
    place(selling, area.right - 4, -1);
}

std::array<CVQWnd_ETFTrade::CentreItem, 3> CVQWnd_ETFTrade::CentreItems() const
{
    return {{{m_price, kPriceWidth, 0, m_buttons[2], m_sellLabel},
             {m_iopv, kCentreWidth, 24, m_buyAmount, m_sellCount},
             {m_dopv, kCentreWidth, 48, m_premium, m_sellValue}}};
}

void CVQWnd_ETFTrade::PlaceCentre(const CRect& area)
{
    // One above the other at the middle, each moved aside as far as it must to stay clear of its row's neighbours.
    const int middle = (area.left + area.right) / 2 - 36, top = area.top + 4;
    for (const CentreItem& centre : CentreItems()) {
        const int width = Fit(*centre.item, centre.width);
        const int least = centre.before->GetRect().right + kCentreGap;
        const int most = centre.after->GetRect().left - kCentreGap - width;
        const int left = std::max(least, std::min(middle, most));
        centre.item->Place({left, top + centre.below, left + width, top + centre.below + kEstimateHeight});
    }
}

void CVQWnd_ETFTrade::ChoiceChanged(ChoiceKind kind)
{
    m_group.UpdateData(true);
    m_desk.data.SetPriceChoice(kind, m_buyChoice, m_sellChoice, m_buyFloat, m_sellFloat);
}

void CVQWnd_ETFTrade::OnETFChanged(int, const VQStockCode_Packet&)
{
    m_group.UpdateData(true);
    m_desk.data.LoadBasket(m_buyChoice, m_sellChoice, m_buyFloat, m_sellFloat);
}

void CVQWnd_ETFTrade::OnBasketSummary(const BasketSummary& summary)
{
    m_buyCost->SetText(Estimate("预估买入价:", summary.buyCost));
    m_sellValue->SetText(Estimate("预估卖出价:", summary.sellValue));
    m_iopv->SetText(Estimate("IOPV:", summary.iopv, "-:--"));
    m_price->SetText(summary.etfPrice > 0 ? "现价:" + TruncatedPriceText(summary.etfPrice, 3) : "现价:-:--");
    m_dopv->SetText(Estimate("DOPV:", summary.navEstimate, "-:--"));
    m_buyCount->SetText(Format("品种数:%3d", summary.buyRows));
    m_sellCount->SetText(Format("品种数:%3d", summary.sellRows));
    m_buyAmount->SetText(Format("委托金额: %.2f万元", summary.buyAmount));
    m_sellAmount->SetText(Format("委托金额: %.2f万元", summary.sellAmount));
    m_bid->SetText(summary.bid1 > 0 ? Format("ETF买一价:%.3f", summary.bid1) : "ETF买一价:");
    m_ask->SetText(summary.ask1 > 0 ? Format("ETF卖一价:%.3f", summary.ask1) : "ETF卖一价:");
    const auto profit = [&](VQCtrlGroup_Item& item, std::string_view caption, bool known, float value) {
        item.SetText(known ? Format("%s%.2f", caption, value) : std::string(caption) + "-.--");
        item.SetTextColor(!known ? 0 : value > 0 ? Red : kActionBlue);
    };
    profit(*m_premium, "溢价套利:", summary.ask1 > 0 && summary.buyCost > 0, summary.premiumProfit);
    profit(*m_discount, "折价套利:", summary.ask1 > 0 && summary.sellValue > 0, summary.discountProfit);
    // The figures' boxes follow their texts.
    RelayoutCtrls();
    Invalidate();
}

std::vector<std::string> CVQWnd_ETFTrade::SummaryTexts() const
{
    std::vector<std::string> texts;
    for (const VQCtrlGroup_Item* item : {m_buyCost, m_iopv, m_dopv, m_premium, m_discount, m_price, m_buyCount,
                                         m_buyAmount, m_sellCount, m_sellAmount, m_bid, m_ask, m_sellValue})
        texts.push_back(item->GetText());
    return texts;
}

void CVQWnd_ETFTrade::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_ETF_CREATE_REDEEM) {
        const TRADEANSINFO& answer = OrderAnswer(lParam);
        const bool good = answer.head.szReturnCode.view() == TRADE_RESULT_OK;
        const std::string text = good ? "ETF申购赎回委托发送成功！" : answer.head.szMessage.str();
        LogEtf(good ? text : Format("ETF申购赎回：%s！委托批号：%s！", text, answer.szOrderGroup), !good, "008");
        VQMessageBox(this, text.empty() ? "ETF申购或赎回操作失败！" : text, good ? "成功" : "失败", MB_ICONINFORMATION);
        SetFocus();
    }
    Invalidate();
}

}  // namespace tt::trading::etfdesk
