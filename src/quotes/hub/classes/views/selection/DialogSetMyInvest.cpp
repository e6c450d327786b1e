/*
 * Edits one holding of the user's: the security, the number of shares, the buying price, the fee
 * rate and the alarm prices. LookUp ties the typed code to a security and fills the name, latest
 * price and stock from it, once on opening and again on each change of the code. OnOK depends on
 * its result, as it refuses a holding without a stock code.
 */
#include "quotes/hub/classes/views/selection/DialogSetMyInvest.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes {
namespace {

constexpr VQPROPERTY_FORMAT kPrice{.minimum = 0, .maximum = 1e7, .decimals = 3, .step = 0.01};
constexpr VQPROPERTY_FORMAT kShares{.minimum = 0, .maximum = 2e9};
constexpr VQPROPERTY_FORMAT kFee{.minimum = 0, .maximum = 1000, .decimals = 3, .step = 0.1};

}  // namespace

CDialog_SetMyInvest::CDialog_SetMyInvest() : CVQDialog(ClassText("增加投资品种"))
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    SetEnterKey(EnterKey::MovesOn);
}

// Works on a copy of the holding; the code is taken out as text because the edit field needs a
// string.
CDialog_SetMyInvest::CDialog_SetMyInvest(const VQMYINVEST_SAVE& holding)
    : CVQDialog(ClassText("修改投资品种")), m_holding(holding), m_code(holding.stock.code.str())
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    SetEnterKey(EnterKey::MovesOn);
}

void CDialog_SetMyInvest::OnInitDialog(Form& form)
{
    // Passing false keeps the stored buying price of an existing holding, which a lookup while
    // typing replaces with the latest price.
    LookUp(false);
    form.Row("投资品种:").Edit(&m_code, 16).Focus().OnChange([this] { LookUp(true); }).Keep(m_codeEdit).Label([this] {
        return m_name;
    });
    form.Row().Label([this] { return m_latest; });
    form.Row("持仓数量:").Number(&m_holding.holding, kShares).Keep(m_sharesEdit).Label("(股)");
    form.Row("买入价格:").Number(&m_holding.buyPrice, kPrice);
    form.Row("费率(‰):").Number(&m_holding.feeRate, kFee);
    Form& alarm = form.Group("报警");
    alarm.Row("止损价格:").Number(&m_holding.stopLoss, kPrice);
    alarm.Row("止盈价格:").Number(&m_holding.takeProfit, kPrice);
}

void CDialog_SetMyInvest::LookUp(bool takePrice)
{
    // A code alone names the security when only one market lists it.
    const auto found = SearchHistoryCode(m_code, takePrice ? std::string_view() : m_holding.stock.market.view());
    if (!found) {
        // Typing a code that is not found clears the stock, so that OK cannot keep the previous
        // security under a different code. On opening the stock stays, and a holding whose code is
        // no longer found can still be edited.
        if (takePrice)
            m_holding.stock = {};
        m_name.clear();
        m_latest.clear();
        return;
    }
    m_holding.stock = {found->code.view(), found->market.view()};
    m_name = found->name.str();
    m_latest.clear();
    if (const auto quote = GetQuoteByCode(found->code.view(), found->market.view())) {
        m_latest = Format("%s%5.3f", ClassText("最新价格:"), quote->currentPrice());
        // Follows the code while it is typed, so a price entered earlier is overwritten when the
        // code changes.
        if (takePrice)
            m_holding.buyPrice = static_cast<float>(quote->currentPrice());
    }
}

bool CDialog_SetMyInvest::OnOK()
{
    return !m_holding.stock.code.empty();
}

bool CDialog_SetMyInvest::PreTranslateMessage(MSG& message)
{
    // The start of the code, which typing then replaces.
    constexpr int kSelected = 12;
    // Tab on the OK button confirms the dialog where it would otherwise move the focus on; with
    // Shift it still goes back.
    if (message.IsKeyDown(VK_TAB) && !IsShiftDown() && OkButton() && OkButton()->HasFocus()) {
        Accept();
        return true;
    }
    // Up in the share field returns to the code and selects its start. Other keys, and Up in other
    // fields, go to the base class. The field pointer is tested because messages may come before
    // the form is built.
    if (!message.IsKeyDown(VK_UP) || !m_sharesEdit || !m_sharesEdit->HasFocus())
        return CVQDialog::PreTranslateMessage(message);
    m_codeEdit->SetFocus();
    m_codeEdit->SetSel(0, kSelected);
    return true;
}

}  // namespace tt::quotes
