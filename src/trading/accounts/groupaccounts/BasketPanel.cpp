#include "trading/accounts/groupaccounts/BasketPanel.h"

#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/ExecuteWindow.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

enum BasketCommand : UINT {
    IDC_BASKET = 2533,
    IDC_PRICE_CHOICE = 2535,
    IDC_OFFSET = 2536,
    IDC_USE_HOLDINGS = 2744,
    IDC_NO_BUY = 2745,
    IDC_NO_SELL = 2746,
    IDC_ORDER = 2532,
};
enum MemberColumn : int { COLUMN_PRICE = 1, COLUMN_CHANGE };

constexpr UINT kRecalcTimer = 1106;
constexpr int kRecalcMilliseconds = 1000;
constexpr int kLabelRight = 55, kFieldLeft = 59, kRowStep = 31;

const std::vector<ListColumn<ComponentEntry>>& MemberColumns()
{
    static const std::vector<ListColumn<ComponentEntry>> columns = {
        {"代码", 64, [](const ComponentEntry& row) { return row.code.view(); }},
        {"名称", 72, [](const ComponentEntry& row) { return row.name.view(); }},
        {"样本数量", 72, &ComponentEntry::quantity},
        {"权重(%)", 64, [](const ComponentEntry& row) { return row.weight * 100; }, {.decimals = 2}},
        {"委托价格", 64, &ComponentEntry::price, {.id = COLUMN_PRICE, .decimals = 3}},
        {"涨幅(%)", 64, &ComponentEntry::change, {.id = COLUMN_CHANGE, .decimals = 2}},
        {"委托总量", 72, &ComponentEntry::totalVolume},
    };
    return columns;
}

std::vector<ComponentEntry> MembersOf(const baskets::CVQBasketStore& store, const baskets::VQCOMBHEAD& head)
{
    std::vector<ComponentEntry> members;
    for (const baskets::VQCOMBDETAIL& row : store.GetVQCombDetailInfo(head)) {
        // The cash part of a basket is no security to trade.
        if (row.code.view() == baskets::kCashCode)
            continue;
        ComponentEntry& member = members.emplace_back();
        member.code = row.code.view();
        member.name = row.name.view();
        member.market = row.market.view();
        member.quantity = row.quantity;
        member.weight = row.weightRatio;
    }
    return members;
}

}  // namespace

std::vector<BasketEntry> StoredBaskets()
{
    std::vector<BasketEntry> choices;
    baskets::CVQBasketStore* store = baskets::GetBasketStore();
    if (!store)
        return choices;
    for (const int type : {baskets::COMB_TYPE_SYSTEM, baskets::COMB_TYPE_USER})
        for (const baskets::VQCOMBHEAD& head : store->GetVQCombHeadInfoByType(type)) {
            const int classify = baskets::CVQBasketStore::GetCombClassify(head);
            if (classify == baskets::COMB_CLASSIFY_NONE)
                continue;
            choices.push_back({.name = head.name.str(),
                               .kind = head.kind == baskets::COMB_KIND_QUANTITY_PRICE ? BASKET_QUANTITY_PRICE
                                       : classify == baskets::COMB_CLASSIFY_WEIGHT    ? BASKET_WEIGHT
                                                                                      : BASKET_QUANTITY,
                               .system = type == baskets::COMB_TYPE_SYSTEM,
                               .members = MembersOf(*store, head)});
        }
    return choices;
}

CVQList_Combination::CVQList_Combination()
{
    SetHeadDef<ComponentEntry>(MemberColumns());
    SetListItemOrder(true, 32);
    EnableSort(true);
}

void CVQList_Combination::ShowMembers(const std::vector<ComponentEntry>& members)
{
    SetListData(members);
    Invalidate();
}

void CVQList_Combination::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const ComponentEntry* row = GetRecordData<ComponentEntry>(record);
    if (!row)
        return;
    if (head.id == COLUMN_CHANGE)
        cell.textColor = row->change > 0 ? TradeColor::Red : row->change < 0 ? TradeColor::Green : 0;
    else if (head.id == COLUMN_PRICE && row->price == 0)
        cell.text.clear();
}

CVQWnd_InputCombinationOrder::CVQWnd_InputCombinationOrder(char side, CVQList_Combination& members,
                                                           CVQList_AllocOrder& orders)
    : m_side(side), m_membersList(members), m_orders(orders)
{
}

CVQWnd_InputCombinationOrder::~CVQWnd_InputCombinationOrder() = default;

void CVQWnd_InputCombinationOrder::CreateCtrl()
{
    m_group.SetObserver(this);
    m_labels = {&m_group.AddLabel("组合名称"), &m_group.AddLabel("委托账户"), &m_group.AddLabel("分配策略")};
    m_basketItem = &m_group.AddCombo({}, &m_basketIndex).SetTextColor(TradeColor::Red);
    m_accountItem = &m_group.AddCombo({}, &m_accountIndex);
    m_strategyItem = &m_group.AddCombo({}, &m_strategyIndex);
    m_paramLabel = &m_group.AddLabel("");
    m_paramItem = &m_group.AddNumber(&m_params.front().value, {0, 1e12, 0, 1});
    m_paramUnit = &m_group.AddLabel("");
    m_priceLabel = &m_group.AddLabel("委托价格");
    m_priceItem = &m_group.AddCombo(GetPriceModeList(PRICE_TABLE_PLAIN), &m_priceChoice);
    m_offsetItem = &m_group.AddCombo(GetPriceOffsetList(OFFSET_TABLE_ADD), &m_offsetIndex);
    m_useHoldingsItem = &m_group.AddCheck("使用库存", &m_useHoldings, IDC_USE_HOLDINGS);
    m_noBuyItem = &m_group.AddCheck("跌停不买", &m_noBuyAtLimitDown, IDC_NO_BUY);
    m_noSellItem = &m_group.AddCheck("涨停不卖", &m_noSellAtLimitUp, IDC_NO_SELL);
    m_orderButton = &m_group.AddButton(m_side == 'B' ? "多账户买入" : "多账户卖出", IDC_ORDER)
                         .SetTextColor(m_side == 'B' ? TradeColor::Red : TradeColor::Green)
                         .OnChange([this] { PlaceBasketOrder(); });
    m_useHoldingsItem->Show(m_side == 'B');
    m_noBuyItem->Show(m_side == 'B');
    m_noSellItem->Show(m_side == 'S');
    // "不浮动" wherever the list has it.
    m_offsetIndex = std::max(0, GetPriceOffsetIndex(OFFSET_TABLE_ADD, 0));
    ReloadAccounts();
    ReloadBaskets();
    SetTimer(kRecalcTimer, kRecalcMilliseconds);
}

void CVQWnd_InputCombinationOrder::OnDestroy()
{
    KillTimer(kRecalcTimer);
    m_group.SetObserver(nullptr);
    CVQWnd_Base::OnDestroy();
}

void CVQWnd_InputCombinationOrder::ResetCtrlPos(const CRect& area)
{
    const int right = area.right - 1;
    for (int row = 0; row < 3; ++row) {
        const int top = area.top + 6 + row * kRowStep;
        m_labels[row]->Place({3, top, kLabelRight, top + 20});
        (row == 0   ? m_basketItem
         : row == 1 ? m_accountItem
                    : m_strategyItem)
            ->Place({kFieldLeft, top, right, top + 20});
    }
    const int paramTop = area.top + 6 + 3 * kRowStep;
    m_paramLabel->Place({3, paramTop, kLabelRight, paramTop + 20});
    m_paramItem->Place({kFieldLeft, paramTop, kFieldLeft + 106, paramTop + 20});
    m_paramUnit->Place({kFieldLeft + 117, paramTop, right, paramTop + 20});
    const int bottom = paramTop + 20;
    m_priceLabel->Place({3, bottom + 11, kLabelRight, bottom + 31});
    // The price source takes the room that "自动盘口" needs; the offset, "不浮动" at first, the rest.
    m_priceItem->Place({kFieldLeft, bottom + 11, kFieldLeft + 90, bottom + 31});
    m_offsetItem->Place({kFieldLeft + 93, bottom + 11, right, bottom + 31});
    m_useHoldingsItem->Place({35, bottom + 42, 105, bottom + 62});
    m_noBuyItem->Place({109, bottom + 42, 185, bottom + 62});
    m_noSellItem->Place({35, bottom + 42, 105, bottom + 62});
    m_orderButton->Place({7, bottom + 70, right - 10, std::max(bottom + 110, area.bottom - 2)});
}

void CVQWnd_InputCombinationOrder::ReloadAccounts()
{
    m_accountIndex = ReloadAccountChoices(m_accounts, m_accountItem, Target());
    m_group.UpdateData(false);
}

void CVQWnd_InputCombinationOrder::ReloadBaskets()
{
    SetBaskets(StoredBaskets());
}

void CVQWnd_InputCombinationOrder::SetBaskets(std::vector<BasketEntry> baskets)
{
    const std::string chosen = Basket() ? Basket()->name : std::string();
    m_baskets = std::move(baskets);
    std::vector<std::string> names;
    for (const BasketEntry& basket : m_baskets)
        names.push_back(basket.name);
    if (m_basketItem)
        m_basketItem->Control<CComboBox>().SetItems(names);
    const auto found = std::ranges::find(m_baskets, chosen, &BasketEntry::name);
    m_basketIndex = found == m_baskets.end() ? 0 : static_cast<int>(found - m_baskets.begin());
    m_group.UpdateData(false);
    OnBasketChosen();
}

const BasketEntry* CVQWnd_InputCombinationOrder::Basket() const
{
    return m_basketIndex >= 0 && m_basketIndex < std::ssize(m_baskets) ? &m_baskets[m_basketIndex] : nullptr;
}

CAccount* CVQWnd_InputCombinationOrder::Target() const
{
    return m_accountIndex >= 0 && m_accountIndex < std::ssize(m_accounts) ? m_accounts[m_accountIndex].account
                                                                          : nullptr;
}

const CCombinationOrderAllocator* CVQWnd_InputCombinationOrder::Strategy() const
{
    return m_strategyIndex >= 0 && m_strategyIndex < std::ssize(m_strategies) ? m_strategies[m_strategyIndex].get()
                                                                              : nullptr;
}

void CVQWnd_InputCombinationOrder::OnBasketChosen()
{
    const BasketEntry* basket = Basket();
    m_membersList.ShowMembers(basket ? basket->members : std::vector<ComponentEntry>());
    const int kind = basket ? basket->kind : -1;
    // Another kind of basket has other strategies; the same kind keeps the strategy and its number.
    if (kind != m_kind || m_strategies.empty()) {
        m_kind = kind;
        m_strategies = MakeBasketAllocators(m_side, kind);
        std::vector<std::string> names;
        for (const auto& strategy : m_strategies)
            names.push_back(strategy->Name());
        if (m_strategyItem)
            m_strategyItem->Control<CComboBox>().SetItems(names);
        m_strategyIndex = 0;
        m_group.UpdateData(false);
        OnStrategyChosen();
        return;
    }
    Recalculate();
}

void CVQWnd_InputCombinationOrder::OnStrategyChosen()
{
    const CCombinationOrderAllocator* strategy = Strategy();
    const AllocParam param = strategy ? strategy->GetParamDefs().front() : AllocParam{};
    m_params.front() = param;
    if (m_paramItem) {
        m_paramLabel->SetText(param.label);
        m_paramUnit->SetText(param.unit);
        m_paramItem->Control<CNumberEdit>().SetFormat(
            {param.minimum, param.maximum > 0 ? param.maximum : 1e12, param.decimals, param.step});
        m_orderButton->SetText(strategy ? strategy->Name() : m_side == 'B' ? "多账户买入" : "多账户卖出");
        m_orders.SetHint(strategy ? strategy->Description() : "策略提示");
    }
    m_group.UpdateData(false);
    Invalidate();
    Recalculate();
}

void CVQWnd_InputCombinationOrder::Recalculate()
{
    auto* strategy = m_strategyIndex >= 0 && m_strategyIndex < std::ssize(m_strategies)
                         ? m_strategies[m_strategyIndex].get()
                         : nullptr;
    const BasketEntry* basket = Basket();
    if (!strategy || !basket)
        return;
    const auto modes = GetPriceModes(PRICE_TABLE_PLAIN);
    const auto offsets = GetPriceOffsets(OFFSET_TABLE_ADD);
    strategy->SetBasket(basket->kind, basket->members);
    strategy->SetPrice(m_priceChoice >= 0 && m_priceChoice < std::ssize(modes) ? modes[m_priceChoice].nCode
                                                                               : PRICE_MODE_AUTO,
                       m_offsetIndex >= 0 && m_offsetIndex < std::ssize(offsets) ? offsets[m_offsetIndex].nCode : 0);
    strategy->SetOptions(m_useHoldings != 0, m_noBuyAtLimitDown != 0, m_noSellAtLimitUp != 0);
    std::vector<CGroupOrder> orders;
    try {
        if (!strategy->Allocate(m_params, Target(), orders))
            orders.clear();
    } catch (const AllocationError&) {
        // No number yet: the lists keep what they showed.
        return;
    }
    m_membersList.ShowMembers(strategy->Members());
    if (!strategy->Members().empty())
        m_orders.SetPriceDecimals(strategy->Members().front().decimals);
    m_orders.SetAllocResult(m_side, std::move(orders));
    const std::string key =
        Format("%lld|%s", static_cast<long long>(reinterpret_cast<std::uintptr_t>(Target())), basket->name);
    if (std::exchange(m_lastKey, key) != key)
        m_orders.CheckAll();
}

void CVQWnd_InputCombinationOrder::OnTimer(UINT id)
{
    if (id != kRecalcTimer)
        return CVQWnd_Base::OnTimer(id);
    if (IsWindowVisible())
        Recalculate();
}

void CVQWnd_InputCombinationOrder::OnItemValueChanged(VQCtrlGroup_Item& item)
{
    m_group.UpdateData(true);
    if (&item == m_basketItem)
        OnBasketChosen();
    else if (&item == m_strategyItem)
        OnStrategyChosen();
    else if (&item == m_accountItem) {
        LogUsagePoint("多账户切换委托账户", "922600620016");
        const CAccount* target = Target();
        m_orderButton->Enable(target && !(target->IsGroup() && target->GetAccountCount() < 1));
        Recalculate();
    } else
        Recalculate();
}

void CVQWnd_InputCombinationOrder::ChooseBasket(int index)
{
    m_basketIndex = index;
    m_group.UpdateData(false);
    OnBasketChosen();
}

void CVQWnd_InputCombinationOrder::ChooseAccount(int index)
{
    m_accountIndex = index;
    m_group.UpdateData(false);
    Recalculate();
}

void CVQWnd_InputCombinationOrder::ChooseStrategy(int index)
{
    m_strategyIndex = index;
    m_group.UpdateData(false);
    OnStrategyChosen();
}

void CVQWnd_InputCombinationOrder::SetParam(double value)
{
    m_params.front().value = value;
    m_group.UpdateData(false);
    Recalculate();
}

void CVQWnd_InputCombinationOrder::ChoosePrice(int choice, int offset)
{
    m_priceChoice = std::max(0, GetPriceModeIndex(PRICE_TABLE_PLAIN, choice));
    m_offsetIndex = std::max(0, GetPriceOffsetIndex(OFFSET_TABLE_ADD, offset));
    m_group.UpdateData(false);
    Recalculate();
}

std::shared_ptr<CTask> CVQWnd_InputCombinationOrder::BuildBatch() const
{
    const CCombinationOrderAllocator* strategy = Strategy();
    const BasketEntry* basket = Basket();
    CAccount* target = Target();
    if (!strategy || !basket || !target)
        return nullptr;
    auto task = std::make_shared<CTask>();
    task->groupOrders = m_orders.FillBatchOrders();
    if (task->groupOrders.empty())
        return nullptr;
    const auto modes = GetPriceModes(PRICE_TABLE_PLAIN);
    const auto offsets = GetPriceOffsets(OFFSET_TABLE_ADD);
    for (CGroupOrder& order : task->groupOrders) {
        order.nPriceMode =
            m_priceChoice >= 0 && m_priceChoice < std::ssize(modes) ? modes[m_priceChoice].nCode : PRICE_MODE_AUTO;
        order.nPriceUnits =
            m_offsetIndex >= 0 && m_offsetIndex < std::ssize(offsets) ? offsets[m_offsetIndex].nCode : 0;
    }
    const AllocParam& param = m_params.front();
    task->chObjectName = basket->name;
    task->szCombinationName = basket->name;
    task->chAccountID = target->GetAccountID();
    task->chBrokerID = Format("%d", target->GetBrokerID());
    task->pAccount = target;
    task->chAccountName = target->DisplayName();
    task->chSide = m_side;
    task->chPrimitiveAllocName = strategy->Name();
    task->chAllocName = Format("%s(%0.*f)", strategy->Name(), param.decimals, param.value);
    task->chAllocParamterInfo = Format("%s:%0.*f%s ", param.label, param.decimals, param.value, param.unit);
    task->bNoBuyAtLimitDown = m_noBuyAtLimitDown != 0;
    task->bNoSellAtLimitUp = m_noSellAtLimitUp != 0;
    task->nDec = 0;
    task->nSelectedGroupOrderItems = static_cast<int>(task->groupOrders.size());
    return task;
}

void CVQWnd_InputCombinationOrder::PlaceBasketOrder()
{
    const auto task = BuildBatch();
    if (!ConfirmBatch(this, task.get()))
        return;
    LogUsagePoint(m_side == 'B' ? "组合买入" : "组合卖出", m_side == 'B' ? "922600620010" : "922600620011");
    // The orders would follow the quotes under the window; they hold still while it is open.
    KillTimer(kRecalcTimer);
    OpenExecuteTask(task, this);
    SetTimer(kRecalcTimer, kRecalcMilliseconds);
}

}  // namespace tt::trading::groupaccounts
