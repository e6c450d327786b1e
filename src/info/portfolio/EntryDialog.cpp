/*
 * Lets the user fill in or change one journal entry and checks it before it is handed back. The
 * dialog works on its own copy of the entry, and its public fields hold what the controls show.
 * Taking a security code looks up its quote, which brings the name, the market, a matching
 * shareholder code and, for entries with fee rates, the rates of the fee table. `ComposeEntry`
 * builds an entry from the fields, both for the amount shown and for the final check. That check
 * recalculates a copy of the book to learn how many shares are available.
 */
#include "info/portfolio/EntryDialog.h"

#include "base/Format.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Language.h"
#include "info/portfolio/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tt::portfolio {
namespace {

/// The labels of price and quantity, or of the amount, by subject.
struct SubjectLabels {
    // For a subject booked by amount, `quantity` is the label of the amount and `price` is empty;
    // bonus shares have a quantity but no price.
    std::string_view price, quantity;
};
// Indexed by the subject's number, so the rows must keep the order of `kSubjectTable`. A forgotten
// last row would still compile and leave empty labels.
constexpr std::array<SubjectLabels, kSubjects> kLabels{{
    {"买入价格:", "买入数量:"},
    {"卖出价格:", "卖出数量:"},
    {"转入价格:", "转入数量:"},
    {"转出价格:", "转出数量:"},
    {"配股价格:", "配股数量:"},
    {"", "送股数量:"},
    {"", "派现金额:"},
    {"", "交所得税:"},
    {"", "存款金额:"},
    {"", "取款金额:"},
    {"", "利息金额:"},
    {"", "贷款金额:"},
    {"", "还贷金额:"},
    {"", "还息金额:"},
    {"", "回佣金额:"},
    {"", "　　杂费:"},
    {"", "佣金金额:"},
    {"", "冲正金额:"},
}};

double ParseNumber(std::string_view text)
{
    // Parsing stops at the first character that does not belong to a number, so "12.5元" gives
    // 12.5. Empty text leaves 0, which `EntryRefusal` then turns down for an amount.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

/// "请输入买入数量" of the label "买入数量:".
std::string AskFor(std::string_view label)
{
    constexpr std::string_view kWideBlank = "　";
    while (label.starts_with(kWideBlank))
        label.remove_prefix(kWideBlank.size());
    if (label.ends_with(':'))
        label.remove_suffix(1);
    return Format("请输入%s", label);
}

/// What the account holds of the entry's security after the journal's entries of that date and before, the entry that
/// a change replaces left out.
std::int64_t SharesHeld(const BookData& book, const INVEST_DETAIL& entry, std::optional<std::size_t> replacing,
                        PriceSource& prices)
{
    // The entry is removed from a copy, so the caller's book and its indexes stay as they are.
    // Without the removal, changing a sale of 300 out of 300 shares would find 0 left and be
    // refused.
    BookData others = book;
    if (replacing && *replacing < others.journal.size())
        others.journal.erase(others.journal.begin() + static_cast<std::ptrdiff_t>(*replacing));
    const BookFigures figures = RecalculateBook(others, {.accountId = entry.accountId}, {.end = entry.date}, entry.date,
                                                prices, Computation::EntryResults);
    // The same code can stand for different securities in two markets, so both parts must match.
    // No row means nothing is held, and the result is 0.
    const auto row = std::ranges::find_if(figures.rows, [&](const HoldingRow& each) {
        return each.market == entry.market.view() && each.code == entry.code.view();
    });
    return row == figures.rows.end() ? 0 : static_cast<std::int64_t>(row->quantity);
}

}  // namespace

// The checks run from cheap to costly and the first failure is the one reported, so the
// recalculation of the book happens only for a sale or a transfer out that is otherwise complete.
std::optional<std::string> EntryRefusal(const BookData& book, const INVEST_DETAIL& entry,
                                        std::optional<std::size_t> replacing, PriceSource& prices)
{
    // Both tables below are indexed by the subject, so a number outside them has to leave here.
    if (!IsSubject(entry.subject))
        return std::nullopt;
    const SubjectInfo& kind = kSubjectTable[entry.subject];
    const SubjectLabels& labels = kLabels[entry.subject];
    if (kind.withSecurity && entry.code.view().empty())
        return AskFor("品种代码");
    // The size counts, not the sign, because a correction may be negative: -0.01 passes, while
    // 0.004, which rounds to 0.00, is refused. Amount subjects end here and never reach the share
    // checks.
    if (kind.cash)
        return std::abs(entry.amount) < 0.005 ? std::optional(AskFor(labels.quantity)) : std::nullopt;
    if (entry.quantity <= 0)
        return AskFor(labels.quantity);
    // A rights allotment comes at price 0, and a transfer may be valued at nothing; a trade has its price.
    if ((entry.subject == Buy || entry.subject == Sell) && entry.price <= 0)
        return AskFor(labels.price);
    if (entry.subject == Sell || entry.subject == TransferOut) {
        const std::int64_t held = SharesHeld(book, entry, replacing, prices);
        // Taking out everything is allowed: with 300 held, 300 passes and 301 is refused.
        if (entry.quantity > held)
            return Format("%s数量%d超过持有数量%lld，不能%s", SubjectName(entry.subject), entry.quantity,
                          static_cast<long long>(held), SubjectName(entry.subject));
    }
    return std::nullopt;
}

CDialog_Detail::CDialog_Detail(const BookData& book, const FeeTable& defaultFees, INVEST_DETAIL entry, EntryMode mode,
                               PriceSource& prices, std::optional<std::size_t> replacing)
    : CVQDialog(mode == EntryMode::Change ? "修改资料" : "输入数据"), m_book(book), m_defaultFees(defaultFees),
      m_prices(prices), m_entry(entry), m_mode(mode), m_replacing(replacing)
{
    subject = IsSubject(entry.subject) ? entry.subject : 0;
    date = entry.date;
    // The fields hold list positions while the entry holds ids, so both ids are searched for. An
    // id that is not found falls back to position 0. The account has to be set first, since
    // `CodesOfAccount` reads it.
    const auto accountAt = std::ranges::find(book.accounts, +entry.accountId, &INVEST_ACCOUNT::id);
    account = accountAt == book.accounts.end() ? 0 : static_cast<int>(accountAt - book.accounts.begin());
    const auto codes = CodesOfAccount();
    const auto codeAt = std::ranges::find(codes, +entry.holderCodeId, &INVEST_HOLDERCODE::id);
    holderCode = codeAt == codes.end() ? 0 : static_cast<int>(codeAt - codes.begin());
    m_market = entry.market.str();
    m_name = entry.name.str();
    if (mode == EntryMode::Change) {
        code = entry.code.str();
        priceText = PriceText(entry.price);
        quantityText = Format("%ld", entry.quantity);
        // Sundry fees and corrections show their sign, as the user decides it. For the other
        // subjects only the size is shown, so a stored -500 appears as 500.
        cashText = MoneyText(subject == SundryFee || subject == Correction ? entry.amount : std::abs(entry.amount));
        commission = entry.commission;
        stampTax = entry.stampTax;
        transferFee = entry.transferFee;
        otherFee = entry.otherFee;
        minimumCommission = entry.minimumCommission;
        remark = entry.remark.str();
    } else {
        // A new entry works with rates, whatever fee mode the passed entry had. This must precede
        // the test for the unlock button below, which therefore appears only for changed entries.
        m_entry.feeMode = FeeMode::Rates;
    }
    SetButtons("确认", "取消");
    if (m_entry.feeMode == FeeMode::Amounts)
        AddButton(
            "我想修改数据", [this] { m_unlocked = true; }, [this] { return !m_unlocked; });
}

// `holderCode` is an index into this list, so whatever reads or sets it must use the list built
// here. The pointers lead into the book and hold only while its shareholder codes are not changed.
// An account index out of range gives an empty list.
std::vector<const INVEST_HOLDERCODE*> CDialog_Detail::CodesOfAccount() const
{
    std::vector<const INVEST_HOLDERCODE*> codes;
    if (account < 0 || account >= static_cast<int>(m_book.accounts.size()))
        return codes;
    for (const INVEST_HOLDERCODE& holder : m_book.holderCodes)
        if (holder.accountId == m_book.accounts[account].id)
            codes.push_back(&holder);
    return codes;
}

void CDialog_Detail::FillHolderCodes()
{
    // The box exists only once `Describe` has built the form; the fields can be driven without it.
    if (!m_codeBox)
        return;
    std::vector<std::string> texts;
    for (const INVEST_HOLDERCODE* holder : CodesOfAccount())
        texts.push_back(holder->code.str());
    m_codeBox->SetItems(texts);
    // The new account may have fewer codes: index 4 becomes 2 in a list of three. An empty list
    // gives index 0, and the box then shows no selection.
    holderCode = std::clamp(holderCode, 0, std::max(0, static_cast<int>(texts.size()) - 1));
    m_codeBox->SetCurSel(texts.empty() ? -1 : holderCode);
}

// A chosen code that already fits the market is kept, so an account with two codes in one market
// does not lose the user's choice of the second. If no code fits, the selection stays as it is.
void CDialog_Detail::PickHolderCodeOfMarket()
{
    const auto codes = CodesOfAccount();
    if (holderCode >= 0 && holderCode < static_cast<int>(codes.size()) && codes[holderCode]->market == m_market)
        return;
    const auto inMarket =
        std::ranges::find_if(codes, [this](const auto* holder) { return holder->market == m_market; });
    if (inMarket == codes.end())
        return;
    holderCode = static_cast<int>(inMarket - codes.begin());
    if (m_codeBox)
        m_codeBox->SetCurSel(holderCode);
}

void CDialog_Detail::LookUpCode()
{
    // The market is left empty, so the code alone finds the security and the quote then decides
    // the market.
    const auto quote = m_prices.Quote({}, code);
    if (!quote) {
        m_name.clear();
        m_priceNow.clear();
        return;
    }
    m_market = quote->market;
    m_name = quote->name;
    PickHolderCodeOfMarket();
    // Without a latest price the previous close stands in: latest 0 and close 12.30 show 12.3000.
    const double price = quote->latest >= 0.00001 ? quote->latest : quote->previousClose;
    // Rounded by the format alone: half a digit more would show 20.09 as 20.0901.
    m_priceNow = price > 0.00001 ? Format("%s:%6.4f", "现价", price) : std::string();
    // These fields hold sums of money here, and the table's rates would overwrite them.
    if (m_entry.feeMode == FeeMode::Amounts)
        return;
    // The account's own fee table goes before the default one.
    const INVEST_ACCOUNTFEE* own =
        account < static_cast<int>(m_book.accounts.size()) ? m_book.FindFeeTable(m_book.accounts[account].id) : nullptr;
    const FeeTable& table = own ? own->blocks : m_defaultFees;
    // Keeps the index inside the table: a slot of -1 uses block 0.
    const int slot = std::clamp(quote->marketSlot, 0, kMarketSlots - 1);
    const FeeBlock& block = table[slot];
    const int category = FeeCategoryOf(block, quote->type);
    commission = block.commission[category];
    stampTax = block.stampTax[category];
    transferFee = block.transferFee[category];
    otherFee = block.otherFee[category];
    minimumCommission = block.minimumCommission[category];
}

// Starts from the stored entry, so what the form cannot edit, such as the serial number and the
// fee mode, is carried over.
INVEST_DETAIL CDialog_Detail::ComposeEntry() const
{
    INVEST_DETAIL entry = m_entry;
    entry.subject = subject;
    entry.date = date;
    entry.market = m_market;
    entry.code = CutText(code, 6);
    entry.name = m_name;
    // Text typed for an earlier subject stays in the hidden fields. With 500 shares typed and the
    // subject switched to a dividend, quantity and price are still booked as 0.
    const bool traded = WithSecurity() && !TypedAmount();
    entry.price = traded ? ParsePrice(priceText) : 0;
    entry.quantity = traded ? ParseQuantity(quantityText) : 0;
    entry.commission = commission;
    entry.stampTax = stampTax;
    entry.transferFee = transferFee;
    entry.otherFee = otherFee;
    entry.minimumCommission = minimumCommission;
    entry.remark = remark;
    if (account >= 0 && account < static_cast<int>(m_book.accounts.size()))
        entry.accountId = m_book.accounts[account].id;
    const auto codes = CodesOfAccount();
    entry.holderCodeId = WithSecurity() && holderCode >= 0 && holderCode < static_cast<int>(codes.size())
                             ? codes[holderCode]->id
                             : kNoHolderCode;
    // An entry whose fees were typed as amounts keeps its amount until the user unlocks it.
    if (entry.feeMode == FeeMode::Amounts && !m_unlocked)
        return entry;
    // Comes last because the amount is worked out from the entry as filled in above; the typed sum
    // is passed only for subjects booked by amount.
    entry.amount = EntryAmount(entry, TypedAmount() ? ParseNumber(cashText) : 0);
    return entry;
}

std::string CDialog_Detail::AmountText() const
{
    // Composes the whole entry again, so the text shows the same amount that "确认" would store.
    return MoneyText(ComposeEntry().amount) + "(元)";
}

// Texts and conditions that depend on the subject are given as functions rather than values, so
// they can follow the choice while the dialog is open.
void CDialog_Detail::Describe(Form& form)
{
    std::vector<std::string> subjects, accounts;
    for (const SubjectInfo& info : kSubjectTable)
        subjects.emplace_back(info.name);
    for (const INVEST_ACCOUNT& each : m_book.accounts)
        accounts.push_back(each.name.str());
    // True means that the fields may be edited, as it is passed to `EnabledIf`: rates are open
    // from the start, amounts only after the unlock button.
    const auto locked = [this] { return m_entry.feeMode == FeeMode::Rates || m_unlocked; };
    const bool amounts = m_entry.feeMode == FeeMode::Amounts;

    form.Row("科目:").Combo(subjects, &subject).Width(120);
    form.Row("流水号:").Label(std::string(BoundedText(m_entry.serial.data(), m_entry.serial.size())));
    form.Row("发生日期:").Date(&date).OnChange([this] {
        if (WithSecurity())
            LookUpCode();
    });
    // The list is refilled first, because the lookup then picks a position among the new account's
    // codes. It also brings that account's fees.
    form.Row("帐号:").Combo(accounts, &account).OnChange([this] {
        FillHolderCodes();
        LookUpCode();
    });
    auto& security = form.Section().VisibleIf([this] { return WithSecurity(); });
    security.Row("股东代码:").Combo({}, &holderCode).Keep(m_codeBox);
    security.Row("品种代码:").Window(*m_codeWindow, {90, 0});
    security.Row().Label([this] { return m_name; }).Label([this] { return m_priceNow; });
    // A dividend, and a tax on one, name their security but are the amount typed, in place of shares and price.
    auto& traded = form.Section().VisibleIf([this] { return WithSecurity() && !TypedAmount(); });
    traded.Row()
        .Label([this] { return std::string(kLabels[subject].quantity); })
        .Edit(&quantityText, 12)
        .EnabledIf(locked)
        .Keep(m_quantityEdit);
    // Bonus shares come without a price, so their price row is hidden.
    auto& priced =
        form.Section().VisibleIf([this] { return WithSecurity() && !TypedAmount() && subject != BonusShares; });
    priced.Row()
        .Label([this] { return std::string(kLabels[subject].price); })
        .Edit(&priceText, 12)
        .EnabledIf(locked)
        .Keep(m_priceEdit);
    auto& cash = form.Section().VisibleIf([this] { return TypedAmount(); });
    cash.Row().Label([this] { return std::string(kLabels[subject].quantity); }).Edit(&cashText, 16);
    auto& fees = form.Group("费用");
    const VQPROPERTY_FORMAT rate{.maximum = 1000, .decimals = 2, .step = 0.1};
    const VQPROPERTY_FORMAT yuan{.maximum = 1'000'000, .decimals = 2};
    fees.Row(amounts ? "手续费:" : "手续费率:").Number(&commission, rate).EnabledIf(locked).Label(amounts ? "元" : "‰");
    fees.Row("最低佣金:").Number(&minimumCommission, yuan).EnabledIf(locked).Label("元");
    fees.Row(amounts ? "印花税:" : "印花税率:").Number(&stampTax, rate).EnabledIf(locked).Label(amounts ? "元" : "‰");
    fees.Row(amounts ? "过户费:" : "过户费率:")
        .Number(&transferFee, yuan)
        .EnabledIf(locked)
        .Label(amounts ? "元" : "元/千股");
    fees.Row("其它费用:").Number(&otherFee, yuan).EnabledIf(locked).Label("元");
    fees.VisibleIf([this] { return WithSecurity(); });
    form.Row("发生金额:").Label([this] { return AmountText(); });
    form.Row("备注:").Edit(&remark, 30).Keep(m_remarkEdit);
}

void CDialog_Detail::CreateCodeEdit()
{
    m_codeWindow = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), *this);
    // Null when the template yields no suggesting box; a plain edit then takes its place, and
    // `m_suggesting` stays null as the mark of that.
    m_suggesting = dynamic_cast<charts::StockCodeEdit*>(m_codeWindow.get());
    if (!m_suggesting) {
        auto plain = MakeWnd<CVQEdit>();
        plain->Create({}, this);
        m_codeWindow = std::move(plain);
    }
    auto& edit = static_cast<CVQEdit&>(*m_codeWindow);
    if (m_suggesting)
        m_suggesting->SetCode({m_entry.market.view(), code});
    else
        edit.SetWindowText(code);
    // The code counts once the user moves on from the box, as a pick from its list does.
    CEdit& inner = edit.GetEdit();
    // The previous handler is captured before it is replaced and still runs first, so the box
    // keeps its own reaction to the focus.
    inner.onFocus = [this, before = inner.onFocus](bool focused) {
        if (before)
            before(focused);
        if (!focused)
            TakeCode();
    };
    m_codeWindow->ShowWindow();
}

void CDialog_Detail::TakeCode()
{
    const std::string typed = m_codeWindow->GetWindowText();
    // Leaving the box, Enter and "确认" may each call this for the same code. Stopping here keeps
    // rates that the user has typed since from being replaced by the table's.
    if (typed == code)
        return;
    code = typed;
    LookUpCode();
    // The security's name, its price and its fees change with it.
    UpdateData();
}

bool CDialog_Detail::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command != charts::CODE_EDIT_TAKEN || !m_suggesting)
        return CVQDialog::OnVQProcessor(command, argument);
    // The box keeps the Enter that chose the security; the shares come next.
    TakeCode();
    // Moves on only while the box still has the focus, so that no field is skipped.
    if (m_codeWindow->HasFocus())
        FocusNextControl();
    return true;
}

void CDialog_Detail::OnEnter()
{
    // Moving the focus makes the box take its code once more, which changes nothing because the
    // text is the same by then.
    if (m_codeWindow->HasFocus())
        TakeCode();
    FocusNextControl();
}

bool CDialog_Detail::PreTranslateMessage(MSG& message)
{
    // Up is consumed only when `StepUp` moved the focus; otherwise the base class handles the key.
    return (message.IsKeyDown(VK_UP) && StepUp()) || CVQDialog::PreTranslateMessage(message);
}

bool CDialog_Detail::StepUp()
{
    // The start of the field, which typing then replaces.
    constexpr int kSelected = 8;
    // Listed from top to bottom, so the field above is the previous element. A pointer may be
    // null, which the search allows for.
    const std::array<CEdit*, 4> column{&static_cast<CVQEdit&>(*m_codeWindow).GetEdit(), m_quantityEdit, m_priceEdit,
                                       m_remarkEdit};
    const auto from = std::ranges::find_if(column, [](const CEdit* edit) { return edit && edit->HasFocus(); });
    if (from == column.end() || from == column.begin())
        return false;
    CEdit& above = **std::prev(from);
    // With bonus shares the price is hidden, so Up from the remark goes nowhere.
    if (!above.IsWindowVisible() || !above.IsWindowEnabled())
        return false;
    above.SetFocus();
    above.SetSel(0, kSelected);
    return true;
}

// The order matters: `Describe` places the code window, so it must exist by then, and
// `FillHolderCodes` needs the combo box that `Describe` creates. The lookup comes last, as it may
// select in the filled list.
void CDialog_Detail::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(TextGroup::Dialogs);
    CreateCodeEdit();
    Describe(form);
    FillHolderCodes();
    if (!code.empty())
        LookUpCodeKeepingFees();
}

void CDialog_Detail::LookUpCodeKeepingFees()
{
    // A changed entry shows its own fees, not the table's.
    const std::array kept{commission, stampTax, transferFee, otherFee, minimumCommission};
    LookUpCode();
    // An added entry that arrives with a code does take the table's fees.
    if (m_mode == EntryMode::Change)
        std::tie(commission, stampTax, transferFee, otherFee, minimumCommission) =
            std::tuple(kept[0], kept[1], kept[2], kept[3], kept[4]);
}

bool CDialog_Detail::OnOK()
{
    // The code box may still have the focus, with a code that has not been taken yet.
    TakeCode();
    const INVEST_DETAIL entry = ComposeEntry();
    if (const auto refused = EntryRefusal(m_book, entry, m_replacing, m_prices)) {
        VQMessageBox(this, *refused, "提示", MB_ICONWARNING);
        return false;
    }
    // Stored only after the check, so `Entry()` returns the entry as it was before when the input
    // is refused or cancelled.
    m_entry = entry;
    return true;
}

}  // namespace tt::portfolio
