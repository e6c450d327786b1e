#include "trading/etf/etfdesk/SingleOrder.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::etfdesk {
namespace {

using namespace TradeColor;

struct QuickQuantity {
    std::string_view caption;
    int shares;
};
constexpr QuickQuantity kQuick[] = {{"100万", 1000000}, {"90万", 900000}, {"50万", 500000}, {"20万", 200000},
                                    {"10万", 100000},   {"5万", 50000},   {"2万", 20000},   {"1万", 10000}};

/// The desk trades in large lots: a larger order goes out in requests of this many shares that the broker takes.
constexpr int kButtonHeight = 20, kFigureHeight = 20, kBottomMargin = 2, kEtfButtonGap = 2;
/// The frame round the quick quantities lies this far beside and above or below them.
constexpr int kQuickFrameSide = 1, kQuickFrameAbove = 5;
constexpr COLORREF kBuyBackground = 0xB3B4FE, kSellBackground = 0xDEF3E2;

/// The rows of entry, each a caption and its box, top to bottom from `kFirstRow`.
enum EntryRow { CodeRow, DirectionRow, PriceRow, QuantityRow, kEntryRowCount };
constexpr int kFirstRow = 40, kRowPitch = 35, kLeastRowPitch = 27, kRowHeight = 20;
constexpr int kCaptionWidth = 60, kBoxWidth = 85, kCodeWidth = 83, kNameWidth = 70;

/// The rows under the entry, top to bottom.
enum Band { QuickBand, OrderBand, MessageBand, FundsBand, BuyableBand, HoldingBand, kBandCount };
/// A row's height and the room above it where the pane is tall enough, and the least of each that a short pane
/// keeps.
struct BandSize {
    int gap, leastGap, height, leastHeight;
};
using Bands = std::array<BandSize, kBandCount>;
/// The rows' sizes.
constexpr Bands kBands = {{
    {.gap = 10, .leastGap = 6, .height = kButtonHeight, .leastHeight = kButtonHeight},
    {.gap = 20, .leastGap = 6, .height = 45, .leastHeight = 34},  // two lines: the side and its followed price
    {.gap = 4, .leastGap = 2, .height = 18, .leastHeight = 18},
    {.gap = 4, .leastGap = 2, .height = kFigureHeight, .leastHeight = kFigureHeight},
    {.gap = 8, .leastGap = 2, .height = kFigureHeight, .leastHeight = kFigureHeight},
    {.gap = 8, .leastGap = 2, .height = kFigureHeight, .leastHeight = kFigureHeight},
}};

/// The tops of the rows from `top` on. Where they would pass `bottom`, the gaps with the most to spare give up a pixel
/// at a time, then the order buttons, so that the figures at the bottom still show; a pane with room keeps every size.
std::array<int, kBandCount> Squeeze(Bands& bands, int top, int bottom)
{
    int overflow = top - bottom;
    for (const BandSize& band : bands)
        overflow += band.gap + band.height;
    while (overflow > 0) {
        const auto widest =
            std::ranges::max_element(bands, {}, [](const BandSize& band) { return band.gap - band.leastGap; });
        if (widest->gap > widest->leastGap)
            --widest->gap;
        else if (BandSize& buttons = bands[OrderBand]; buttons.height > buttons.leastHeight)
            --buttons.height;
        else
            break;
        --overflow;
    }
    std::array<int, kBandCount> tops{};
    for (int band = 0; band < kBandCount; ++band) {
        tops[band] = top + bands[band].gap;
        top = tops[band] + bands[band].height;
    }
    return tops;
}

/// The entry rows' pitch: kRowPitch where the pane has room, less in a pane too short for the rows under them at
/// their least.
int EntryPitch(const CRect& client, int bottom)
{
    int under = 0;
    for (const BandSize& band : kBands)
        under += band.leastGap + band.leastHeight;
    const int room = bottom - client.top - kFirstRow - kRowHeight - under;
    return std::clamp(room / (kEntryRowCount - 1), kLeastRowPitch, kRowPitch);
}

/// What the window is filled with: the colour of the chosen side.
COLORREF BackgroundOf(CVQWnd_BuySaleNew::Direction direction)
{
    using Direction = CVQWnd_BuySaleNew::Direction;
    switch (direction) {
    case Direction::Buy: return kBuyBackground;
    case Direction::Sell: return kSellBackground;
    case Direction::Any: break;
    }
    return TradeColor::Background;
}

}  // namespace

CVQWnd_BuySaleNew::CVQWnd_BuySaleNew(const DeskServices& desk) : OrderPanel(desk.account, "单笔委托", desk.noConfirm)
{
    m_rules = {.refusesUnknownCode = true,
               .sharesPerRequest = kLargestStockOrder,
               .noConfirmCoversEtfOrders = true,
               .buySentLog = "单笔委托买入股票委托(代码：%s, 数量：%.0f, 价格：%.3f！)请求已发送！",
               .sellSentLog = "单笔委托股票卖出委托(代码：%s,数量：%.0f,价格：%.3f！)请求已发送！"};
}

CSize CVQWnd_BuySaleNew::GetLeastSize()
{
    // The rows give way step by step, which the shared measure, made for layouts that move in step with the window,
    // would overrate.
    int height = kFirstRow + (kEntryRowCount - 1) * kLeastRowPitch + kRowHeight + kBottomMargin;
    for (const BandSize& band : kBands)
        height += band.leastGap + band.leastHeight;
    constexpr int kFrame = 2;
    return {OrderPanel::GetLeastSize().cx, height + kFrame};
}

void CVQWnd_BuySaleNew::CreateOrderControls()
{
    // The desk's account panel chooses the account.
    m_captions[0]->Show(false);
    m_accountItem->Show(false);
    m_captions[1]->SetText("证券代码");
    m_captions[3]->SetText("委托数量");
    m_priceCaption->Show(false);
    m_lockItem->SetText("保留");
    m_directionCaption = &m_group.AddLabel("买卖方向");
    m_directionItem = &m_group.AddCombo({"全部", "买入(F1)", "卖出(F2)"}, &m_direction).OnChange([this] {
        m_group.UpdateData(true);
        Invalidate();
    });
    m_priceLink = &m_group.AddLink("委托价格", 5399).OnChange([this] {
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
    m_walk.SetItems(m_group, {m_codeItem, m_priceItem, m_quantityItem, m_buy, m_sell});
    OnOrderInputChanged();
}

void CVQWnd_BuySaleNew::ResetCtrlPos(const CRect& area)
{
    // The desk shows the book in its own chart; the rows below are this window's own.
    PlaceSharedControls({.rowPitch = kRowPitch, .boxRight = 0, .bookLeft = 0, .showsBook = false});
    // The rows' offsets are counted from the window's edge, outside the frame.
    const CRect client = area.Deflated(-1, -1);
    const int left = client.left + 5;
    m_noConfirmItem->Place({client.right - 140, client.top + 2, client.right - 60, client.top + 22});
    m_lockItem->Place({client.right - 50, client.top + 2, client.right - 8, client.top + 22});
    const int pitch = EntryPitch(client, area.bottom - kBottomMargin);
    PlaceEntryRows(client, pitch);

    Bands bands = kBands;
    const int entryBottom = client.top + kFirstRow + (kEntryRowCount - 1) * pitch + kRowHeight;
    const std::array<int, kBandCount> tops = Squeeze(bands, entryBottom, area.bottom - kBottomMargin);

    // The quick quantities in one row, each as wide as its caption, framed together.
    for (int x = client.left + 8, n = 0; const QuickQuantity& each : kQuick) {
        const int width = 7 * static_cast<int>(each.caption.size()) + 5;
        m_quick[n++]->Place({x, tops[QuickBand], x + width, tops[QuickBand] + kButtonHeight});
        x += width + 1;
    }
    m_quickFrame = CRect::Between(m_quick.front()->GetRect().TopLeft(), m_quick.back()->GetRect().BottomRight())
                       .Inflated(kQuickFrameSide, kQuickFrameAbove);
    int y = tops[OrderBand];
    const int bottom = y + bands[OrderBand].height;
    m_buy->Place({left, y, left + 85, bottom});
    m_sell->Place({left + 90, y, left + 175, bottom});
    // The creation above the redemption, beside the order buttons: in a short pane they share the buttons' height.
    const int etfHeight = std::min(kButtonHeight, (bottom - y - kEtfButtonGap) / 2);
    m_create->Place({left + 180, y, left + 225, y + etfHeight});
    m_redeem->Place({left + 180, bottom - etfHeight, left + 225, bottom});
    y = tops[MessageBand];
    m_message->Place({left, y, area.right - 5, y + bands[MessageBand].height});
    y = tops[FundsBand];
    m_funds->Place({left, y, left + 200, y + kFigureHeight});
    y = tops[BuyableBand];
    PlaceFigure(*m_buyable, {left, y, left + 120, y + kFigureHeight});
    y = tops[HoldingBand];
    PlaceFigure(*m_held, {left, y, left + 120, y + kFigureHeight});
    PlaceFigure(*m_sellable, {left + 125, y, left + 245, y + kFigureHeight});
}

void CVQWnd_BuySaleNew::OnDraw(CDC& dc)
{
    // The side that is chosen tints the whole window, so that a sale does not pass for a purchase at a glance.
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, BackgroundOf(GetDirection()));
    dc.FrameRect(client, TradeColor::Frame);
    dc.FrameRect(m_quickFrame, TradeColor::Frame);
    DrawCtrls(dc);
}

/// Each caption with its box beside it, as the rows of `EntryRow` go.
void CVQWnd_BuySaleNew::PlaceEntryRows(const CRect& client, int pitch)
{
    const auto caption = [&](EntryRow row) {
        const int top = client.top + kFirstRow + row * pitch;
        return CRect{client.left + 5, top, client.left + 5 + kCaptionWidth, top + kRowHeight};
    };
    const auto after = [](const CRect& before, int gap, int width) {
        return CRect{before.right + gap, before.top, before.right + gap + width, before.bottom};
    };
    const CRect code = caption(CodeRow), direction = caption(DirectionRow), price = caption(PriceRow),
                quantity = caption(QuantityRow);
    m_captions[1]->Place(code);
    m_codeItem->Place(after(code, 5, kCodeWidth));
    m_nameItem->Place(after(m_codeItem->GetRect(), 5, kNameWidth));
    m_directionCaption->Place(direction);
    m_directionItem->Place(after(direction, 3, kBoxWidth));
    m_priceLink->Place(price);
    m_priceItem->Place(after(price, 3, kBoxWidth));
    m_followLabel->Place(m_priceItem->GetRect());
    m_captions[3]->Place(quantity);
    m_quantityItem->Place(after(quantity, 3, kBoxWidth));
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
    case VK_LEFT:
    case VK_RIGHT:
    case VK_ADD:
    case VK_EQUALS:
    case VK_SUBTRACT:
    case VK_MINUS: {
        // The price and the quantity step up and down, the price within the day's limits.
        const bool up = key == VK_RIGHT || key == VK_ADD || key == VK_EQUALS;
        const VQCtrlGroup_Item* focus = m_group.GetFocusItem();
        if (focus == m_priceItem)
            StepPrice(up, true);
        else if (focus == m_quantityItem)
            StepQuantity(up);
        return focus == m_priceItem || focus == m_quantityItem;
    }
    case VK_RETURN:
        if (m_group.GetFocusItem() == m_codeItem) {
            m_message->SetText({});
            LoadSecurity();
        }
        // An order button sends its order; from a box, Enter walks on as Tab does.
        return PressFocusedButton() || m_walk.Move(true) != nullptr;
    case VK_TAB: return m_walk.Move(!IsShiftDown()) != nullptr;
    case VK_DOWN: return m_walk.Move(true) != nullptr;
    case VK_UP: return m_walk.Move(false) != nullptr;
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
    ShowPosition(*m_held, *m_sellable);
    const auto funds = m_account.FirstRow<tagAns_Fun1023_0>();
    m_funds->SetText(funds ? Format("可用资金: %0.2f万", funds->dAvailable / 10000) : "可用资金: --.--万");
}

}  // namespace tt::trading::etfdesk
