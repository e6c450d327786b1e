// "未处理废单": watches the credit accounts for rejected orders, and offers to place them again.

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RefusedOrdersBox.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/ViewIds.h"
#include "trading/core/rejectdesk/RejectedOrders.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading::rejectdesk {
namespace {

constexpr int kViewId = TradingModuleIdOf("RejectDesk");
constexpr const char* kCaption = "废单处理";
constexpr std::string_view kAllAccounts = "所有账号";
constexpr UINT kWatchTimer = 1;
constexpr int kWatchInterval = 2000;

double GetLastPrice(const REJECTINFO& order)
{
    const auto quote = quotes::GetQuoteByCode(order.szCode, GetQuoteMarketCode(order.cMarket));
    return quote ? (*quote)[Field::Last] : 0;
}

/// The list's columns; `reorderPrice` is what "补单" would ask.
std::vector<ListColumn<REJECTINFO>> RejectColumns(std::function<double(const REJECTINFO&)> reorderPrice)
{
    return {
        {"委托时间", 72, &REJECTINFO::nOrderTime, {.format = ListFormat::Time}},
        {"合同号", 72, &REJECTINFO::szContractNo},
        {"代码", 60, &REJECTINFO::szCode},
        {"证券名称", 78, &REJECTINFO::szName},
        {"类别", 66, [](const REJECTINFO& order) { return GetBusinessTypeText(order.cBsType, order.cBsSubType); }},
        {"委托数量", 66, &REJECTINFO::nOrderQty},
        PriceColumn<REJECTINFO>("委托价格", 66, &REJECTINFO::nOrderPrice, 0, 2),
        {"备注", 120, &REJECTINFO::szRemark, {.growsToText = true}},
        {"最新价", 66, GetLastPrice, {.decimals = 2}},
        {"补单价格", 66, std::move(reorderPrice), {.decimals = 2}},
        {"账号", 78, &REJECTINFO::szFundAcct},
    };
}

/// Beside the columns: the list's scroll bar and the window's edges.
constexpr int kListEdges = 40;
/// What a broker's reason of some twenty characters widens the remark column by.
constexpr int kReasonRoom = 132;
/// Of the bars above and below the list, and a few of its lines.
constexpr int kViewHeight = 260;

/// The window opens as wide as its columns with a broker's reason, so that the last of them needs no scrolling; the
/// frame keeps it within the screen.
CSize FirstViewSize()
{
    int width = kListEdges + kReasonRoom;
    for (const ListColumn<REJECTINFO>& column : RejectColumns({}))
        width += column.width;
    return {width, kViewHeight};
}

class CVZRejectDeskWnd : public CVQWnd_Base {
    void CreateCtrl() override
    {
        m_watchLabel = &m_group.AddLabel("账号监视").SetTextColor(TradeColor::Red);
        m_accountBox = &m_group.AddCombo({std::string(kAllAccounts)}, &m_account).OnChange([this] { ShowOrders(); });
        m_refresh = &m_group.AddButton("刷新", 0).OnChange([this] { Watch(); });
        m_drop = &m_group.AddButton("不补单", 0).OnChange([this] { Drop(); });
        m_modeLabel = &m_group.AddLabel("补单取价方式:");
        m_modeBox = &m_group.AddCombo(GetPriceModeList(), &m_priceMode).OnChange([this] { m_list.Invalidate(); });
        m_reorder = &m_group.AddButton("补单", 0).OnChange([this] { Reorder(); });

        m_list.SetHeadDef(RejectColumns([this](const REJECTINFO& order) { return PriceFromInt(PriceOf(order)); }));
        m_list.Create(kCaption, this);
        m_list.Show();
        m_orders.Start(*this);
        SetTimer(kWatchTimer, kWatchInterval);
    }

    void ResetCtrlPos(const CRect& area) override
    {
        CRect rest = area;
        CRect top = rest.CutTop(28).Deflated(5, 3), bottom = rest.CutBottom(28).Deflated(5, 3);
        m_watchLabel->Place(top.CutLeft(60));
        m_accountBox->Place(top.CutLeft(120));
        m_refresh->Place(top.CutRight(70));
        m_drop->Place(bottom.CutLeft(70));
        m_reorder->Place(bottom.CutRight(75));
        m_modeBox->Place(bottom.CutRight(110).Deflated(0, 0, 10, 0));
        m_modeLabel->Place(bottom.CutRight(92));
        m_list.MoveWindow(rest);
    }

    void OnTimer(UINT id) override
    {
        if (id == kWatchTimer)
            Watch();
    }

    void Watch()
    {
        const bool hasNew = m_orders.Refresh();
        if (auto numbers = m_orders.AccountNumbers(); numbers != m_accountNumbers) {
            m_accountNumbers = numbers;
            numbers.emplace(numbers.begin(), kAllAccounts);
            m_accountBox->Control<CComboBox>().SetItems(numbers);
            m_account = 0;
            m_group.UpdateData(false);
        }
        ShowOrders();
        if (hasNew)
            ActiveVQView(*this);
    }

    void ShowOrders()
    {
        const auto selected = Selected();
        std::vector<REJECTINFO> orders = m_orders.Rejected();
        if (m_account > 0)
            std::erase_if(orders, [this](const REJECTINFO& order) {
                return order.szFundAcct != m_accountNumbers[m_account - 1];
            });
        m_list.SetListData(orders);
        if (!selected)
            return;
        const auto found = std::ranges::find(orders, selected->szContractNo, &REJECTINFO::szContractNo);
        m_list.SetCursorLine(found == orders.end() ? -1
                                                   : m_list.GetListRecord(static_cast<int>(found - orders.begin())));
    }

    std::optional<REJECTINFO> Selected() const
    {
        const REJECTINFO* order = m_list.GetSelectedData<REJECTINFO>();
        return order ? std::optional(*order) : std::nullopt;
    }

    int PriceOf(const REJECTINFO& order) const { return ReorderPrice(order, GetPriceModeText(m_priceMode).nCode); }

    void Reorder()
    {
        if (const auto order = Selected())
            ReorderAfterQuestion(*order, PriceOf(*order));
        Watch();
    }

    /// Like any order: the trading core's check first, then the question that says what goes.
    void ReorderAfterQuestion(const REJECTINFO& order, int price)
    {
        if (!quotes::IsFeedOpen() && !GetPrivateProfileInt_UserDef("DEBUG")) {
            VQMessageBox(this, "行情服务器连接异常,读取行情失败,不能委托!", "确认");
            return;
        }
        if (const auto refusal = m_orders.Refusal(order, price)) {
            MaySendWithoutRefused(
                this, std::vector<RefusedOrder>{{Format("%s %s", order.szCode, order.szName), *refusal}}, false);
            return;
        }
        if (VQMessageBox(this, ReorderQuestion(order, price), "补单确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The list refreshes while the question is open: an order that left it meanwhile does not go again.
        if (!m_orders.IsListed(order))
            VQMessageBox(this, kNoLongerRejected, "提示", MB_ICONINFORMATION);
        else if (const Status sent = m_orders.SendOrder(order, price); !sent)
            VQMessageBox(this, sent.Reason(), "失败", MB_ICONERROR);
    }

    void Drop()
    {
        if (const auto order = Selected())
            m_orders.AddNotBuyContract(*order);
        Watch();
    }

    RejectedOrders m_orders;
    CVQList_Base m_list;
    std::vector<std::string> m_accountNumbers;
    int m_account = 0;
    int m_priceMode = GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_ASK1);
    VQCtrlGroup_Item *m_watchLabel = nullptr, *m_accountBox = nullptr, *m_refresh = nullptr, *m_drop = nullptr;
    VQCtrlGroup_Item *m_modeLabel = nullptr, *m_modeBox = nullptr, *m_reorder = nullptr;
};

class CVQView_RejectDesk : public CVQView {
    int OnCreate() override { return m_window.CreateDocked("废单窗口", *this) ? 0 : -1; }

    CVZRejectDeskWnd m_window;
};

class CVQResource_RejectDesk : public DeskResource {
public:
    CVQResource_RejectDesk()
        : DeskResource(DeskViewOf<CVQView_RejectDesk>({.id = kViewId, .title = "未处理废单", .size = FirstViewSize()}),
                       kCaption, {.logSource = LOG_FROM_REJECT_DESK, .logName = "废单处理"})
    {
    }

    /// The view watches while it is hidden. It is made after the first screen has been drawn; its first look at the
    /// orders comes later still.
    void OnAfterOpenUserDocument() override { MakeViewAfterFirstScreen(); }
};

}  // namespace
}  // namespace tt::trading::rejectdesk

TT_CONVENTION_PLUGIN(tt::trading::rejectdesk::kViewId, "RejectDesk", tt::trading::rejectdesk::kCaption,
                     tt::trading::rejectdesk::CVQResource_RejectDesk)
