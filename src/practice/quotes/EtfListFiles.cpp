// The creation and redemption lists of the practice ETFs, in the text form that exchanges publish each morning.

#include "base/Calendar.h"
#include "base/Codec.h"
#include "base/Format.h"
#include "practice/market/Baskets.h"
#include "practice/quotes/PracticeFolder.h"

namespace tt::practice {
namespace {

// Written as bare numbers into the component lines, so the values are part of the file's format.
enum Substitution { kAllowed = 1, kRequired = 2 };
constexpr double kPremiumRatio = 0.1;  ///< what a component paid in cash costs beyond its price, refunded later
constexpr double kMaxCashRatio = 0.5;

std::string_view MarketText(const Security& security)
{
    return security.exchange == Exchange::Shanghai ? "SH" : "SZ";
}

/// Shanghai creates and redeems under a code of its own, the fund's with a last digit of 1.
std::string CreationCode(const Security& fund)
{
    // For example, 510050 becomes 510051 in Shanghai, while a Shenzhen fund keeps its code.
    return fund.exchange == Exchange::Shanghai ? fund.code.substr(0, 5) + "1" : fund.code;
}

std::string Head(const Market& market, const Security& fund, const CreationBasket& basket)
{
    const int today = market.DateOf(fund.TradingCalendar());
    const auto unit = static_cast<double>(basket.unit);
    // The pairs are written in this order. Recordnum has to equal the number of component lines,
    // which MakeEtfListText takes from the same vector. PreTradingDay steps back one day before
    // searching, since LatestTradingDate could return today itself: on a Monday it starts from
    // Sunday and reaches Friday, unless that is a holiday.
    const std::pair<std::string_view, std::string> keys[] = {
        {"Fundid1", CreationCode(fund)},
        {"Index", market.Securities()[fund.underlying].code},
        {"CreationRedemptionUnit", Format("%d", basket.unit)},
        {"MaxCashRatio", Format("%.5f", kMaxCashRatio)},
        {"Publish", "1"},
        {"CreationRedemption", "1"},
        {"Recordnum", Format("%d", basket.components.size())},
        {"TradingDay", Format("%d", today)},
        {"PreTradingDay", Format("%d", LatestTradingDate(AddDays(today, -1), fund.TradingCalendar()))},
        {"EstimateCashComponent", Format("%.2f", basket.cash)},
        {"CashComponent", Format("%.2f", basket.cash)},
        {"NAVperCU", Format("%.2f", basket.nav * unit)},
        {"NAV", Format("%.4f", basket.nav)},
    };
    std::string text = "[INFORMATION]\r\n";
    for (const auto& [key, value] : keys)
        text += Format("%s=%s\r\n", key, value);
    return text;
}

// A cash-only component gets flag 2 and a premium of 0.00; the others get 1 and 0.10.
std::string ComponentLine(const Market& market, const CreationBasket::Component& component)
{
    const Security& member = market.Securities()[component.id];
    return Format("%s|%s|%d|%d|%.2f|%.2f|\r\n", member.code, member.name, component.quantity,
                  component.cashOnly ? kRequired : kAllowed, component.cashOnly ? 0 : kPremiumRatio,
                  component.cashAmount);
}

}  // namespace

std::string EtfListFileName(const Security& fund)
{
    // Uses the fund's own code, not the creation code that stands in Fundid1.
    return Format("basedata\\%s%s.ETF", MarketText(fund), fund.code);
}

// Empty when the security has no creation basket; otherwise the head, TAGTAG, one line per
// component and ENDENDEND.
std::string MakeEtfListText(const Market& market, int etf)
{
    const auto basket = CreationBasketOf(market, etf);
    if (!basket)
        return {};
    std::string text = Head(market, market.Securities()[etf], *basket) + "TAGTAG\r\n";
    for (const auto& component : basket->components)
        text += ComponentLine(market, component);
    return text + "ENDENDEND\r\n";
}

// The text is made anew whenever the offered function is called, so it reads the market as it is
// at that moment. The market is captured by reference and must outlive the folder's use of the
// function; the id is copied, because the loop variable moves on.
void OfferEtfLists(PracticeFolder& folder, const Market& market)
{
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& security = market.Securities()[id];
        if (security.kind == Kind::Etf)
            folder.Offer(EtfListFileName(security),
                         [&market, id] { return ToBytes(BytesOfAll(MakeEtfListText(market, id))); });
    }
}

}  // namespace tt::practice
