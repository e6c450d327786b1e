#pragma once

// The orders of both sides of a position as the open and the close dialogs show them: each leg's quantity and its
// price by the side's price mode and offset, held at 0 at a daily limit unless the user allows it.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/tradechannel/CreditRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/strategy/desk/Module.h"
#include "trading/strategy/engine/api/StrategyRecords.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::strategy::desk {

/// The rows of a dialog that are worked out again on a timer and whenever a tick changes; the trade channel's answers
/// to the list pass on too.
class TickingList : public CVQSelectList {
public:
    explicit TickingList(int milliseconds) : m_period(milliseconds) {}

    std::function<void()> onTick = [] {};
    std::function<void(LPARAM key)> onAnswer = [](LPARAM) {};

private:
    static constexpr UINT kTickTimer = 1000;

    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnCheckChanged(int) override { onTick(); }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_period;
};

/// One leg's order, worked out from a copy of the leg.
struct StrategyLegOrder {
    int line = 0;  ///< "序": its place in its side's list, from 1
    std::string code, name, market;
    double weight = 0;  ///< share of the amount, when the quantity follows an amount
    int quantity = 0;   ///< before the limits
    int orderQty = 0;
    int orderPrice = 0;  ///< × 10000
    int limitState = -1;
    double last = 0;
    double lastClose = 0;  ///< what the last price is coloured against
    bool ticked = true;    ///< a re-buy sends only the ticked legs
    /// What the broker would lend of it, once asked: kLendableUnknown before, kLendableFailed without an answer.
    std::int64_t lendable = kLendableUnknown;

    static constexpr std::int64_t kLendableUnknown = -2, kLendableFailed = -1;
    /// Lent and sold, it asks for more than the broker said it would lend (or would not say).
    bool IsShort() const { return lendable != kLendableUnknown && orderQty > lendable; }
};

/// The index of "不浮动" in the list of price offsets.
inline constexpr std::int32_t kNoOffset = 7;

/// How one side is ordered.
struct SideOrders {
    std::string kindText;  ///< "直接买入", "融券卖出", "直接卖出", "买券还券"
    std::vector<std::string> kindChoices;
    std::int32_t kind = 0;
    std::int32_t mode = 0;            ///< index in the price-mode list
    std::int32_t offset = kNoOffset;  ///< index in the offset list
    std::vector<StrategyLegOrder> legs;

    /// Prices, limits and last prices from the live book; quantities at a limit or halted are held at 0.
    void Price(const trading::DeskQuotes& quotes, bool allowUpper, bool allowLower);
    double Total() const;
    /// "买入委托金额：…万" or "卖出委托金额：…万", by the side's kind.
    std::string TotalText() const;
    int PriceModeCode() const;
    int OffsetSteps() const;
    /// A side that is lent and sold shows what the broker would lend of each leg.
    bool SellsLent() const { return kindText == "融券卖出"; }
    /// Its legs that ask for more than can be lent, as "code code ".
    std::string ShortLegs() const;
    /// Its legs that are ordered; a re-buy leaves out the unticked ones.
    int TickedCount() const;
};

/// The long side needs more than the account has for its kind: cash to buy, margin to buy on credit, as the first row
/// of the account's answer on its funds or on its credit assets gives them. No answer yet, no warning.
std::string FundsWarning(const SideOrders& longSide, std::span<const tagAns_Fun1023_0> funds,
                         std::span<const tagAns_Fun1056> assets);
/// The short side's legs that cannot all be lent, or the query's failure.
std::string LendingWarning(const SideOrders& shortSide, bool queryFailed);

struct LegOrderChoice;
/// What the account cannot carry of an opening whole, by the trading core's shortfall: the cash of a long side bought
/// outright, the margin of a long side bought on credit and of a short side lent and sold, against the first rows of
/// the account's answers. An opening is a hedge: any of them stops it before anything goes. None while the answers
/// are not in.
std::vector<std::string> OpeningShortfalls(const LegOrderChoice& choice, std::span<const tagAns_Fun1023_0> funds,
                                           std::span<const tagAns_Fun1056> assets);

/// What the user chose: both sides, and whether legs at their upper or lower limit may be ordered.
struct LegOrderChoice {
    SideOrders longSide, shortSide;
    std::int32_t allowUpper = 0, allowLower = 0;
    int Count(int limitState) const;
};

/// The choices that the open dialog saves, in the order of the settings file: for the long side and then the short
/// side its kind, price mode and offset, each an index in its list.
using SavedChoice = std::array<std::int32_t, 6>;
/// Starts both sides on the saved choices; an index outside its list (a damaged or older file) keeps the side's own.
void TakeSavedChoice(LegOrderChoice& choice, const SavedChoice& saved);
SavedChoice SavedChoiceOf(const LegOrderChoice& choice);

/// A position's figures, which a re-buy shows above its legs.
struct HeldFigures {
    double profit = 0, longValue = 0, shortValue = 0;  ///< yuan
};

/// Shows the orders and asks the user; `confirm` hands them to the engine and returns an empty text, or why the
/// engine refused, which the dialog shows while it stays open. True when the orders were handed over.
struct LegOrderDialog {
    std::string caption;
    /// The fund account that the caption names and every order goes from, whichever is current when they go; empty,
    /// the current one.
    std::string account;
    std::string title, confirmText;
    /// The button that the hint names: "确认", "确认平仓", "确认补单".
    std::string hintAction = "确认";
    /// When set, the amount in 10,000 yuan that the quantities follow.
    std::optional<double> amount;
    /// Whether each leg has a tick; all start ticked, and the user's unticking stays.
    bool ticks = false;
    /// An opening also warns of short funds, and asks what can be lent of the first legs of a side lent and sold.
    bool opening = false;
    /// What an opening is called where its warnings ask whether to go on: "开仓", "开仓补单".
    std::string openingName = "开仓";
    /// When set, the quantities follow what it makes of them at every pricing: a re-buy's follow the fills.
    std::function<void(LegOrderChoice&)> requantify;
    /// When set, the figures of the position, or none once it is gone.
    std::function<std::optional<HeldFigures>()> held;
    /// When set, asked first at the confirmation; false keeps the dialog open and sends nothing.
    std::function<bool(CWnd& dialog)> mayConfirm;
    std::function<std::string(const LegOrderChoice&, double amount)> confirm;
    /// Runs it over the desk's account and its queries; true when the orders were handed over.
    bool Run(const DeskServices& desk, LegOrderChoice& choice);

private:
    /// Whether the user goes on although the orders are warned of.
    bool GoOnDespite(CWnd& owner, std::span<const std::string> warnings) const;
    /// Whether the cash and margin that the opening needs have come; else they are asked for, the user is told, and
    /// nothing goes: funds not known yet are never weighed as none.
    bool FundsKnown(CWnd& owner, const LegOrderChoice& choice, const StrategyAccounts& accounts) const;
    /// Whether the account can carry the opening whole; else what it lacks is told and nothing goes.
    bool CarriedWhole(CWnd& owner, const LegOrderChoice& choice, const StrategyAccounts& accounts) const;
    /// Names the legs that the exchange or the account would refuse, before the questions; true when none is or the
    /// user sends the others without them, whose codes go to `leftOut`.
    bool RefusedLegsAgreed(CWnd& owner, const LegOrderChoice& choice, const trading::ACCTINFO* account,
                           std::vector<std::string>& leftOut) const;
    /// The legs left out go with nothing ordered, as the halted ones do.
    static void OrderNothingOf(LegOrderChoice& choice, std::span<const std::string> leftOut);
};

/// Whole lots of 100 of `amount` (in 10,000 yuan) × `weight` at `price`; 0 without a usable price or amount.
int SampleQuantity(double amount, double weight, double price);
/// The last price, or the previous close before the first trade; 0 for an unknown security.
double ReferencePrice(const trading::DeskQuotes& quotes, std::string_view code, std::string_view market);
/// The change of `last` against `lastClose`, in percent; 0 unless both are prices.
double ChangePercent(double last, double lastClose);
/// "+1.25%", "-0.80%" or "0.00%".
std::string ChangeText(double percent);
/// Red above the previous close, green below it, black at it.
COLORREF PriceColor(double price, double lastClose);

}  // namespace tt::strategy::desk
