/*
 * Serves the requests of a credit account: orders, direct repayments in cash, returns of
 * securities, and questions about limits, funds and debts. PaperBroker::Submit looks a request up
 * by function among the account's services, checks its records against the size given in the table
 * below, and then runs the handler while it holds the broker's lock. The handlers keep no state of
 * their own: what they need comes from the Desk, and their answer goes back through it. Those that
 * change the ledger turn request records into tickets, while the others work out figures and
 * answer with rows, their money converted to yuan.
 */
#include "frameworkapi/tradechannel/CreditRecords.h"
#include "practice/broker/desk/Desk.h"

#include <cmath>

namespace tt::practice {
namespace {

void Trade(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1050, tagAns_Fun1050>([](const auto& record) -> std::optional<Ticket> {
        // Direction and credit kind count only as a pair: where they name no business together,
        // the record yields no ticket.
        const auto business = CreditBusiness(record.cDirection, record.cCreditKind);
        if (!business)
            return std::nullopt;
        return Ticket{.business = *business,
                      .instrument = {.id = {record.cMarket, record.szCode.str()}},
                      .quantity = record.llQty,
                      .price = record.nPrice,
                      .group = record.szOrderGroup.str()};
    });
}

void Repay(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1058, tagAns_Fun1058>([](const auto& record) -> std::optional<Ticket> {
        constexpr double kBeyondAnyDebt = 1e12;
        // Written as a negated "less than" so that NaN, for which every comparison is false, is
        // refused along with infinities and huge amounts. The bound also has to come before
        // llround, whose result is unspecified for a value that does not fit.
        if (record.cCurrency != CURRENCY_RMB || !(std::abs(record.dAmount) < kBeyondAnyDebt))
            return std::nullopt;
        // The ticket carries the cash to repay in its price, with no instrument or quantity.
        // Rounding to whole fen absorbs binary fractions: 0.29 yuan times 100 is
        // 28.999999999999996, which becomes 29 fen where truncation would give 28.
        return Ticket{.business = Business::Repay, .price = std::llround(record.dAmount * (kYuan / kFen)) * kFen};
    });
}

void Return(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1059, tagAns_Fun1059>([](const auto& record) {
        // Unlike the other two, this takes no record out beforehand: each becomes a ticket. No
        // price is set, as the debt is settled in securities and not in cash.
        return Ticket{.business = Business::Return,
                      .instrument = {.id = {record.cMarket, record.szCode.str()}},
                      .quantity = record.llQty};
    });
}

void MaxQuantity(Desk& desk)
{
    // The buy side is tried first, and the sell side counts only when the kind has no business
    // there. A kind that neither side knows is measured as a return.
    const auto question = desk.Question<tagReq_Fun1051>();
    // The kind settles the side: some callers ask about a lending sale under the buy side.
    const Business business = CreditBusiness(SIDE_BUY, question.cCreditKind)
                                  .value_or(CreditBusiness(SIDE_SELL, question.cCreditKind).value_or(Business::Return));
    const Quantity most =
        desk.ledger.MaxQuantity(desk.account, {.business = business,
                                               .instrument = {.id = {question.cMarket, question.szCode.str()}},
                                               .price = question.nPrice});
    desk.Answer<tagAns_Fun1051>({{.llMaxQty = most}});
}

void Quotas(Desk& desk)
{
    const Funds funds = desk.CurrentFunds();
    // Financing and lending report the same quota, so the two figures are one amount shown twice
    // and not shares to be added up.
    desk.Answer<tagAns_Fun1055>({{.dFinancingQuota = ToYuan(funds.quota),
                                  .dLendingQuota = ToYuan(funds.quota),
                                  .dFinancingInterest = ToYuan(funds.financingInterest),
                                  .dLendingInterest = ToYuan(funds.lendingInterest)}});
}

void AssetsAndDebts(Desk& desk)
{
    const Funds funds = desk.CurrentFunds();
    const Money debt = funds.TotalDebt();
    // The maintenance ratio is a plain fraction: assets of 300,000 yuan against a debt of 200,000
    // give 1.5. Without debt there is nothing to divide by, and -1 stands for "no ratio".
    desk.Answer<tagAns_Fun1056>({{.dFinancingAmount = ToYuan(funds.financing),
                                  .dLendingValue = ToYuan(funds.lendingValue),
                                  .dAvailable = ToYuan(funds.available),
                                  .dMarketValue = ToYuan(funds.marketValue),
                                  .dTotalAssets = ToYuan(funds.assets),
                                  .dAvailMargin = ToYuan(funds.availableMargin),
                                  .dCreditLine = ToYuan(kCreditLine),
                                  .dMaintainRatio = debt > 0 ? ToYuan(funds.assets) / ToYuan(debt) : -1,
                                  .dWithdrawable = ToYuan(funds.withdrawable),
                                  .dTotalDebt = ToYuan(debt),
                                  // Overdue interest, penalties and fees, which this broker does not charge: the
                                  // interest is shown by itself.
                                  .dOtherDebt = 0,
                                  .dLendingSaleAmount = ToYuan(funds.lendingProceeds)}});
}

void Repayable(Desk& desk)
{
    const Funds funds = desk.CurrentFunds();
    // What can be repaid is capped by the cash at hand: with 5,000 yuan due and 3,000 available it
    // is 3,000, with 8,000 available it is 5,000.
    desk.Answer<tagAns_Fun1057>(
        {{.dAmountDue = ToYuan(funds.CashDue()), .dRepayable = ToYuan(std::min(funds.CashDue(), funds.available))}});
}

void EligibleSecurities(Desk& desk)
{
    // The list does not depend on the account or the request: each stock and fund in the books
    // gets the same flags, collateral rate and lending limit.
    std::vector<tagAns_Fun1060> rows;
    for (const auto kind : {InstrumentKind::Stock, InstrumentKind::Fund}) {
        for (const Instrument& security : desk.ledger.Books().List(kind)) {
            rows.push_back({.cMarket = security.id.market,
                            .cEligibleFlags = ELIGIBLE_FINANCING | ELIGIBLE_LENDING | ELIGIBLE_COLLATERAL,
                            .szCode = security.id.code,
                            .szName = security.name,
                            .dCollateralRate = ToFraction(kCollateralRate),
                            .szMaxLendable = std::to_string(kLargestShareOrder)});
        }
    }
    desk.Answer(rows);
}

bool IsAskedFor(const Debt& debt, std::string_view code)
{
    // An empty code asks for all debts. Only the code is compared, not the market.
    return code.empty() || debt.order.instrument.id.code == code;
}

void SecuritiesOwed(Desk& desk)
{
    const auto question = desk.Question<tagReq_Fun1066>();
    std::vector<tagAns_Fun1066> rows;
    for (const Debt& debt : desk.account.debts) {
        // Debts with no securities left to return are left out here, whereas Contracts lists them
        // as long as the account holds them.
        if (debt.OwedQuantity() > 0 && IsAskedFor(debt, question.szCode))
            rows.push_back({.szCode = debt.order.instrument.id.code, .llOwedQty = debt.OwedQuantity()});
    }
    desk.Answer(rows);
}

/// Books from before the fills were kept apart know only the debt, fees included.
Money DealtOf(const Debt& debt)
{
    return debt.dealt > 0 ? debt.dealt : debt.amount;
}

tagAns_Fun1067 ContractRow(const Debt& debt)
{
    const Instrument& security = debt.order.instrument;
    // The debt's quantity goes into the financing or the lending column, with 0 in the other. The
    // deal price is averaged over DealtOf, so fees do not raise it where the fills are known. The
    // owed amount adds the securities still owed, at their last price, to the cash owed: 200
    // shares at 12 yuan and no cash make 2,400.
    return {.szCode = security.id.code,
            .szName = security.name,
            .szContractNo = std::to_string(debt.order.number),
            .cContractKind = RuleOf(debt.order.business).creditKind,
            .nDate = debt.order.placed.date,
            .nExpiryDate = AddDays(debt.order.placed.date, kCreditTermDays),
            .llFinancingQty = debt.IsFinancing() ? debt.quantity : 0,
            .nDealPrice = Narrow(AveragePrice(security, debt.quantity, DealtOf(debt))),
            .llLendingQty = debt.IsFinancing() ? 0 : debt.quantity,
            .llReturnedQty = debt.returned,
            .llOwedQty = debt.OwedQuantity(),
            .dRepaidAmount = ToYuan(debt.repaid),
            .dOwedAmount = ToYuan(debt.OwedAmount() + ValueOf(security, debt.OwedQuantity(), debt.last)),
            .dInterest = ToYuan(debt.interest),
            .dInterestPaid = ToYuan(debt.interestPaid)};
}

/// Both kinds, whatever the filter says: the financing and the lending list share one answer.
void Contracts(Desk& desk)
{
    const auto question = desk.Question<tagReq_Fun1067>();
    // Has to come before the rows are built, since ContractRow values what is owed at the debt's
    // last price. SecuritiesOwed gives quantities alone and does without it.
    desk.ledger.Revalue(desk.account);
    std::vector<tagAns_Fun1067> rows;
    for (const Debt& debt : desk.account.debts) {
        if (IsAskedFor(debt, question.szCode))
            rows.push_back(ContractRow(debt));
    }
    desk.Answer(rows);
}

// Each size must be that of the record its handler reads, because Submit accepts only whole
// multiples of it. The closing true marks a service that changes the ledger: Submit refuses it
// when the request has no records, while a question may come empty.
constexpr Service kServices[] = {
    {FUN_CREDIT_ORDER, sizeof(tagReq_Fun1050), Trade, true},
    {FUN_CREDIT_DIRECT_REPAY, sizeof(tagReq_Fun1058), Repay, true},
    {FUN_CREDIT_DIRECT_RETURN, sizeof(tagReq_Fun1059), Return, true},
    {FUN_CREDIT_MAX_QTY, sizeof(tagReq_Fun1051), MaxQuantity},
    {FUN_CREDIT_FUNDS, sizeof(tagReq_Fun1055), Quotas},
    {FUN_CREDIT_ASSET_DEBT, sizeof(tagReq_Fun1056), AssetsAndDebts},
    {FUN_CREDIT_REPAY_AMOUNT, sizeof(tagReq_Fun1057), Repayable},
    {FUN_CREDIT_ELIGIBLE_SECURITIES, sizeof(tagReq_Fun1060), EligibleSecurities},
    {FUN_CREDIT_DEBT_BY_SECURITY, sizeof(tagReq_Fun1066), SecuritiesOwed},
    {FUN_CREDIT_CONTRACTS, sizeof(tagReq_Fun1067), Contracts},
};

}  // namespace

// The span points into a table with static storage, so it stays valid for as long as the program
// runs.
std::span<const Service> CreditServices()
{
    return kServices;
}

}  // namespace tt::practice
