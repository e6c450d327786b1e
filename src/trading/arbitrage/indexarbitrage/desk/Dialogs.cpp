#include "trading/arbitrage/indexarbitrage/desk/Dialogs.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Messages.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/desk/ReplaceWindow.h"
#include "trading/arbitrage/indexarbitrage/desk/TradeSetWindows.h"
#include "trading/arbitrage/indexarbitrage/desk/TradeWindows.h"
#include "trading/core/api/PriceModes.h"

namespace tt::trading::indexarbitrage {
namespace {

constexpr CSize kTradeBuildSize{1000, 500}, kTradeSetSize{400, 260}, kReplaceSize{960, 460};

/// A dialog that is only the frame of one window: the window's own buttons end it.
class HostDialog : public CVQDialog {
public:
    HostDialog(std::string caption, CWnd& hosted, CSize size)
        : CVQDialog(std::move(caption), [&hosted, size](Form& form) { form.Row().Window(hosted, size); })
    {
        SetButtons("", "");
    }
    /// Escape and the frame's close box.
    std::function<void()> onCancel;
    /// Enter; the dialog stays open, its window's own buttons end it.
    std::function<void()> onEnter;

private:
    bool OnOK() override
    {
        if (onEnter)
            onEnter();
        return false;
    }
    bool OnCancel() override
    {
        if (onCancel)
            onCancel();
        return true;
    }
};

/// Why a re-order or a close has nothing to order: no position is selected, or the selected one has no rows (its
/// legs unknown). Nothing when it has.
std::optional<std::string_view> NothingToOrder(const CArbSystemMgr& positions)
{
    const auto position = positions.GetCurPosition();
    if (!position)
        return "没有选中的套利头寸！";
    if (position->order->Snapshot().details.empty())
        return "没有明细记录！";
    return std::nullopt;
}

std::unique_ptr<CVQWnd_TradeBase> MakeTradeWindow(const DeskServices& desk, int mode)
{
    switch (mode) {
    case BUILD_OPEN: return std::make_unique<CVQWnd_TradeBuild>(desk);
    case BUILD_RESEND: return std::make_unique<CVQWnd_TradeResend>(desk);
    case BUILD_CLOSE: return std::make_unique<CVQWnd_TradeClose>(desk);
    default: return nullptr;
    }
}

}  // namespace

int CVQDlg_TradeBuild::DoModal(CWnd* owner)
{
    // A re-order or a close of nothing says why, rather than opening nothing without a word.
    if (m_mode == BUILD_RESEND || m_mode == BUILD_CLOSE)
        if (const auto why = NothingToOrder(m_desk.positions)) {
            VQMessageBox(owner, *why, "提示", MB_OK | MB_ICONINFORMATION);
            return IDCANCEL;
        }
    const std::unique_ptr<CVQWnd_TradeBase> window = MakeTradeWindow(m_desk, m_mode);
    if (!window)
        return IDCANCEL;
    HostDialog dialog("期现委托", *window, kTradeBuildSize);
    window->onBack = [&] {
        window->OnBack();
        dialog.EndDialog(IDCANCEL);
    };
    dialog.onCancel = [&] { window->OnBack(); };
    // Enter confirms the wave, as the confirm button does.
    dialog.onEnter = [&] { window->StartOrders(); };
    return dialog.DoModal(owner);
}

int CVQDialog_TradeSet::DoModal(CWnd* owner)
{
    const auto block = m_desk.settings.GetTradeSet(m_direction);
    if (!block)
        return IDCANCEL;
    CVQWnd_TradeSetTab window;
    window.SetData(m_mode, m_direction, *block, m_desk.accounts.StockAccountType());
    HostDialog dialog("委托方式设置", window, kTradeSetSize);
    window.onEnd = [&](bool confirmed) {
        if (confirmed)
            m_desk.settings.SetTradeSet(window.GetBlock(), m_direction);
        dialog.EndDialog(confirmed ? IDOK : IDCANCEL);
    };
    return dialog.DoModal(owner);
}

int CVQDlg_ChevyOrder::DoModal(CWnd* owner)
{
    ChaseChoice choice = m_choice;
    CVQDialog dialog("追单补单", [&](Form& form) {
        form.Row().Label("先撤单后再重新下单，无可撤单则直接补单！");
        form.Row("追单（现货）")
            .Combo(GetPriceModeList(PRICE_TABLE_PLAIN), &choice.stockMode)
            .Combo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &choice.stockOffset)
            .Label(Format("%d笔", m_stocks));
        form.Row("追单（期货）")
            .Combo(GetPriceModeList(PRICE_TABLE_PLAIN2), &choice.futMode)
            .Combo(GetPriceOffsetList(OFFSET_TABLE_ADD), &choice.futOffset)
            .Label(Format("%d笔", m_futures));
    });
    dialog.SetButtons("确认", "取消");
    const int answer = dialog.DoModal(owner);
    if (answer == IDOK)
        m_choice = choice;
    return answer;
}

int ShowTradeSetDlg(CWnd* owner, const DeskServices& desk, int mode, int direction)
{
    CVQDialog_TradeSet dialog(desk);
    dialog.SetData(mode, direction);
    return dialog.DoModal(owner);
}

std::optional<ChaseChoice> AskChase(CWnd* owner, const ChaseChoice& shown, int stockLines, int futLines)
{
    CVQDlg_ChevyOrder dialog;
    dialog.SetStockMode(shown.stockMode, shown.stockOffset);
    dialog.SetFutMode(shown.futMode, shown.futOffset);
    dialog.SetCounts(futLines, stockLines);
    if (dialog.DoModal(owner) != IDOK)
        return std::nullopt;
    return dialog.Choice();
}

int CVQDlg_SetBasePrice::DoModal(CWnd* owner)
{
    // It always offers the previous closes first, whatever was chosen before.
    int basis = BASIS_PREVIOUS_CLOSE;
    CVQDialog dialog("设置基准价格", [&](Form& form) {
        form.Row().Label("根据股指期货开仓手数,自动计算现货样本数量:");
        form.Row().Radio("以昨收盘价格为基准计算", &basis, BASIS_PREVIOUS_CLOSE);
        form.Row().Radio("以当前价格为基准计算", &basis, BASIS_CURRENT);
    });
    dialog.SetButtons("确认", "取消");
    const int answer = dialog.DoModal(owner);
    if (answer == IDOK)
        m_settings.SetPriceBasis(basis);
    return answer;
}

int VQDlg_ReCalc::DoModal(CWnd* owner)
{
    CReplaceStopStockMgr& replacement = m_replacement;
    int useLast = 1;
    const double target = replacement.GetTarget();
    double amount = (target < 0.00005 ? replacement.GetSelectedAmount() : target) / 10000;
    CVQDialog dialog("重新计算目标数量", [&](Form& form) {
        // The price choice is taken at once, even when the dialog is then cancelled.
        form.Row("基准价格:").Radio("最新价", &useLast, 1).OnChange([&] { replacement.SetUseLast(useLast); });
        form.Row("替代市值:").Number(&amount, {0, 10000, 2, 0.01}).Label("万元");
    });
    dialog.SetButtons("确认", "取消");
    const int answer = dialog.DoModal(owner);
    if (answer == IDOK)
        replacement.SetTarget(amount * 10000);
    return answer;
}

int CVQDlg_Replace::DoModal(CWnd* owner)
{
    m_desk.replacement.Init();
    CVQWnd_ReplaceStopStock window(m_desk);
    HostDialog dialog("替代停牌", window, kReplaceSize);
    window.onEnd = [&](bool confirmed) { dialog.EndDialog(confirmed ? IDOK : IDCANCEL); };
    return dialog.DoModal(owner);
}

}  // namespace tt::trading::indexarbitrage
