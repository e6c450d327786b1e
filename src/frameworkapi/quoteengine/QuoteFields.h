// The ids by which lists, boards and formulas name the values of a quote.
#pragma once

namespace tt {

/// Ids below kQuoteFieldCount index stock_hq::values. Volumes count lots, amounts 10,000 yuan, shares
/// 10,000 shares, and ratios are percentages unless a comment says otherwise.
namespace Field {
enum : int {
    Side = 3,  ///< text
    Status = 5,
    Attention = 6,
    NewsMark = 7,
    Date = 8,
    Time = 9,  ///< seconds of the day
    RowNumber = 10,
    Code = 11,
    Name = 12,
    PreviousClose = 13,  ///< of a future or option: the previous settlement price
    Open = 14,
    High = 15,
    Low = 16,
    Last = 17,
    Change = 18,
    Volume = 19,
    LastVolume = 20,  ///< of an index: the last amount in hundreds of yuan
    Trades = 21,
    Amount = 22,
    ChangePercent = 23,
    Amplitude = 24,
    Average = 25,
    PriceEarnings = 26,
    Turnover = 27,     ///< 0 without share capital: futures and options
    VolumeRatio = 28,  ///< a plain ratio
    BuyVolume = 29,    ///< bought at the ask (外盘)
    SellVolume = 30,   ///< sold at the bid (内盘)
    BuyRatio = 31,
    VolumePerTrade = 32,
    OpenInterest = 33,
    DynamicPriceEarnings = 34,
    Settlement = 35,
    PreviousSettlement = 36,
    PreviousOpenInterest = 37,
    LastInterestChange = 38,
    InterestChange = 39,

    // Five levels each; BidPriceField() and its siblings also reach levels 6 to 10.
    BidPrice1 = 40,
    AskPrice1 = 45,
    BidVolume1 = 50,
    AskVolume1 = 55,
    BidOrders1 = 60,
    AskOrders1 = 65,

    FullPrice = 70,
    CleanPrice = 71,
    AccruedInterest = 72,
    Yield = 73,
    TotalYield = 74,
    CompoundYield = 75,
    CompoundTotalYield = 76,
    OrderCountDifference = 77,
    AskPerOrder = 78,
    BidPerOrder = 79,
    TotalAskAmount = 80,
    TotalBidAmount = 81,
    TotalAskVolume = 82,
    TotalBidVolume = 83,
    OrderRatio = 84,
    OrderDifference = 85,
    Strength = 86,
    BasketValue = 89,  ///< a basket's market value in yuan
    UpperLimit = 91,
    LowerLimit = 92,
    ValueDate = 93,
    MaturityDate = 94,  ///< also a contract's last trading day
    LargestTrade = 95,
    LargeTradeCount = 96,
    LargestJump = 97,
    TradeSamples = 98,
    LargestTradeTurnover = 99,
    IndexContribution = 109,

    // Today and the days before it: add the number of the N-day period, 0 to 6.
    DaysChange = 100,
    DaysTurnover = 110,
    DaysAverage = 120,
    DaysTrades = 130,
    DaysVolumeRatio = 140,
    DaysStrength = 390,

    Holding = 150,
    BuyPrice = 151,
    TotalProfit = 152,
    DayProfit = 153,
    StopLoss = 154,
    TakeProfit = 155,
    FeeRate = 156,
    HoldingValue = 157,
    Fee = 158,
    CostShare = 159,
    ValueShare = 160,
    ProfitRate = 161,

    AmountPerTrade = 162,  ///< yuan
    HighChange = 163,
    LowChange = 164,
    NetValue = 165,
    Iopv = 166,
    Premium = 167,
    PremiumRate = 168,
    Unit = 169,

    // The last tick: add 1 to 5 for the minute periods. See also kMinuteAmountFields.
    PreviousTickPrice = 170,
    TickVolume = 178,
    TickVolumeRatio = 186,
    TickTurnover = 194,
    TickChange = 202,
    TickTrades = 210,
    TickStrength = 218,

    Leader1 = 226,  ///< five each, shown from stock_hq::leaders and laggers
    Lagger1 = 231,
    Members = 236,
    Advancers = 237,
    Decliners = 238,
    Unchanged = 239,
    AdvancersAmount = 240,
    DeclinersAmount = 241,
    UnweightedChange = 244,
    LatestReports = 245,
    LastAmount = 246,
    ArithmeticAverage = 247,
    MeanValue = 248,
    Flow = 249,
    TradingDays = 251,
    AllTimeHigh = 252,
    AllTimeLow = 253,
    AllTimeVolume = 254,
    VolumeRatioBase = 255,
    Streak = 260,

    // The days before today: add the number of the N-day period, 0 to 6.
    PastHigh = 270,
    PastLow = 280,
    PastAverage = 290,
    PastAverageVolume = 300,
    PastLargestVolume = 310,
    PastSmallestVolume = 320,
    PastRisingDays = 330,
    PastFallingDays = 340,
    PastChange = 350,
    PastAmplitude = 360,
    PastTurnover = 370,
    PastTrades = 380,
    PastAverageAmount = 267,  ///< add ten times the period number

    Rsi10 = 268,
    Rsi14 = 269,
    Rsi20 = 278,
    HkIssuedShares = 328,
    HkIssuedValue = 329,
    HkEarnings = 338,
    HkDividend = 339,
    HkUnit = 358,
    HkCurrency = 359,  ///< text
    HkSpreadA = 368,
    HkSpreadB = 369,
    HkAuctionPrice = 379,
    HkAuctionVolume = 388,
    Breakout = 389,
    AuctionChange = 398,
    Volatility = 399,

    OptionKind = 400,  ///< text
    Strike = 401,
    ExerciseRatio = 402,
    ExerciseStyle = 403,   ///< text
    SettlementKind = 404,  ///< text
    ExerciseCode = 405,    ///< text
    DaysLeft = 406,
    YearsLeft = 407,
    UnderlyingCode = 408,  ///< text
    UnderlyingName = 409,  ///< text
    UnderlyingPrice = 410,
    UnderlyingChange = 411,
    UnderlyingVolatility = 412,
    Parity = 413,
    BondValuation = 414,
    Moneyness = 415,
    TheoreticalPrice = 416,
    TheoreticalPremium = 417,
    Delta = 418,
    EffectiveLeverage = 419,
    ImpliedVolatility = 420,
    Leverage = 421,
    CallLevel = 422,
    StreetVolume = 423,
    IntrinsicValue = 424,

    TotalOpened = 425,
    TotalClosed = 426,
    Opened = 427,
    Closed = 428,
    Swapped = 429,
    SwapRatio = 432,
    InterestShare = 433,
    VolumeShare = 434,
    BasisRate = 435,
    HighestClose = 436,
    LowestClose = 437,
    LargestRise = 438,
    LargestFall = 439,

    BidPrice6 = 440,
    AskPrice6 = 445,
    BidVolume6 = 450,
    AskVolume6 = 455,
    BidOrders6 = 460,
    AskOrders6 = 465,
    AverageBid = 470,
    AverageAsk = 471,
    BookSummary = 472,
    // Lists draw embedded views for 474 to 497; as values these hold the book beyond the shown levels.
    BidBeyond5Price = 473,
    BidBeyond5Volume,
    AskBeyond5Price,
    AskBeyond5Volume,
    BidBeyond10Price,
    BidBeyond10Volume,
    AskBeyond10Price,
    AskBeyond10Volume,
    AllBidsPrice,
    AllBidsVolume,
    AllAsksPrice,
    AllAsksVolume,

    // From here on the values lie in the base-data summary (BaseData_HZ).
    CompanyName = 503,
    IssueVolume = 507,
    IssuePrice = 508,
    TypeText = 511,
    ListingDate = 512,
    EndDate = 513,
    MainBusiness = 514,
    IssuedShares = 515,
    FreeShares = 516,
    CirculatingShares = 517,
    ListingPrice = 518,
    TotalShares = 526,
    NetAssets = 527,
    TotalAssets = 528,
    MarketValue = 529,
    PriceBook = 531,
    PriceCash = 532,
    AnnualEarnings = 533,  ///< per share, like the next three but 534
    ReturnOnEquity = 534,
    NetAssetsPerShare = 535,
    CashFlowPerShare = 536,
    DebtRatio = 537,
    StateShareRatio = 538,
    LegalShareRatio = 539,
    ForeignShareRatio = 540,
    PendingShareRatio = 541,
    AShareRatio = 542,
    BShareRatio = 543,
    HShareRatio = 544,
    CirculatingValue = 545,
    IssuedValue = 546,
    SharesPerHolder = 547,
    ValuePerHolder = 548,
    ReportDate = 550,
    LatestEarnings = 552,  ///< per share
    DerivedSecurities = 557,
    RelatedSecurities = 558,
    NetProfit = 560,
    MainIncome = 561,
    Shareholders = 562,
};
}  // namespace Field

inline constexpr int kQuoteFieldCount = 500;
/// Where the other sources of list columns begin.
inline constexpr int kFirstBaseField = 500, kFirstClassField = 800, kFirstRemarkField = 960,
                     kFirstCalculatedField = 1000, kFirstReportItem = 2000, kFirstServerField = 10000;

inline constexpr int kDayPeriodCount = 7;
/// Amount and amplitude of the minute periods 1 to 5.
inline constexpr int kMinuteAmountFields[] = {200, 201, 208, 209, 216};
inline constexpr int kMinuteAmplitudeFields[] = {176, 177, 184, 185, 192};

/// The field of a book level, 0 (best) to 9.
constexpr int BidPriceField(int level)
{
    return level < 5 ? Field::BidPrice1 + level : Field::BidPrice6 + level - 5;
}
constexpr int AskPriceField(int level)
{
    return BidPriceField(level) + 5;
}
constexpr int BidVolumeField(int level)
{
    return BidPriceField(level) + 10;
}
constexpr int AskVolumeField(int level)
{
    return BidPriceField(level) + 15;
}
constexpr int BidOrdersField(int level)
{
    return BidPriceField(level) + 20;
}
constexpr int AskOrdersField(int level)
{
    return BidPriceField(level) + 25;
}

}  // namespace tt
