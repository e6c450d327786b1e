#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/option/ListParts.h"
#include "trading/tickets/option/Rules.h"
#include "trading/tickets/option/api/OptionPages.h"

namespace tt::trading::option {
namespace {

using Lockable = tagAns_Fun1343;
constexpr ListColumnOptions kCentred{.align = ListAlign::Center};

const CVQList_CoverTick::Columns kColumns = {
    {"证券代码", 66, &Lockable::szCode, kCentred},
    {"证券名称", 66, &Lockable::szName, kCentred},
    {"证券类别", 66, [](const Lockable& row) { return std::string(1, row.cSecurityKind); }, kCentred},
    {"备兑可用", 66, &Lockable::llCoverAvailQty},
    {"可锁定数", 66, &Lockable::llLockableQty},
    {"可解锁数", 66, &Lockable::llUnlockableQty},
    {"资金账号", 66, &Lockable::szFundAcct, kCentred},
    // A Shanghai shareholder code has ten characters, which 66 pixels hold only in the narrowest face; as wide as
    // the other lists' shareholder columns.
    {"股东代码", 88, &Lockable::szHolderAcct, kCentred},
};

/// The most shares that a lock or unlock takes.
constexpr double kMostShares = 1e10;

/// Locks or unlocks the shares that back covered calls. The account fields come from the stock account of the option
/// account's group, and can be typed only where the broker allows it.
class CVQDlg_CoverTick : public CVQDialog {
public:
    CVQDlg_CoverTick(TicketAccount& account, const Lockable& row, const CWnd& answerTo)
        : CVQDialog("备兑券锁定/解锁"), m_account(account), m_answerTo(answerTo)
    {
        m_row = row;
        m_quantity = static_cast<double>(row.llCoverAvailQty);
        m_stockAccount = row.szFundAcct.str();
        m_holders = {row.szHolderAcct.str()};
        if (const ACCTINFO* option = account.Current()) {
            if (const auto stocks = CoveringStockAccount(GetStartPageAccounts(), *option))
                TakeStockAccount(*stocks);
            const auto rows = CUserInfoMgr::GetFun1002Data(option->nLinkId);
            m_editable = !rows.empty() && rows.front().cEditable == ACCOUNT_EDITABLE;
        }
        SetButtons("", "取消");
        AddButton("锁定", [this] { Send(COVER_LOCK); });
        AddButton("解锁", [this] { Send(COVER_UNLOCK); });
    }

private:
    void OnInitDialog(Form& form) override
    {
        const auto accountField = [this] { return m_editable && m_manual; };
        form.Row("备兑账户：")
            .Edit(&m_stockAccount, 16)
            .EnabledIf(accountField)
            .Check("手工输入", &m_manual)
            .EnabledIf([this] { return m_editable; });
        form.Row("股东代码：").Combo(m_holders, &m_holderIndex).EnabledIf(accountField);
        form.Row("交易密码：").Password(&m_password, 24).EnabledIf(accountField);
        form.Row("备兑证券：").Edit(&m_code, 31).OnChange([this] { FindRow(); }).Keep(m_codeBox).Label([this] {
            return m_row.szName.str();
        });
        form.Row("可用数量：").Label([this] { return Format("%.0f", double(m_row.llCoverAvailQty)); }).Label([this] {
            return Format("可锁：%d", static_cast<int>(m_row.llLockableQty));
        });
        // The code and the account are those of the line: what is left to say is how many.
        form.Row("委托数量：").Number(&m_quantity, {0, kMostShares, 0, kLot}).Focus().Keep(m_quantityBox).Label([this] {
            return Format("可解：%d", static_cast<int>(m_row.llUnlockableQty));
        });
        m_code = m_row.szCode.str();
    }

    /// Tab, Enter and Down walk on round the code, the quantity and the three buttons, Up back; Enter presses a
    /// button, and Left and Right in the quantity take off or add one share.
    bool PreTranslateMessage(MSG& message) override
    {
        enum Stop : std::size_t { Code, Quantity, Lock, Unlock, Cancel };
        const FocusRing stops(
            {m_codeBox, m_quantityBox, FindControl("锁定"), FindControl("解锁"), FindControl("取消")});
        const auto at = stops.Focused();
        if (!at || IsCtrlDown())
            return CVQDialog::PreTranslateMessage(message);
        const bool enter = message.IsKeyDown(VK_RETURN);
        if (enter && *at >= Lock)
            return CVQDialog::PreTranslateMessage(message);
        if (enter || message.IsKeyDown(VK_DOWN) || (message.IsKeyDown(VK_TAB) && !IsShiftDown()))
            return stops.Move(true);
        if (message.IsKeyDown(VK_UP))
            return stops.Move(false);
        const bool less = message.IsKeyDown(VK_LEFT);
        if (*at != Quantity || (!less && !message.IsKeyDown(VK_RIGHT)))
            return CVQDialog::PreTranslateMessage(message);
        if (less ? m_quantity >= 1 : m_quantity < kMostShares)
            m_quantity += less ? -1 : 1;
        UpdateData();
        return true;
    }

    void TakeStockAccount(const ACCTINFO& stocks)
    {
        m_stockAccount = stocks.szAcctNo.str();
        m_holders.clear();
        for (const tagFun_Block_Ext& holder : Holders(stocks)) {
            if (holder.cHolderFlag == HOLDER_USABLE && holder.cMarket == TRADE_MARKET_SH) {
                m_holders.push_back(holder.szHolderAcct.str());
                m_password = holder.acct.szPassword.str();
            }
        }
        if (m_holders.empty())
            m_holders = {m_row.szHolderAcct.str()};
    }

    /// A typed code takes its row from the last answer, and asks anew for the next.
    void FindRow()
    {
        const auto rows = m_account.Rows<Lockable>();
        const auto found = std::ranges::find(rows, m_code, [](const Lockable& row) { return row.szCode.str(); });
        m_row = found != rows.end() ? *found : Lockable{};
        if (found == rows.end() && m_code.size() > 5)
            m_account.Ask(Lockable::kQuery);
    }

    void Send(char kind)
    {
        if (m_quantity <= 0.00005) {
            VQMessageBox(this, "委托数量不合法！！！", "备兑", MB_ICONERROR);
            return;
        }
        if (!m_account.Current())
            return;
        const auto quantity = static_cast<int>(m_quantity);
        const std::string holder = m_holders.empty() ? std::string() : m_holders.at(m_holderIndex);
        const CoverLockParam lock{.cMarket = TRADE_MARKET_SH,
                                  .cLockKind = kind,
                                  .szCode = m_code,
                                  .nQty = quantity,
                                  .szStockFundAcct = m_stockAccount,
                                  .szStockHolderAcct = holder,
                                  .szStockPassword = m_password,
                                  .szHolderAcct = m_row.szHolderAcct};
        // The list that opened the dialog shows the answer, after the dialog has gone.
        if (m_account.Send(m_account.Link(), FUN_OPT_COVER_LOCK, lock, m_answerTo))
            EndDialog(IDOK);
    }

    TicketAccount& m_account;
    const CWnd& m_answerTo;
    Lockable m_row;
    std::string m_code, m_stockAccount, m_password;
    std::vector<std::string> m_holders;
    int m_holderIndex = 0;
    double m_quantity = 0;
    CEdit* m_codeBox = nullptr;
    CNumberEdit* m_quantityBox = nullptr;
    bool m_editable = false;
    bool m_manual = false;
};

}  // namespace

std::optional<ACCTINFO> CoveringStockAccount(std::span<const ACCTINFO> accounts, const ACCTINFO& option)
{
    const auto own = std::ranges::find_if(accounts, [&](const ACCTINFO& each) {
        return each.szAcctNo == option.szAcctNo && each.szLinkText == option.szLinkText &&
               each.nLinkValue == option.nLinkValue;
    });
    if (own == accounts.end() || own->nGroup == -1)
        return std::nullopt;
    // The first, as brokers keep the shares of covered calls in the investor's main stock account: the last, or one
    // told apart from the first record of the list, names another account as soon as a group has two.
    const auto stocks = std::ranges::find_if(accounts, [&](const ACCTINFO& each) {
        return each.nGroup == own->nGroup && each.nAcctType == ACCT_TYPE_STOCK;
    });
    return stocks != accounts.end() ? std::optional(*stocks) : std::nullopt;
}

CVQList_CoverTick::CVQList_CoverTick(TicketAccount& account) : QueryList(account, kColumns, "备兑查询")
{
    onSelect = [this](int) { ShowSelected(); };
    onActivate = [this, &account](int line) {
        if (const Lockable* row = GetItemData<Lockable>(line))
            account.onPickSecurity({"SH", row->szCode.str()});
    };
}

int CVQList_CoverTick::OnCreate()
{
    m_security = &m_group.AddLabel("证券代码 证券名称");
    m_available = &m_group.AddLabel("可用数量：");
    m_lock = &AddBarButton(m_group, "锁定/解锁", Color::Black, [this] { OpenLockDialog(); });
    return QueryList::OnCreate();
}

void CVQList_CoverTick::Reload()
{
    QueryList::Reload();
    m_lock->Enable(GetRecordCount() > 0);
    ShowSelected();
}

void CVQList_CoverTick::LayOutBands(CDC& dc, CRect& area)
{
    QueryList::LayOutBands(dc, area);
    CRect bar = BottomBar(dc, area);
    m_security->Place(bar.CutLeft(180));
    bar.CutLeft(10);
    m_available->Place(bar.CutLeft(100));
    bar.CutRight(40);
    m_lock->Place(bar.CutRight(100));
}

void CVQList_CoverTick::ShowSelected()
{
    const Lockable* row = GetSelectedData<Lockable>();
    m_security->SetText(row ? Format("%s %s", row->szCode, row->szName) : "证券代码 证券名称");
    m_available->SetText(row ? Format("可用数量：%d", static_cast<int>(row->llCoverAvailQty)) : "可用数量：");
    Invalidate();
}

void CVQList_CoverTick::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // Shown whatever the page: a refusal that comes after the user has moved on must not be lost.
    if (wParam == FUN_OPT_COVER_LOCK) {
        const TRADEANSINFO answer = OrderAnswer(lParam);
        VQMessageBox(this, Succeeded(answer.head) ? std::string_view("操作成功！") : answer.head.szMessage.view(),
                     Succeeded(answer.head) ? "成功" : "失败", MB_ICONINFORMATION);
        if (GetSafeHwnd())
            Request();
        return;
    }
    QueryList::OnTradeNotify(wParam, lParam);
}

void CVQList_CoverTick::OpenLockDialog()
{
    const Lockable* selected = GetSelectedData<Lockable>();
    CVQDlg_CoverTick dialog(m_account, selected ? *selected : Lockable{}, *this);
    dialog.DoModal(this);
}

}  // namespace tt::trading::option
