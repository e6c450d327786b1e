#include "trading/tickets/option/api/OptionTicket.h"

#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/api/DataCommands.h"
#include "trading/tickets/option/BuySale.h"
#include "trading/tickets/option/api/OptionPages.h"

namespace tt::trading::option {
namespace {

constexpr const char* kCaption = "快速交易(衍生品账户)";
/// Below the board: the pages and the order window.
constexpr int kLowerHeight = 330;

class CVQView_OptionTicket : public TicketView<CVQWnd_QuikTradeSP, ACCT_TYPE_OPTION> {
public:
    CVQView_OptionTicket() : TicketView({LOG_FROM_OPTION_TICKET, "个股期权交易", "922600620005"}) {}
};

class CVQResource_OptionTicket : public TicketResource<CVQView_OptionTicket, kViewId> {
public:
    void OnOpenUserDocument() override
    {
        // "委托不确认" was a choice of the user before.
        OptionOrderWindow::NoConfirm() = false;
        OfferTicketView<CVQView_OptionTicket>(kViewId, "个股期权", "个股期权交易", {1024, 568});
    }
};

}  // namespace

CVQWnd_QuikTradeSP::CVQWnd_QuikTradeSP() : TicketWindow(ACCT_TYPE_OPTION, PAGE_CANCEL)
{
    m_pages.AddPage<OptionCancelList>(PAGE_CANCEL, " 撤 单 ");
    m_pages.AddPage<OptionPositionList>(PAGE_POSITIONS, "资金持仓");
    m_pages.AddPage<OptionFillList>(PAGE_DEALS, "成交");
    m_pages.AddPage<OptionOrderList>(PAGE_ORDERS, "委托");
    m_pages.AddPage<CVQList_CoverTick>(PAGE_COVER_LOCK, "备兑");
    m_pages.AddPage<CVQList_ExerRight>(PAGE_EXERCISE, "行权");
    m_pages.AddPage<OptionHistoryFillList>(PAGE_HISTORY, "历史成交");
}

void CVQWnd_QuikTradeSP::CreateCtrl()
{
    m_board.Create({}, this);
    m_board.SetNotifyMessage(GetSafeHwnd(), WM_OPTION_PICKED);
    m_board.Show();
    TicketWindow::CreateCtrl();
}

void CVQWnd_QuikTradeSP::ResetCtrlPos(const CRect& area)
{
    CRect board = area;
    CRect lower = board.CutBottom(kLowerHeight);
    board.CutBottom(2);
    m_board.MoveWindow(board);
    // The lower panes end at the area's width from the window's edge, one pixel short of the board's right.
    lower.right -= area.left;
    TicketWindow::ResetCtrlPos(lower);
}

LRESULT CVQWnd_QuikTradeSP::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_OPTION_PICKED)
        return TicketWindow::OnMessage(message, wParam, lParam);
    // Both texts live only for the call.
    const auto* code = reinterpret_cast<const char*>(wParam);
    const auto* market = reinterpret_cast<const char*>(lParam);
    if (code)
        SetStockCode({market ? market : "", code});
    Invalidate();
    return 1;
}

bool CVQWnd_QuikTradeSP::OnVQProcessor(UINT command, CommandValue argument)
{
    // The quotes tell a view's own windows that they were read anew, as when the market's day rolls; the board below
    // them lists the new day's series only once it hears of it.
    if (command == quotes::DATA_NOTIFY_RELOAD)
        m_board.ReloadChains();
    return TicketWindow::OnVQProcessor(command, argument);
}

OwnedWnd<OrderSide> CVQWnd_QuikTradeSP::MakeOrderWindow()
{
    auto window = MakeWnd<OptionOrderWindow>(m_account);
    window->onCodeTyped = [this](const SecurityKey& security) {
        SetSelectOptionCode(security.code.str(), security.market.str());
    };
    return window;
}

void CVQWnd_QuikTradeSP::SetSelectOptionCode(const std::string& code, const std::string& market)
{
    m_board.SetSelectOptionCode(code, market);
}

}  // namespace tt::trading::option

TT_CONVENTION_PLUGIN(tt::trading::option::kViewId, "OptionTicket", tt::trading::option::kCaption,
                     tt::trading::option::CVQResource_OptionTicket)
