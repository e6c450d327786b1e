#include "info/portfolio/Fees.h"

#include "frameworkapi/quoteengine/Security.h"
#include "info/portfolio/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tt::portfolio {
namespace {

/// Default rates of one category: commission and stamp tax per mille, minimum commission in yuan.
struct DefaultFee {
    std::uint8_t type;
    float commission, stampTax, minimumCommission;
    bool transferInShanghai;  ///< 1 yuan per 1000 shares in the second market
};
constexpr std::array<DefaultFee, 13> kDefaultFees{{
    {0x10, 3.5F, 1.0F, 5.0F, true},
    {0x16, 3.5F, 1.0F, 5.0F, true},
    {0x11, 3.5F, 1.0F, 5.0F, false},
    {0x30, 2.0F, 0, 5.0F, false},
    {0x31, 2.0F, 0, 5.0F, false},
    {0x33, 2.0F, 0, 5.0F, false},
    {0x20, 3.0F, 0, 5.0F, false},
    {0x21, 3.0F, 0, 5.0F, false},
    {0x22, 3.0F, 0, 5.0F, false},
    {0x23, 3.0F, 0, 5.0F, false},
    {0x40, 0.1F, 0, 5.0F, false},
    {0x41, 0.1F, 0, 5.0F, false},
    {0xF0, 0, 0, 5.0F, false},
}};
constexpr int kDefaultFeeMarkets = 10, kShanghaiSlot = 1;

}  // namespace

double ValueOf(const INVEST_DETAIL& entry)
{
    return Fen(PriceValue(entry.price) * entry.quantity);
}

EntryFees FeesOf(const INVEST_DETAIL& entry)
{
    // Each fee is charged to the fen, as the journal shows it and the totals add it.
    EntryFees fees{.otherFee = Fen(entry.otherFee)};
    if (entry.feeMode == FeeMode::Amounts) {
        fees.commission = Fen(entry.commission);
        fees.stampTax = Fen(entry.stampTax);
        fees.transferFee = Fen(entry.transferFee);
        return fees;
    }
    const double value = PriceValue(entry.price) * entry.quantity;
    fees.commission = Fen(std::max(entry.commission / 1000.0 * value, static_cast<double>(entry.minimumCommission)));
    fees.stampTax = Fen(entry.stampTax / 1000.0 * value);
    fees.transferFee = Fen(entry.transferFee / 1000.0 * entry.quantity);
    return fees;
}

bool IsMoneyOut(int subject)
{
    return subject == IncomeTax || subject == Withdrawal || subject == LoanRepayment || subject == InterestPaid ||
           subject == CommissionPaid;
}

double EntryAmount(const INVEST_DETAIL& entry, double typedAmount)
{
    if (!IsSubject(entry.subject) || kSubjectTable[entry.subject].cash)
        return Fen(IsMoneyOut(entry.subject) ? -typedAmount : typedAmount);
    const double value = ValueOf(entry);
    EntryFees fees = FeesOf(entry);
    double total = fees.Total();
    // Amounts typed in yuan are raised to the minimum commission as a whole.
    if (entry.feeMode == FeeMode::Amounts)
        total = Fen(std::max(total, static_cast<double>(entry.minimumCommission)));
    switch (entry.subject) {
    case Buy: return Fen(-(value + total));
    case Sell: return Fen(value - total);
    case RightsIssue: return Fen(-(value + fees.otherFee));
    default:  // transfers and bonus shares cost only the other fee
        return Fen(-fees.otherFee);
    }
}

std::int32_t ParsePrice(std::string_view text)
{
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    long units = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), units);
    long price = units * kPriceScale;
    if (point != std::string_view::npos) {
        std::string_view digits = text.substr(point + 1, 4);
        digits = digits.substr(0, std::ranges::find_if_not(digits, [](char c) { return c >= '0' && c <= '9'; }) -
                                      digits.begin());
        long fraction = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
        static constexpr long kScale[] = {0, 1000, 100, 10, 1};
        price += (units < 0 || whole.starts_with('-') ? -1 : 1) * fraction * kScale[digits.size()];
    }
    return static_cast<std::int32_t>(std::clamp(price, long{INT32_MIN}, long{INT32_MAX}));
}

std::int32_t ParseQuantity(std::string_view text)
{
    std::int32_t shares = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), shares).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? INT32_MIN : INT32_MAX;
    return shares;
}

std::int32_t BookPrice(double price)
{
    // A price from outside (a pasted column, a quote) may be beyond what an entry holds: it saturates, as a typed one
    // does, rather than wrapping round to a price of the other sign.
    const double units = std::clamp(std::round(price * kPriceScale), double{INT32_MIN}, double{INT32_MAX});
    return std::isfinite(units) ? static_cast<std::int32_t>(units) : 0;
}

FeeTable DefaultFeeTable()
{
    FeeTable table{};
    for (int slot = 0; slot < kDefaultFeeMarkets; ++slot) {
        FeeBlock& block = table[slot];
        for (std::size_t category = 0; category < kDefaultFees.size(); ++category) {
            const DefaultFee& fee = kDefaultFees[category];
            block.categoryType[category] = fee.type;
            block.commission[category] = fee.commission;
            block.stampTax[category] = fee.stampTax;
            block.minimumCommission[category] = fee.minimumCommission;
            block.transferFee[category] = fee.transferInShanghai && slot == kShanghaiSlot ? 1.0F : 0.0F;
        }
    }
    return table;
}

int FeeCategoryOf(const FeeBlock& block, std::uint32_t securityType)
{
    for (std::size_t category = 0; category < kFeeCategoryTable.size(); ++category)
        if (block.categoryType[category] == securityType)
            return static_cast<int>(category);
    return 0;
}

}  // namespace tt::portfolio
