// The manager's pass over 32 running combination orders of 300 legs on one account with 16,000 deal rows, against a
// plain loop that copies the rows once, indexes them once and matches every order's legs through the index; both
// have seen the deals in a first pass.

#include "harness/Bench.h"
#include "trading/baskets/basketorders/CombOrderMgr.h"

#include <unordered_map>
#include <unordered_set>

namespace tt::trading::basketorders {
namespace {

constexpr int kOrders = 32;
constexpr int kLegs = 300;
constexpr int kDeals = 16000;
constexpr int kToday = 20260302;

// Makes seven characters for every order, "00A1000" to "00A1031". The reports append "0000" to it,
// and PlainPass cuts the first seven off again to find the order, so the length must not change.
std::string GroupOf(int order)
{
    return "00A" + std::to_string(1000 + order);
}

std::string CodeOf(int leg)
{
    return std::to_string(600000 + leg);
}

std::string ContractOf(int order, int leg)
{
    // Unique only while an order has at most 1000 legs: order 31, leg 299 gives 31299, but a leg
    // 1000 of order 0 would share its number with leg 0 of order 1.
    return std::to_string(order * 1000 + leg);
}

/// Every leg reported, working and partly filled, and the deals spread over the legs.
AccountAnswers MakeAccount()
{
    // Each of the 9,600 legs gets one row in the reports, the orders and the cancellable orders.
    // Contract number and date tie the three together, and the deals to them.
    AccountAnswers answers;
    for (int order = 0; order < kOrders; ++order)
        for (int leg = 0; leg < kLegs; ++leg) {
            struExchangeOrderInfo report;
            report.nDate = kToday;
            report.nTime = 100000;
            report.szResult = "000";
            report.szCode = CodeOf(leg);
            report.nOrderQty = 10000;
            report.szOrderGroup = GroupOf(order) + "0000";
            report.szContractNo = ContractOf(order, leg);
            answers.reports.push_back(report);
            tagAns_Fun1024 placed;
            placed.szCode = report.szCode;
            placed.szContractNo = report.szContractNo;
            placed.nOrderDate = kToday;
            placed.nOrderQty = 10000;
            placed.cOrderCategory = CATEGORY_NORMAL;
            answers.orders.push_back(placed);
            tagAns_Fun1025 working;
            // Copies the order's fields through the shared base, so that the working row carries
            // the same contract, date and quantity.
            static_cast<StockOrderRow&>(working) = placed;
            answers.cancellable.push_back(working);
        }
    for (int n = 0; n < kDeals; ++n) {
        // Deals go round the orders first, then on to the next leg: deal 33 falls to order 1, leg
        // 1. As n / 32 runs to 499, legs 0 to 199 of each order get two deals and legs 200 to 299
        // one, so none is filled beyond 200 of its 10,000.
        const int order = n % kOrders, leg = n / kOrders % kLegs;
        tagAns_Fun1027 deal;
        deal.szCode = CodeOf(leg);
        deal.szContractNo = ContractOf(order, leg);
        // The running number is unique over the account, which PlainPass needs, since it tells
        // known deals by this number alone.
        deal.szDealNo = std::to_string(n);
        deal.nOrderDate = kToday;
        deal.cOrderCategory = CATEGORY_NORMAL;
        deal.cBsType = 'B';
        deal.nDealQty = 100;
        deal.dDealAmount = 1000;
        answers.deals.push_back(deal);
    }
    return answers;
}

// Builds the manager's side of an order. Codes and group repeat those of MakeAccount, so that the
// reports find their legs, and the id is the one that the order's record is given.
std::shared_ptr<CCombOrderData> MakeOrder(int order)
{
    std::vector<CombLeg> legs;
    for (int leg = 0; leg < kLegs; ++leg) {
        CombLeg made;
        made.row.code = CodeOf(leg);
        made.row.orderGroup = GroupOf(order) + "0000";
        made.row.side = 'B';
        made.row.target = 10000;
        made.row.orderQty = 10000;
        made.row.outstandingQty = 10000;
        made.row.state = COMB_STATE_OPENING;
        legs.push_back(std::move(made));
    }
    auto combination = std::make_shared<CCombOrderData>();
    combination->SetOrder(order + 1, 0, std::move(legs));
    return combination;
}

/// What a leg has filled.
struct LegFills {
    std::int64_t quantity = 0;
    double amount = 0;
};

/// The floor: the same tables copied once, one index of each, and every leg's reports, fills and working orders.
/// Primed as ours is, it keeps each leg's fills from pass to pass and adds only the deals that it has not seen.
struct PlainPass {
    // Only referred to, so the account must outlive the pass.
    const AccountAnswers& source;
    // Kept from call to call, and mutable because the call operator is const. Calls must therefore
    // not overlap.
    mutable std::unordered_set<std::string> knownDeals = {};
    // By contract number and date, the same key as the indexes below.
    mutable std::unordered_map<std::string, LegFills> fills = {};

    struct LegSums {
        LegFills filled;
        int working = 0;
        int reports = 0;
    };

    // Takes the leg codes of each order, kOrders lists in all, and returns one sum over every leg,
    // so that the work has a result to hand on.
    double operator()(const std::vector<std::vector<std::string>>& legCodes) const
    {
        // Plain auto makes real copies of the four tables, the same that the manager's source
        // copies for each request.
        const auto reports = source.reports;
        const auto deals = source.deals;
        const auto working = source.cancellable;
        const auto orders = source.orders;
        const auto key = [](std::string_view contract, int date) {
            return std::string(contract) + '|' + std::to_string(date);
        };
        // The indexes hold row positions, not rows, which stay right because the copied tables are
        // const.
        std::unordered_map<std::string, std::vector<int>> byGroup, dealsOf, workingOf, ordersOf;
        for (int i = 0; i < static_cast<int>(reports.size()); ++i)
            byGroup[std::string(reports[i].szOrderGroup.view().substr(0, 7))].push_back(i);
        for (int i = 0; i < static_cast<int>(deals.size()); ++i)
            dealsOf[key(deals[i].szContractNo, deals[i].nOrderDate)].push_back(i);
        for (int i = 0; i < static_cast<int>(working.size()); ++i)
            workingOf[key(working[i].szContractNo, working[i].nOrderDate)].push_back(i);
        for (int i = 0; i < static_cast<int>(orders.size()); ++i)
            ordersOf[key(orders[i].szContractNo, orders[i].nOrderDate)].push_back(i);
        double total = 0;
        for (int order = 0; order < kOrders; ++order) {
            // The keys are views into legCodes and the copied reports, both of which outlive this
            // map.
            std::unordered_map<std::string_view, LegSums> legs;
            // Gives every leg an entry, even one without a report, which then adds zero to the
            // total.
            for (const std::string& code : legCodes[static_cast<std::size_t>(order)])
                legs[code];
            for (const int r : byGroup[GroupOf(order)]) {
                const auto& report = reports[static_cast<std::size_t>(r)];
                LegSums& leg = legs[report.szCode.view()];
                ++leg.reports;
                const std::string contract = key(report.szContractNo, report.nDate);
                // The reference stays good in the loop below, as nothing else is put into fills
                // there.
                LegFills& filled = fills[contract];
                for (const int d : dealsOf[contract]) {
                    const auto& deal = deals[static_cast<std::size_t>(d)];
                    // The insertion fails for a deal that an earlier pass has counted. Order 0,
                    // leg 0 takes deals 0 and 9600 in the first pass, 200 shares for 2,000, and
                    // later passes leave that as it is.
                    if (!knownDeals.insert(deal.szDealNo.str()).second)
                        continue;
                    filled.quantity += deal.nDealQty;
                    filled.amount += deal.dDealAmount;
                }
                // The leg's sums start from zero in each pass, so the kept fills are added whole,
                // not just what is new.
                leg.filled.quantity += filled.quantity;
                leg.filled.amount += filled.amount;
                for (const int w : workingOf[contract])
                    leg.working +=
                        working[static_cast<std::size_t>(w)].nOrderQty - working[static_cast<std::size_t>(w)].nDealQty;
                // What was cancelled no longer works, so it comes off the open quantity.
                for (const int o : ordersOf[contract])
                    leg.working -= orders[static_cast<std::size_t>(o)].nCancelQty;
            }
            // Average fill price plus open quantity. The divisor is at least 1, so a leg without
            // fills gives 0 instead of dividing by zero; 2,000 over 200 shares gives 10.
            for (const auto& [code, leg] : legs)
                total += leg.filled.amount / static_cast<double>(std::max<std::int64_t>(leg.filled.quantity, 1)) +
                         leg.working;
        }
        return total;
    }
};

const bench::Benchmark pass("basket-pass", [] {
    const AccountAnswers account = MakeAccount();
    // Answers from memory, with a fresh copy for each request and no positions, whatever is asked.
    // The account is captured by reference, so it is declared before the manager that uses this.
    OrderSources sources{[&](const ACCTINFO&, bool withPositions) -> std::optional<AccountAnswers> {
                             AccountAnswers copy;
                             copy.reports = account.reports;
                             copy.deals = account.deals;
                             copy.cancellable = account.cancellable;
                             copy.orders = account.orders;
                             (void)withPositions;
                             // After the four tables are in, so that the index covers them; its
                             // cost counts as part of the manager's pass.
                             copy.BuildIndex();
                             return copy;
                         },
                         [](std::string_view, std::string_view) {
                             return LegQuote{10, 10};
                         }};
    CCombOrderDataMgr manager(DataRoot() / "bench-basket-pass", sources);
    // Id, group and account number must agree with MakeOrder and MakeAccount, or the reports would
    // belong to no order.
    for (int order = 0; order < kOrders; ++order) {
        COMBORDERINFO record;
        record.head.orderId = order + 1;
        record.head.orderGroup = GroupOf(order);
        record.head.account.nAcctType = ACCT_TYPE_STOCK;
        record.head.account.szAcctNo = "10001";
        manager.AddOrder(record, MakeOrder(order), kLegs, false);
    }
    manager.SetRefreshSwitch(false);  // the pass alone, without writing files
    // Prepared once, so that the floor is not charged for making the codes.
    std::vector<std::vector<std::string>> legCodes(kOrders);
    for (auto& codes : legCodes)
        for (int leg = 0; leg < kLegs; ++leg)
            codes.push_back(CodeOf(leg));
    // The first pass takes the deals in; the measured ones find them known, ours and the floor alike.
    manager.RefreshAll();
    // The same object is primed and then measured, since the known deals and fills live in it.
    const PlainPass plain{account};
    plain(legCodes);
    return bench::Compare([&] { manager.RefreshAll(); }, [&] { bench::Keep(plain(legCodes)); });
});

}  // namespace
}  // namespace tt::trading::basketorders
