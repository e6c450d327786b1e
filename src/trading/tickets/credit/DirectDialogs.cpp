/*
 * Settles margin debts by repaying cash or returning securities, one order per dialog. A derived
 * dialog asks the account for amounts, validates the input in OnOK and hands a filled order to
 * ConfirmAndSend. Answers come back as WM_TRADE_NOTIFY: OnMessage passes query answers to
 * OnQueryAnswer and handles the order's own answer itself. OnOK returns false on every path, so it
 * is the broker's acceptance that closes the dialog with IDOK.
 */
#include "trading/tickets/credit/DirectDialogs.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::trading::credit {
namespace {

// Runs parallel to kCurrencyCodes: m_currency indexes both, so an entry added or moved here must
// change there too.
const std::vector<std::string> kCurrencies = {"人民币", "港  币", "美  元"};
constexpr char kCurrencyCodes[] = {CURRENCY_RMB, CURRENCY_HKD, CURRENCY_USD};

/// A security that is owed may be listed no more.
std::optional<stock_hq> FindSecurity(const SecurityKey& security)
{
    // A live quote wins. Otherwise the historical codes are tried market by market, and the first
    // hit decides, whatever market the caller gave.
    if (auto quote = quotes::GetQuoteByCode(security.code, security.market))
        return quote;
    for (const char* market : {"SZ", "SH", "PT", "SP"}) {
        if (const auto record = quotes::SearchHistoryCode(security.code, market))
            return QuoteOfCode(*record);
    }
    return std::nullopt;
}

}  // namespace

DirectDialog::DirectDialog(TicketAccount& account, std::string_view operation)
    : CVQDialog(std::string(operation)), m_account(account), m_operation(operation), m_link(account.Link())
{
}

void DirectDialog::Complain(std::string_view text) const
{
    VQMessageBox(this, text, "错误", MB_ICONERROR);
}

void DirectDialog::ConfirmAndSend(std::string_view details, unsigned function, const TRADEPARAM& order)
{
    const std::string question =
        Format("=====================\n 当前操作: %s\n%s\n=====================\n", m_operation, details);
    // While an answer is pending, another OK neither asks nor sends, so one order cannot go twice.
    // The flag takes the result of Send, so an order that did not go out leaves the dialog ready
    // for another try.
    if (!m_awaitingAnswer && AskYesNo(this, question, m_operation))
        m_awaitingAnswer = m_account.Send(m_link, function, order, *this);
}

LRESULT DirectDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TRADE_NOTIFY)
        return CVQDialog::OnMessage(message, wParam, lParam);
    // Whatever is not the answer to one of the two orders counts as a query's answer.
    if (wParam != FUN_CREDIT_DIRECT_REPAY && wParam != FUN_CREDIT_DIRECT_RETURN) {
        OnQueryAnswer(static_cast<unsigned>(wParam));
        UpdateData();
    } else if (Succeeded(OrderAnswer(lParam).head)) {
        VQMessageBox(this, wParam == FUN_CREDIT_DIRECT_REPAY ? "直接还款操作成功" : "直接还券操作成功", "确认");
        EndDialog(IDOK);
    } else {
        VQMessageBox(this, OrderAnswer(lParam).head.szMessage, "失败", MB_ICONERROR);
        // A refusal reopens the way for a corrected order. Success needs no reset, since the
        // dialog ends there.
        m_awaitingAnswer = false;
    }
    return 1;
}

CVQDialog_ZJHK::CVQDialog_ZJHK(TicketAccount& account) : DirectDialog(account, "直接还款")
{
    // The holders are copied, so m_holder keeps indexing the same list while the dialog is open.
    // Without a current account the list stays empty, and AskAmounts and OnOK then ask and send
    // nothing.
    if (const ACCTINFO* current = account.Current())
        m_holders.assign(Holders(*current).begin(), Holders(*current).end());
}

void CVQDialog_ZJHK::OnInitDialog(Form& form)
{
    std::vector<std::string> holders;
    for (const tagFun_Block_Ext& holder : m_holders)
        holders.push_back(Format("%s----%s", holder.acct.szFundAcct, holder.szHolderAcct));

    Form& group = form.Group("还款信息");
    group.Row("币    种:").Combo(kCurrencies, &m_currency);
    group.Row("账户类型:").Combo(holders, &m_holder).OnChange([this] { AskAmounts(); });
    group.Row("可还款额:").Edit(&m_repayable).ReadOnly();
    group.Row("需还款额:").Edit(&m_due).ReadOnly().Button("全部", [this] { m_amount = m_due; });
    group.Row("还款金额:").Edit(&m_amount, 18).Focus();
    AskAmounts();
}

void CVQDialog_ZJHK::AskAmounts()
{
    if (!m_holders.empty())
        m_account.Ask(tagAns_Fun1057::kQuery,
                      RepayAmountParam{.acct = m_holders[m_holder].acct, .cCurrency = CURRENCY_RMB}, this);
}

void CVQDialog_ZJHK::OnQueryAnswer(unsigned)
{
    // The message carries just the function number; the amounts are read from the account's stored
    // rows. No row shows as "0".
    const auto amounts = m_account.FirstRow<tagAns_Fun1057>();
    m_repayable = amounts ? Format("%.2f", amounts->dRepayable) : "0";
    m_due = amounts ? Format("%.2f", amounts->dAmountDue) : "0";
}

bool CVQDialog_ZJHK::OnOK()
{
    // Signs and exponents are refused before parsing: "-5" and "1e3" both become 0 and end in the
    // complaint below, as do an empty text and "1.2.3" if it does not parse.
    const bool isPlainNumber = m_amount.find_first_not_of("0123456789.") == std::string::npos;
    const double amount = isPlainNumber ? ParseDouble(m_amount).value_or(0) : 0;
    if (amount <= 0.00005) {
        Complain("未输入还款金额或者还款金额格式错误，请重新输入！");
    } else if (!m_holders.empty()) {
        const tagFun_Block_Ext& holder = m_holders[m_holder];
        ConfirmAndSend(Format(" 所选币种: %s\n 还款金额: %s", kCurrencies[m_currency], m_amount),
                       FUN_CREDIT_DIRECT_REPAY,
                       DirectRepayParam{holder.acct, kCurrencyCodes[m_currency], amount, holder.szHolderAcct});
    }
    return false;
}

CVQDialog_ZJHQ::CVQDialog_ZJHQ(TicketAccount& account, const SecurityKey& security)
    : DirectDialog(account, "直接还券"), m_security(security)
{
}

void CVQDialog_ZJHQ::OnInitDialog(Form& form)
{
    Form& group = form.Group("还券信息");
    // The code comes first, also when the ticket's is given: Enter or Down then moves on to the quantity.
    group.Row("证券代码:").Window(m_code.Create(*this), {90, 24}).Width(90).Focus().Label([this] { return m_name; });
    group.Row("应还数量:").Edit(&m_owed).ReadOnly().Label("股");
    group.Row("可还数量:").Edit(&m_returnable).ReadOnly().Label("股");
    group.Row("还券数量:").Edit(&m_quantity, 9).Keep(m_quantityEdit).Label("股");
    // Reaching the quantity means that the code is finished, so the lookup hangs on this focus
    // change, whether a key, a click or a taken code caused it.
    m_quantityEdit->onFocus = [this](bool focused) {
        if (focused)
            LookUpCode();
    };
    m_code.SetSecurity(m_security);
    LookUpCode();
}

void CVQDialog_ZJHQ::LookUpCode()
{
    m_security = m_code.Security();
    // An unfinished code starts no search and no query.
    if (m_security.code.size() < CodeBox::kCodeLength)
        return;
    const auto found = FindSecurity(m_security);
    m_name = found ? found->name.str() : "";
    // The found record's market replaces the one from the code box, so that both queries and the
    // order name the market where the security was found.
    if (found)
        m_security = {found->market, found->code};
    m_account.Ask({FUN_CREDIT_DEBT_BY_SECURITY, kDebtOfOneSecurity},
                  DebtBySecurityParam{.szCode = m_security.code, .szMarket = m_security.market}, this);
    m_account.Ask(tagAns_Fun1051::kQuery,
                  CreditMaxQtyParam{m_security.code, m_security.market, 0, CREDIT_DIRECT_RETURN}, this);
}

void CVQDialog_ZJHQ::OnQueryAnswer(unsigned function)
{
    if (function == FUN_CREDIT_MAX_QTY) {
        m_returnable = std::to_string(
            std::max<std::int64_t>(+m_account.FirstRow<tagAns_Fun1051>().value_or(tagAns_Fun1051{}).llMaxQty, 0));
        return;
    }
    std::int64_t owed = 0;
    // A security may be owed under several rows: 300 and 200 make 500. Rows of another code add 0.
    for (const tagAns_Fun1066& debt : m_account.Rows<tagAns_Fun1066>(kDebtOfOneSecurity))
        owed += debt.szCode == m_security.code ? debt.llOwedQty : 0;
    m_owed = std::to_string(std::max<std::int64_t>(owed, 0));
}

bool CVQDialog_ZJHQ::PreTranslateMessage(MSG& message)
{
    // Returning true consumes the key, so Enter in the code box moves on to the quantity instead
    // of reaching the dialog's own handling.
    if (m_code.Window().HasFocus() && (message.IsKeyDown(VK_RETURN) || message.IsKeyDown(VK_DOWN)))
        m_quantityEdit->SetFocus();
    else if (m_quantityEdit->HasFocus() && message.IsKeyDown(VK_UP))
        m_code.Window().SetFocus();
    else
        return DirectDialog::PreTranslateMessage(message);
    return true;
}

bool CVQDialog_ZJHQ::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command != charts::CODE_EDIT_TAKEN)
        return DirectDialog::OnVQProcessor(command, argument);
    m_quantityEdit->SetFocus();
    return true;
}

bool CVQDialog_ZJHQ::OnOK()
{
    if (!IsDigits(m_quantity) || ToInt(m_quantity) <= 0) {
        Complain("未输入委托数量或者委托数量格式有问题，请重新输入！");
    } else if (m_code.Text().empty()) {
        Complain("未输入证券代码，请重新输入！");
    } else {
        // Looks the code up once more, because it may have changed since the quantity last took
        // the focus; the order is built from the refreshed m_security.
        LookUpCode();
        ConfirmAndSend(Format(" 证券代码: %s \n 还券数量: %s", m_security.code, m_quantity), FUN_CREDIT_DIRECT_RETURN,
                       DirectReturnParam{m_security.code, m_security.market, ToInt(m_quantity)});
    }
    return false;
}

}  // namespace tt::trading::credit
