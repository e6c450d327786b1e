#pragma once

// From the journal to the figures: holdings, costs, profits, fund changes and assets over a period.

#include "info/portfolio/Book.h"

#include <map>
#include <span>

namespace tt::portfolio {

/// What the quote service tells the book of a security.
struct SecurityQuote {
    std::string name;
    std::string market;
    int decimals = 2;
    double latest = 0;
    double previousClose = 0;
    std::uint32_t type = 0;  ///< the security type that picks a fee category
    int marketSlot = 0;
};
struct DayPrice {
    std::int32_t date = 0;
    double open = 0;
    double close = 0;
};

/// Prices from the quote data service; a fake one in tests.
class PriceSource {
public:
    virtual ~PriceSource() = default;
    virtual std::optional<SecurityQuote> Quote(std::string_view market, std::string_view code) = 0;
    /// Daily bars, oldest first.
    virtual std::vector<DayPrice> DayBars(std::string_view market, std::string_view code) = 0;
    /// The market's current trading date, yyyymmdd: on a holiday of its own, the last day on which it traded; 0
    /// while it has none.
    virtual std::int32_t TradingDate(std::string_view market) = 0;
};

/// Whose entries count: all open accounts, one account, or one shareholder code of it.
struct Selection {
    int accountId = -1;
    int holderCodeId = -1;
};
/// The reporting period, both ends included, yyyymmdd.
struct Period {
    std::int32_t start = 0;
    std::int32_t end = 99991231;
};

/// A figure before the period start and up to its end.
struct Span {
    double before = 0;
    double toEnd = 0;
    void Add(double value, bool isBefore)
    {
        if (isBefore)
            before += value;
        toEnd += value;
    }
};
struct IntSpan {
    std::int64_t before = 0;
    std::int64_t toEnd = 0;
    void Add(std::int64_t value, bool isBefore)
    {
        if (isBefore)
            before += value;
        toEnd += value;
    }
};

/// Fees of one side of the trade within the period.
struct SideFees {
    double commission = 0, stampTax = 0, transferFee = 0, otherFee = 0;
    SideFees& operator+=(const SideFees& other);
};

/// The figures of one security (`INVEST_HOLDWORK`); the summary row has the same shape.
struct HoldingRow {
    std::string market, code, name;
    int decimals = 2;
    std::int32_t startPrice = 0, endPrice = 0;  ///< ten-thousandths of a yuan
    double cost = 0;
    double startCostPrice = 0, costPrice = 0;
    double startQuantity = 0, quantity = 0;
    double startMarketValue = 0, marketValue = 0;
    double startRealized = 0, realized = 0;
    double startTotalProfit = 0, totalProfit = 0;
    Span bought, sold;                                     ///< quantities
    Span boughtValue, soldValue;                           ///< price x quantity
    SideFees buyFees, sellFees;                            ///< within the period
    IntSpan transferredIn, transferredOut, rights, bonus;  ///< shares
    Span transferredInValue, transferredOutValue, rightsPayment;
    double dividends = 0, incomeTax = 0;  ///< within the period
    double inflowShares = 0;              ///< the shares over which the cost is averaged
    bool reportMark = false;
};

/// The numbered fund-change figures.
enum FundPair {
    BoughtValue,
    SoldValue,
    TradedValue,
    CommissionFee,
    StampTaxFee,
    TransferFeeTotal,
    OtherFees,
    AllFees,
    RightsPayments,
    Dividends,
    IncomeTaxes,
    SecuritiesCash,
    Cash,
    Deposits,
    Withdrawals,
    InterestIncome,
    Loans,
    LoanRepayments,
    CapitalFlows,
    InterestPaidOut,
    CommissionEntries,
    Rebates,
    SundryFees,
    Corrections,
    OtherCash,
    ValueTransferredIn,
    ValueTransferredOut,
    NetTransfers,
    NetCapital,
    kFundPairs
};
/// The asset figures Z0 to Z8.
enum AssetPair {
    CashAssets,
    MarketValueAssets,
    TotalAssets,
    NetCapitalPaidIn,
    FloatingProfit,
    RealizedProfit,
    OverallProfit,
    TotalProfit,
    OtherIncome,
    kAssetPairs
};

/// One line of the journal list: the entry and what stood after it.
struct DetailRow {
    std::size_t entry = 0;  ///< index into the journal, so that a line names exactly one entry
    std::string holderCode;
    double balance = 0;       ///< 本次余额
    std::int32_t shares = 0;  ///< 本次余股
    float costPrice = 0;      ///< 成本价
};

/// How a holding's price compares with its cost.
enum class PriceColour : std::uint8_t { Above = 0, Below = 1, Level = 2 };

/// One line of the holdings list (`INVEST_HOLDLINE`).
struct HoldLine {
    std::string market, code, name;
    int decimals = 2;
    PriceColour colour = PriceColour::Level;
    double quantity = 0;
    double costPrice = 0;
    std::int32_t endPrice = 0;
    double costValue = 0, marketValue = 0, floatingProfit = 0, profitRate = 0, share = 0;
};

/// What stood after one entry, for the market value chart (`INVEST_ENTRYRESULT`).
struct EntryResult {
    std::size_t entry = 0;
    double value = 0;  ///< the amount for cash subjects, the quantity for the others
    double balance = 0;
    std::int32_t shares = 0;  ///< held of the entry's security
};

/// All that a computation gives.
struct BookFigures {
    std::vector<HoldingRow> rows;
    HoldingRow summary;
    std::array<Span, kFundPairs> funds{};
    std::array<Span, kAssetPairs> assets{};
    std::vector<DetailRow> details;
    std::vector<HoldLine> lines;
    std::vector<EntryResult> results;
};

enum class Computation { Full, EntryResults };

/// Replays the journal over the period for the selection. The full computation also prices the holdings at the period's
/// ends and builds the list lines. Entries of transfers, rights and bonus shares have their rates cleared, as the book
/// stores them.
BookFigures RecalculateBook(BookData& book, const Selection& selection, const Period& period, std::int32_t today,
                            PriceSource& prices, Computation mode = Computation::Full);

/// What the shares of a holding cost at the period's end and at its start, to the fen: quantity times cost price. The
/// summary row keeps these sums in its cost price fields.
double HeldCost(const HoldingRow& row);
double StartHeldCost(const HoldingRow& row);

/// The holding lines of the rows whose quantity is not 0.
std::vector<HoldLine> BuildHoldingLines(const BookFigures& figures);

/// The texts of the holdings list's totals band; empty where the band shows nothing.
struct HoldingTotals {
    std::string quantity, costPrice, costValue, marketValue, floatingProfit, profitRate;
    /// The period's realized profit, the overall profit and its rate on the capital paid in.
    std::string profits;
};
HoldingTotals TotalsOf(const BookFigures& figures);

/// A price in ten-thousandths of a yuan as text, cut to fewer than its four decimals when asked: 123400 is "12.3400",
/// or "12.34" with two.
std::string PriceText(std::int32_t price, int decimals = 4);

/// The holdings as text with a title line and a line of captions, tab-separated, for the clipboard.
std::string HoldingsClipboardText(std::string_view periodText, std::span<const HoldLine> lines);

}  // namespace tt::portfolio
