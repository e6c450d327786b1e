#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Security.h"
#include "practice/market/Dice.h"
#include "practice/market/TradingTime.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tt::practice {

/// A price in ten-thousandths of a yuan or of an index point, the unit of the records that the market serves.
using Price = std::int32_t;
constexpr Price Yuan = kPriceScale;

/// The exchanges, by their market numbers.
enum class Exchange : std::uint8_t { Shenzhen = 0, Shanghai = 1, HongKong = 6, Futures = 10 };
constexpr Exchange Exchanges[] = {Exchange::Shenzhen, Exchange::Shanghai, Exchange::HongKong, Exchange::Futures};

/// Where the dollar's rates start, in each currency: the feed's cross rates are worked out from the dollar's, as the
/// markets quote them.
constexpr double HongKongDollarsPerUsDollar = 7.8, YuanPerUsDollar = 7.1;
/// Yuan for a Hong Kong dollar, where the rates start: what H shares are first priced at against their A shares. Live,
/// it is the cross rate "HKDCNY".
constexpr double YuanPerHongKongDollar = YuanPerUsDollar / HongKongDollarsPerUsDollar;

/// What a security is, by the type numbers of the market tables.
enum class Kind : std::uint8_t {
    Index = 0,
    MainBoard = 16,
    SmallBoard = 17,
    GrowthBoard = 18,
    BShare = 22,
    UsDepositary = 26,  ///< a Hong Kong company's shares traded in New York
    UsStock = 27,
    ClosedFund = 32,
    ListedFund = 34,
    Etf = 35,
    GovernmentBond = 48,
    CorporateBond = 49,
    ConvertibleBond = 51,
    CallWarrant = 97,
    PutWarrant = 98,
    BullContract = 102,
    BearContract = 103,
    Future = 112,
    BaseRate = 128,  ///< a currency against the US dollar
    CrossRate = 129,
    Option = 144,
    HongKongRate = 209,       ///< the Hong Kong banks' interest rates
    InternationalRate = 210,  ///< the interest rates of the world's main currencies
    Metal = 224,
};

/// The groups of Hong Kong shares that the index companies publish; `Security::hongKongGroups` holds their bits.
namespace HongKongGroup {
enum : std::uint8_t { BlueChip = 1, RedChip = 2, HShare = 4, Conglomerate = 8 };
}

/// The names of the industries; `Security::industry` is a place in this list.
TT_API std::span<const std::string_view> Industries();
/// The codes of the same industries in the classification of listed companies ("C5" is 电子), by which the exchange's
/// statistics name them.
TT_API std::span<const std::string_view> IndustryClassCodes();
/// The names of the regions; `Security::region` is a place in this list.
TT_API std::span<const std::string_view> Regions();

/// The terms of a future or an option.
struct Contract {
    std::string tradingCode;  ///< options: "510050C2612M03000"
    int expiry = 0;           ///< yyyymmdd
    int multiplier = 0;       ///< shares or yuan per point
    Price strike = 0;
    bool call = false;
    char exerciseStyle = 'E';  ///< options: 'E' on the days of the window only, 'A' any day until expiry
    int firstExercise = 0;     ///< options: the first day of the exercise window, yyyymmdd; 0 is the expiry day
    std::string venue;         ///< futures: the exchange that lists it, "CFFEX", "CZCE", "DCE" or "SHFE"
};

/// What the issuer of a Hong Kong warrant or callable bull or bear contract set. The code is used again: when an issue
/// expires, its issuer lists the next under the same code and on the same terms (`WarrantExpiry`).
struct WarrantTerms {
    std::string_view issuer;
    Price strike = 0;
    int perShare = 1;    ///< how many of them give the right to one share
    int termMonths = 0;  ///< from an issue's listing to its expiry
    int firstMonth = 0;  ///< its first issue's, counted from January 2016
};

struct Security;
/// The expiry (yyyymmdd) of the issue of a Hong Kong warrant or contract that trades on a date: the last weekday of
/// its issue's last month.
TT_API int WarrantExpiry(const Security& warrant, int date);

/// One listed security and the traits from which all its prices follow.
/// The two dollar rates of which a cross rate is made: their product (EURUSD x USDJPY is EURJPY) or their quotient
/// (USDCNY / USDHKD is HKDCNY).
struct CrossLegs {
    int first = -1, second = -1;  ///< ids; -1 for what is not a cross
    bool divides = false;

    bool Any() const { return first >= 0; }
    /// The cross of the legs' prices, in the same units.
    double Of(double firstPrice, double secondPrice) const
    {
        return divides ? firstPrice / secondPrice : firstPrice * secondPrice;
    }
};

struct Security {
    std::string code;
    std::string name;
    std::string englishName;  ///< as the code tables give it second: capitals, at most 16 characters; none for options
    Exchange exchange = Exchange::Shenzhen;
    Kind kind = Kind::Index;
    int decimals = 2;
    Price tick = 100;
    int lot = 100;
    double limit = 0.1;  ///< the usual daily price limit as a fraction; 0 for none (see `LimitOn`)
    int firstDay = 0;    ///< its first place in the market's trading dates

    int industry = -1;  ///< companies only
    int region = -1;
    int sizeRank = -1;          ///< among the A shares; 0 is the largest
    int exchangeRank = -1;      ///< the same on its own exchange
    std::uint64_t indexes = 0;  ///< bit n: a member of the index whose id is n
    std::int64_t shares = 0;    ///< at listing
    double floatPart = 1;       ///< the part of the shares that trades

    int underlying = -1;              ///< the id of what an ETF, a future or an option follows
    CrossLegs legs;                   ///< a cross rate: the two dollar rates that make it
    int writtenOn = -1;               ///< the id of the Hong Kong stock that a warrant or a contract is written on
    int pairedWith = -1;              ///< an H share: the id of the same company's A share
    std::uint8_t hongKongGroups = 0;  ///< a Hong Kong share: its `HongKongGroup` bits
    double ratio = 1;                 ///< an ETF's price per point of its index
    double limitDays = 0;  ///< an ETF: the part of its days on which a rush of orders drives it to a price limit
    Contract contract;
    WarrantTerms warrant;  ///< a Hong Kong warrant or contract

    double anchor = 0;      ///< the price in yuan that it wanders around; an index's first level
    double beta = 1;        ///< how strongly it follows the whole market
    double volatility = 0;  ///< of its own daily moves
    double turnover = 0;    ///< the part of its trading shares that changes hands on a usual day
    int longestPause = 1;   ///< most slots between two trades
    Dice dice{0};

    /// Whether it is a rate, a metal or a share of New York, which the Hong Kong feed carries beside the exchange's
    /// own.
    bool IsQuotedBeside() const
    {
        return kind == Kind::UsDepositary || kind == Kind::UsStock || kind == Kind::BaseRate ||
               kind == Kind::CrossRate || kind == Kind::HongKongRate || kind == Kind::InternationalRate ||
               kind == Kind::Metal;
    }
    /// Whether it stands in the queues of the Hong Kong exchange's brokers.
    bool HasBrokerQueues() const
    {
        return exchange == Exchange::HongKong && kind != Kind::Index && kind != Kind::Future && !IsQuotedBeside();
    }
    /// Whether it is a future of Shanghai's futures exchange, which has a quote market of its own.
    bool IsShanghaiCommodity() const { return kind == Kind::Future && contract.venue == "SHFE"; }
    /// Whether it is a future of one of the commodity exchanges, which share their sessions and morning pause.
    bool IsCommodity() const
    {
        return kind == Kind::Future &&
               (contract.venue == "SHFE" || contract.venue == "CZCE" || contract.venue == "DCE");
    }
    /// Whether it is a company's share.
    bool IsStock() const { return kind >= Kind::MainBoard && kind <= Kind::BShare; }
    /// Whether it is a mainland company's share that trades in yuan.
    bool IsAShare() const { return IsStock() && kind != Kind::BShare && exchange != Exchange::HongKong; }

    /// The daily price limit as a fraction on a date (yyyymmdd); 0 for none. ChiNext shares have moved up to 20%
    /// since the registration reform of 24 August 2020, STAR shares always have; shares under special treatment
    /// ("ST", "*ST") are held to 5%.
    double LimitOn(int date) const
    {
        constexpr int ChiNextReform = 20200824;
        if (limit <= 0 || !IsAShare())
            return limit;
        if (name.starts_with("ST") || name.starts_with("*ST"))
            return 0.05;
        const bool star = exchange == Exchange::Shanghai && code.starts_with("688");
        const bool chiNext = kind == Kind::GrowthBoard || (exchange == Exchange::Shenzhen && code.starts_with("300"));
        return star || (chiNext && date >= ChiNextReform) ? 0.2 : limit;
    }

    /// When it trades on a full day.
    const TradingHours& Hours() const
    {
        if (exchange == Exchange::HongKong)
            return kind == Kind::Future ? HongKongFuturesHours : HongKongHours;
        if (IsCommodity())
            return CommodityHours;
        return exchange == Exchange::Futures ? FuturesHours : StockHours;
    }
    /// When it trades on a date (yyyymmdd), which may end at lunch.
    TradingHours HoursOn(int date) const
    {
        return IsHalfTradingDate(date, TradingCalendar()) ? MorningOnly(Hours()) : Hours();
    }
    /// The days on which it trades.
    Calendar TradingCalendar() const
    {
        return exchange == Exchange::HongKong ? Calendar::HongKong : Calendar::Mainland;
    }

    /// The nearest price that can be quoted.
    Price OnTick(double price) const { return std::max(1, static_cast<Price>(price * (1.0 / tick) + 0.5)) * tick; }
};

/// What is settled about one security's day before it is traded.
struct DayPlan {
    int day = 0;              ///< place in the market's trading dates
    Price previousClose = 0;  ///< after a distribution, the ex-rights price
    /// Futures and options: the settlement price of the day before, from which the exchanges count their limits and
    /// changes; 0 for other securities.
    Price previousSettlement = 0;
    Price open = 0;
    Price close = 0;
    Price upperLimit = 0;  ///< 0 for none
    Price lowerLimit = 0;
    std::int64_t volume = 0;  ///< about what will be traded; 0 while suspended
    std::int64_t shares = 0;
    std::int64_t usualVolume = 0;              ///< of the days before
    int members = 0, rising = 0, falling = 0;  ///< indexes: at the close
    Price memberPrice = 0;                     ///< indexes: what a share of their members costs on average

    /// Whether nothing trades that day.
    bool Suspended() const { return volume == 0; }
    /// Moves on to the next day, which starts from this one's close.
    void Advance()
    {
        ++day;
        previousClose = open = close;
        previousSettlement = 0;
        if (!Suspended())
            usualVolume = usualVolume ? (2 * usualVolume + volume) / 3 : volume;
    }
    /// The price held within the limits.
    Price Limited(Price price) const { return upperLimit ? std::clamp(price, lowerLimit, upperLimit) : price; }
    /// What changes and limits count from: a contract's previous settlement, else the previous close.
    Price Reference() const { return previousSettlement ? previousSettlement : previousClose; }
};

/// A dividend, with or without bonus shares.
struct Distribution {
    int date = 0;  ///< ex-rights date, yyyymmdd
    double cashPerTen = 0;
    double bonusPerTen = 0;
    std::int64_t sharesAfter = 0;
};

}  // namespace tt::practice
