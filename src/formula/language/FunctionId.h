#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace tt::formula {

/// The family that evaluates a function: its id without the low byte.
enum class Group : std::uint32_t {
    Quote = 0x80000000,
    DynaInfo = 0x80000100,
    Finance = 0x80000200,
    FinTab = 0x80000300,
    Time = 0x80000400,
    Reference = 0x80000500,
    Logic = 0x80000600,
    Math = 0x80000700,
    Statistics = 0x80000800,
    Indicator = 0x80000A00,
    Constant = 0x80000B00,
    String = 0x80000C00,
    Covariance = 0x80000D00,
    Drawing = 0x80000F00,
    Explain = 0x80001000,
    Other = 0x80001200,
    SysParam = 0x80001300,
    Color = 0x80001400,
    Control = 0x80001500,
    Class = 0x80001600,
    UserData = 0x80002000,
    Level2Orders = 0x80004000,
    Level2Trades = 0x80005000,
};

// clang-format off
/// The ids of the built-in words. They are stored in byte code: never renumber them.
enum class Fn : std::uint32_t {
    None = 0,

    Close = 0x80000000, Open, High, Low, AvPrice, Price, Vol, Amount, OpenInt,
    AskPrice, AskVol, BidPrice, BidVol, BuyVol, SellVol, Qt, Hsl, Syl, Sjl,
    AllAskVol, AllBidVol, AvAskPrice, AvBidPrice,
    IndexCode = 0x80000020, IndexClose, IndexOpen, IndexHigh, IndexLow, IndexVol, IndexAmount, IndexAdv,
    IndexDec, IsBuyOrder, Advance, Decline, KongPan, PingPan, IndexAvp, IndexSyl,
    Split = 0x80000041, SplitBars, SplitData, DividBars, Dividend,
    DynData = 0x80000048,
    Data2Read = 0x80000050, Data3Read, Data4Read, Data5Read,
    FirstDataField = 0x80000060,
    FirstPeriod = 0x800000F0, LastPeriod = 0x800000FF,

    DynaInfo = 0x80000100,
    Finance = 0x80000200,
    FinTab = 0x80000300,

    BarPos = 0x80000400, BarStatus, OpenMinutes, T0ToTime, TimeToT0,
    Date = 0x80000410, Time, Year, Season, Month, Weekday, Day, Hour, Minute, Time0, DateDiff,
    DateToD1970 = 0x80000420, D1970ToDate, Days1970,

    Markup = 0x80000500, Swing, Rise, IsStop,
    CalcExp = 0x80000505, ReadDataEx,
    Ma = 0x80000510, Sma, Sum, Wma, Dma, Ema, Tma, Ref, RefX,
    BackSet = 0x80000520, Count, Filter, Hhv, Hod, Lod, FilterX,
    Llv = 0x80000530, HhvBars, LlvBars, BarsCount, BarsLast, SumBars,
    BarsSince = 0x80000538,

    Not = 0x80000600, Any, All, Last, Range, Between, Cross, LongCross, If,
    IsUp = 0x80000610, IsDown, IsEqual, IsLastBar,

    Max = 0x80000700, Min, Abs, Ceiling, Floor, IntPart, Mod, Round, FracPart,
    Sin = 0x80000710, Cos, Tan, Asin, Acos, Atan,
    Sqrt = 0x80000720, Pow, Exp, Ln, Log, Sgn, Rand, Reverse,

    AveDev = 0x80000800, DevSq, Forcast, Slope, Std, StdP, Var, VarP,

    Cost = 0x80000A00,
    SarTurn = 0x80000A05, Winner, Sar, Zig, FlatZig, Peak, PeakBars, Trough, TroughBars,
    ZigA, FlatZigA, PeakA, PeakBarsA, TroughA, TroughBarsA, CostPrice,

    Capital = 0x80000B01, CurrentDate, CurrentTime,
    DataCount = 0x80000B05,

    UpperStr = 0x80000C00, LowerStr, StrCmp, StrFind, StrLeft, StrLen, StrMid, StrNCmp, StrRight,
    StrToNum, LTrim, RTrim,
    MarketLabel = 0x80000C10, MarketName, StkLabel, StkName, StkNameEx, BlkName,
    NumToStr = 0x80000C19,

    Alpha = 0x80000D00, Alpha2,
    Beta = 0x80000D04, BetaUp, BetaDown, Beta2,
    CorrTpl = 0x80000D10, Covar, Relate,

    DrawLine = 0x80000F00, DrawSl, FillRgn, PartLine, PolyLine, VertLine, StickLine, StickBar, PolyStick,
    DrawBkBmp = 0x80000F10, DrawGbk, DrawIcon, DrawNumber, DrawText, DrawYiText, DrawMark, DrawTextAbs,
    DrawTextRel, DrawGbkLast, DrawMarkK, DrawFlagText,

    Explain = 0x80001000, ExplainEx, ExplainIcon,

    ColorRgb = 0x80001200, Format,

    SysParam = 0x80001300,

    Color = 0x80001420, ColorBlack, ColorBlue, ColorBrown, ColorCyan, ColorGray, ColorGreen,
    ColorMagenta, ColorRed, ColorWhite, ColorYellow,
    ColorNull = 0x8000142F,

    LineReference = 0x80001500,
    SetMinItems = 0x80001524,
    InstrumentReference = 0x800015FF,

    AShare = 0x80001601, SmeShare, BShare,
    Fund = 0x80001610, OpenFund,
    Treasury = 0x80001620, CorporateBond,
    Lof = 0x80001630, Etf,
    Index = 0x80001640, SystemBlockIndex, UserBlockIndex,
    StShare = 0x80001650, PtShare, GShare,
    Forex = 0x80001660,
    Future = 0x80001670,

    Write = 0x80002000, Read,

    NewOrder = 0x80004000, BigOrder, Order, OrderNum, OrderVol, TransactNum, TransactVol,
    WithdrawOrder, AllOrderVol,

    RealNum = 0x80005000, RealVol, RealTur,
};
// clang-format on

/// The family of a function.
constexpr Group GroupOf(Fn id)
{
    return static_cast<Group>(static_cast<std::uint32_t>(id) & 0x8000FF00);
}

/// The id `steps` places after another.
constexpr Fn operator+(Fn id, int steps)
{
    return static_cast<Fn>(static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(steps));
}

/// How many places one id lies after another.
constexpr int operator-(Fn id, Fn first)
{
    return static_cast<int>(static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(first));
}

/// What a table of pairs holds for a function.
template <class T, std::size_t N>
constexpr std::optional<T> Lookup(const std::pair<Fn, T> (&table)[N], Fn id)
{
    for (const auto& [key, value] : table) {
        if (key == id)
            return value;
    }
    return std::nullopt;
}

/// DATA2 to DATA5: each reading has a band of ids for its fields, from Fn::FirstDataField on.
inline constexpr int kDataReadings = 4;
inline constexpr int kDataFieldBand = 32;

/// One value of a bar. The numbers are stored in byte code, as the field of an instrument reference.
enum class DataKind {
    Open,
    High,
    Low,
    Close,
    Average,
    Volume,
    Amount,
    OpenInterest,
    BuyVolume,
    SellVolume,
    Zero,
    Advancers,
    Decliners,
    Untraded,
    Unchanged,
    Capital,
    TradeCount,
    IndexAverage,
    PriceEarnings,
    PriceBook,
    Date,
    Year,
    Quarter,
    Month,
    Day,
    Time,
    Hour,
    Minute,
    Seconds,
};
inline constexpr int kDataKinds = 30;

}  // namespace tt::formula
