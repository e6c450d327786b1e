/*
 * Builds two Hong Kong boards out of the simulated trading day: numbered text pages in Big5 and
 * tables of index options. PageNow lays out the page list, picks and sorts the securities for the
 * wanted number, formats one line for each and turns every line into fixed-width text with a
 * version. The option side starts from the index futures: ListOptionClasses makes a class for each
 * listed month, and PriceOptions prices the strikes around the index level. The functions keep no
 * state between calls, so each answer is worked out anew from the day, its clock and the market's
 * seed.
 */
#include "practice/quotes/HongKongBoards.h"

#include "base/Chinese.h"
#include "base/Codec.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "practice/market/Economy.h"

#include <numeric>

namespace tt::practice {

namespace {

using feed::LinesPerPage;
using feed::OptionSide;
using feed::PageLineLength;
using feed::PageText;

// ---- Index options

/// The classes and the futures whose months they share.
struct OptionRow {
    // Key reads the first three characters, so a code must have at least three.
    std::string_view code;
    // Matched as a prefix of the future's code, so one row takes in all the months of that future.
    std::string_view futures;
    Price strikeStep;
};
constexpr OptionRow OptionRows[] = {{"HSI", "HSIF", 200 * Yuan}, {"HHI", "HHIF", 100 * Yuan}};
// With the middle strike this makes 19 strikes, and so 38 sides, for each class.
constexpr int StrikesEachSide = 9;

/// One side of a strike as the option table holds it, after the word that marks its content.
struct SideFigures {
    // These fields go into the message as raw bytes, so their order and width are the format
    // itself. Moving one changes what a reader of the table sees.
    std::int32_t volume = 0;
    std::int32_t last = 0;
    std::int32_t lastVolume = 0;
    std::int32_t ask = 0;
    std::int32_t bid = 0;
    std::int32_t askVolume = 0;
    std::int32_t bidVolume = 0;
};
// Seven four-byte figures and the four-byte mark must fill the text exactly. Adding or narrowing a
// field stops the build here instead of overrunning the text or leaving a gap.
static_assert(sizeof(SideFigures) + sizeof(std::uint32_t) == sizeof(OptionSide::text));

/// The index option trades in whole points, a point apart; its book is wider for the dearer ones.
SideFigures FiguresOf(const Dice& market, const OptionClass& options, Price strike, bool call, double level,
                      MarketTime now)
{
    // The option is not a listed security. It is put together here with just the kind and contract
    // set, so that FairPrice can value it.
    Security option;
    option.kind = Kind::Option;
    option.contract = {.expiry = options.expiry, .strike = strike, .call = call};
    const double price = FairPrice(option, level * Yuan, now.date) / Yuan;
    // Rounds to whole points and holds the price at 1 or more, so a nearly worthless option still
    // has a last price.
    const auto points = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(price)));

    // The day's trade grows through the session, most of it near the money.
    Dice dice = market.For(options.code).For(options.expiry).For(static_cast<std::uint64_t>(strike) * 2 + call);
    // Falls off with the distance between level and strike in logarithms: 1 at the money, and 0.5
    // when the logarithm is 0.025, about two and a half percent away.
    const double nearness = 1 / (1 + std::abs(std::log(level * Yuan / strike)) * 40);
    const double hoursTraded =
        (HongKongHours.SlotAt(now.seconds) + 1) * TradingHours::SlotSeconds / 3600.0;  // 0 before the open
    // The rate is drawn from dice that depend on class, month, strike and side but not on the
    // clock, so repeated calls work with the same rate.
    const double perHour = dice.Between(20, 400) * nearness;
    // Integer division widens the spread by a point for each full 200 points: an option at 450
    // points has a spread of 1 + 2 = 3.
    const int spread = 1 + static_cast<int>(points / 200);
    // The book's dice change every 30 seconds, so calls within the same half minute show the same
    // sizes. The initializers below run in the order written, so reordering the draws would change
    // the figures.
    Dice book = dice.For(now.seconds / 30);
    return {.volume = static_cast<std::int32_t>(perHour * hoursTraded),
            .last = points,
            .lastVolume = 1 + book.Below(20),
            .ask = points + spread,
            .bid = std::max(1, points - spread),
            .askVolume = 1 + book.Below(50),
            .bidVolume = 1 + book.Below(50)};
}

// The index level in points: the day's latest price, or the previous close while the day's is
// still zero, so that options can be priced before the index has moved.
double LevelOf(const TradingDay& day, int index)
{
    const Ticker& ticker = day.TickerOf(index);
    const Price level = ticker.Day().close ? ticker.Day().close : ticker.Plan().previousClose;
    return static_cast<double>(level) / Yuan;
}

// ---- Pages

/// Which securities a page lists, in what order.
enum class Pick { Indexes, Futures, MoneyMarket, NewYork, Pairs, Stocks, Warrants, Contracts };
// Rising and Falling compare the ratio of the latest price to the previous close, Busiest the
// day's volume.
enum class Order { ByCode, Rising, Falling, Busiest };

struct PageRow {
    std::string_view title;
    Pick pick;
    Order order;
};

/// The pages that are always there; the quote pages of the shares and warrants follow while there is room.
constexpr PageRow FixedPages[] = {
    {"恒生指数及分类指数", Pick::Indexes, Order::ByCode},
    {"指数期货", Pick::Futures, Order::ByCode},
    {"外汇 贵金属 港元利率", Pick::MoneyMarket, Order::ByCode},
    {"美国股票及预托证券", Pick::NewYork, Order::ByCode},
    {"A+H股", Pick::Pairs, Order::ByCode},
    {"升幅最大股票", Pick::Stocks, Order::Rising},
    {"跌幅最大股票", Pick::Stocks, Order::Falling},
    {"成交最活跃股票", Pick::Stocks, Order::Busiest},
    {"成交最活跃涡轮", Pick::Warrants, Order::Busiest},
    {"成交最活跃牛熊证", Pick::Contracts, Order::Busiest},
};
// Fixed whatever the market holds: the ten fixed pages come first, quote pages follow, and the
// numbers left over up to 20 are notice pages.
constexpr int PageCount = 20;
constexpr std::size_t RowsPerPage = LinesPerPage - 2;  // below the title and the column heads

// Decides membership by exchange and kind alone, never by price, so the set of a page's candidates
// does not change with trading.
bool IsPicked(const Security& s, Pick pick)
{
    const bool hongKong = s.exchange == Exchange::HongKong;
    switch (pick) {
    case Pick::Indexes: return hongKong && s.kind == Kind::Index;
    case Pick::Futures: return hongKong && s.kind == Kind::Future;
    case Pick::MoneyMarket:
        // The page's rates are Hong Kong's own.
        return s.IsQuotedBeside() && s.kind != Kind::UsStock && s.kind != Kind::UsDepositary &&
               s.kind != Kind::InternationalRate;
    case Pick::NewYork: return s.kind == Kind::UsStock || s.kind == Kind::UsDepositary;
    // The partner must be there, because PairLine uses pairedWith as the id of the A share.
    case Pick::Pairs: return hongKong && s.IsStock() && s.pairedWith >= 0;
    case Pick::Stocks: return hongKong && s.IsStock();
    case Pick::Warrants: return hongKong && (s.kind == Kind::CallWarrant || s.kind == Kind::PutWarrant);
    case Pick::Contracts: return hongKong && (s.kind == Kind::BullContract || s.kind == Kind::BearContract);
    }
    return false;
}

/// A page of the list after its fixed pages: "港股报价(2)" is the shares from the 22nd on.
struct QuotePage {
    PageRow row;
    int part = 0;
};

// Shares are laid out before warrants, so many shares can leave the warrants few pages or none. A
// page's number is its place here plus one.
std::vector<QuotePage> PageList(const Market& market)
{
    std::vector<QuotePage> pages;
    for (const PageRow& row : FixedPages)
        pages.push_back({row});
    for (const auto& [title, pick] : {std::pair{"港股报价", Pick::Stocks}, std::pair{"涡轮报价", Pick::Warrants}}) {
        const auto count = static_cast<std::size_t>(
            std::ranges::count_if(market.Securities(), [&](const Security& s) { return IsPicked(s, pick); }));
        // Stops once the rows are used up or the list is full. An empty pick adds no page, and a
        // count that fills two pages exactly adds two, not a blank third.
        for (int part = 0; part * RowsPerPage < count && pages.size() < PageCount; ++part)
            pages.push_back({{title, pick, Order::ByCode}, part});
    }
    return pages;
}

std::string PriceText(const Security& security, Price price)
{
    // A price of zero means none is known yet and shows as a dash.
    return price > 0 ? RoundedPriceText(price, security.decimals) : "-";
}

std::string QuoteLine(const Ticker& ticker)
{
    const Security& s = ticker.Listed();
    const Price last = ticker.Day().close, previous = ticker.Plan().previousClose;
    // Stays zero unless both prices are known, which also keeps the division away from a zero
    // close. From 10.00 to 10.25 gives +2.50%.
    const double change = last && previous ? 100.0 * (last - previous) / previous : 0;
    return Format("%-7s %-16s %10s %10s %+7.2f%% %14lld", s.code, s.englishName, PriceText(s, last),
                  PriceText(s, previous), change, static_cast<long long>(ticker.Day().volume));
}

/// An H share beside its A share: the A share's premium over the H share in yuan.
std::string PairLine(const TradingDay& day, const Ticker& share)
{
    const Ticker& aShare = day.TickerOf(share.Listed().pairedWith);
    const auto priceOf = [](const Ticker& t) { return t.Day().close ? t.Day().close : t.Plan().previousClose; };
    // The H price is first turned into yuan. With H at 10.00, a rate of 0.9 and A at 11.70, this
    // is 100 * 11.70 / 9.00 - 100 = +30%.
    const double premium = 100.0 * priceOf(aShare) / (priceOf(share) * YuanPerHongKongDollarNow(day)) - 100;
    return Format("%-7s %-7s %-16s %10s %10s %+8.2f%%", share.Listed().code, aShare.Listed().code,
                  share.Listed().englishName, PriceText(share.Listed(), priceOf(share)),
                  PriceText(aShare.Listed(), priceOf(aShare)), premium);
}

// Collects ids in ascending order, sorts them and cuts out the page's part. The sorts are stable,
// so securities that tie keep their id order and do not swap places between calls.
std::vector<int> RowsOf(const TradingDay& day, const QuotePage& page)
{
    const auto& securities = day.Generator().Securities();
    std::vector<int> ids;
    for (int id = 0; id < std::ssize(securities); ++id)
        if (IsPicked(securities[id], page.row.pick))
            ids.push_back(id);
    // A security that has not traded counts as unchanged, at 1.0, and so ranks between the risers
    // and the fallers.
    const auto change = [&](int id) {
        const Ticker& t = day.TickerOf(id);
        return t.Day().close ? 1.0 * t.Day().close / t.Plan().previousClose : 1.0;
    };
    switch (page.row.order) {
    case Order::ByCode: std::ranges::stable_sort(ids, {}, [&](int id) { return securities[id].code; }); break;
    case Order::Rising: std::ranges::stable_sort(ids, std::greater{}, change); break;
    case Order::Falling: std::ranges::stable_sort(ids, std::less{}, change); break;
    case Order::Busiest:
        std::ranges::stable_sort(ids, std::greater{}, [&](int id) { return day.TickerOf(id).Day().volume; });
        break;
    }
    // Both ends are clamped to the number of ids, so a last part may be short and a part beyond
    // the end gives no rows.
    const auto from = std::min(ids.size(), page.part * RowsPerPage);
    return {ids.begin() + static_cast<std::ptrdiff_t>(from),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), from + RowsPerPage))};
}

/// The shares that moved far enough for the exchange to note it, shared out among the notice pages.
std::vector<std::string> Notices(const TradingDay& day, int page, int pages)
{
    constexpr double NotedMove = 0.03;
    std::vector<std::string> notices;
    const auto& securities = day.Generator().Securities();
    // The loop ends early once this page has its rows. Ids are walked in the same order for every
    // page, which lets the pages divide the moves without knowing of each other.
    for (int id = 0, noted = 0; id < std::ssize(securities) && notices.size() < RowsPerPage; ++id) {
        const Ticker& ticker = day.TickerOf(id);
        const Security& s = securities[id];
        // Without a price today the ratio below would read as a fall of 100%, so such a security
        // is passed over.
        if (s.exchange != Exchange::HongKong || s.kind == Kind::Index || s.kind == Kind::Future || s.IsQuotedBeside() ||
            !ticker.Day().close)
            continue;
        const double move = 1.0 * ticker.Day().close / ticker.Plan().previousClose - 1;
        // The counter goes up for each noted move, whichever page it belongs to, because it stands
        // behind the size test. With four pages, page 2 takes moves 1, 5, 9 and so on, counted
        // from 0.
        if (std::abs(move) >= NotedMove && noted++ % pages == page - 1)
            notices.push_back(Format("%02d:%02d %-6s %-16s %s %+.1f%%", ticker.Last().time / 3600,
                                     ticker.Last().time / 60 % 60, s.code, s.englishName,
                                     move > 0 ? "股价急升" : "股价急跌", 100 * move));
    }
    // Reached when nothing moved enough, or when fewer moves were noted than there are pages
    // before this one.
    if (notices.empty())
        notices.push_back("暂无通告");
    return notices;
}

/// What fills a line: Big5, exactly the width of a page, blanks after the text.
std::string PageLine(std::string_view gbk)
{
    // The cut comes after the conversion, since the width limits the Big5 text and not the source
    // text.
    std::string line(CutText(ToBig5(ChnCode_GBtoBIG5(gbk)), PageLineLength));
    line.resize(PageLineLength, ' ');
    return line;
}

std::int16_t VersionOf(std::string_view line)
{
    // The remainder is 0 to 32766, so the version is 1 to 32767: it fits a positive 16-bit number
    // and is never 0. Equal text gives an equal version.
    return static_cast<std::int16_t>(1 + Crc32(BytesOfAll(line)) % 0x7FFF);
}

}  // namespace

FixedText<6> OptionClass::Key() const
{
    constexpr char WholePoints = 0;
    // Six plain bytes, with year and month as small numbers and not as digits. The cast compiles
    // only if FixedText<6> is six bytes as well.
    const std::array<char, 6> key{code[0],    code[1], code[2], static_cast<char>(year), static_cast<char>(month),
                                  WholePoints};
    return std::bit_cast<FixedText<6>>(key);
}

std::vector<OptionClass> ListOptionClasses(const Market& market)
{
    std::vector<OptionClass> classes;
    // The rows form the outer loop, so the classes come out grouped by index, with the months in
    // the order of the securities.
    for (const OptionRow& row : OptionRows) {
        for (const Security& future : market.Securities()) {
            if (future.exchange != Exchange::HongKong || future.kind != Kind::Future ||
                !future.code.starts_with(row.futures))
                continue;
            const int expiry = future.contract.expiry;
            // The expiry is yyyymmdd: dividing by 10000 leaves yyyy, whose last two digits are the
            // year, and dividing by 100 leaves yyyymm, whose last two are the month.
            classes.push_back({std::string(row.code), expiry / 10000 % 100, expiry / 100 % 100, expiry,
                               future.underlying, row.strikeStep});
        }
    }
    return classes;
}

std::vector<std::array<std::uint32_t, 2>> OptionClassTable(std::span<const OptionClass> classes)
{
    std::vector<std::array<std::uint32_t, 2>> table;
    for (const OptionClass& each : classes) {
        // Eight bytes set to zero, of which the key fills six. The last two stay zero, so the
        // second word is well defined.
        std::array<char, sizeof(std::array<std::uint32_t, 2>)> entry{};
        std::ranges::copy(std::bit_cast<std::array<char, 6>>(each.Key()), entry.begin());
        table.push_back(std::bit_cast<std::array<std::uint32_t, 2>>(entry));
    }
    return table;
}

std::vector<OptionSide> PriceOptions(const TradingDay& day, const OptionClass& options)
{
    // Dice from the market's seed under a name of their own, so the same seed gives the same
    // option figures.
    const Dice market = Dice(day.Settings().market.seed).For("index options");
    const double level = LevelOf(day, options.index);
    // The strike nearest to the level: with a step of 200, a level of 17130 is 85.65 steps,
    // rounded to 86, which is 17200. The strikes then run from 15400 to 19000.
    const Price middle = static_cast<Price>(std::lround(level * Yuan / options.strikeStep)) * options.strikeStep;
    std::vector<OptionSide> sides;
    for (int step = -StrikesEachSide; step <= StrikesEachSide; ++step) {
        const Price strike = middle + step * options.strikeStep;
        // The call comes before the put at each strike, and strikes rise.
        for (const bool call : {true, false}) {
            const SideFigures figures = FiguresOf(market, options, strike, call, level, day.Now());
            OptionSide side{.option = strike / Yuan, .side = static_cast<std::uint8_t>(call ? 0 : 1)};
            // Between 1 and 0x7FFFFFFF, so never 0. It is worked out from the figures alone and
            // stays the same while they do.
            const std::uint32_t mark = 1 + Crc32(BytesOf(figures)) % 0x7FFFFFFF;
            std::ranges::copy(BytesOf(mark), side.text.begin());
            std::ranges::copy(BytesOf(figures), side.text.begin() + sizeof mark);
            sides.push_back(side);
        }
    }
    return sides;
}

std::vector<std::int16_t> PageNumbers()
{
    std::vector<std::int16_t> numbers(PageCount);
    // Pages count from 1, and PageNow answers for each number listed here.
    std::iota(numbers.begin(), numbers.end(), std::int16_t{1});
    return numbers;
}

std::optional<PageText> PageNow(const TradingDay& day, int number)
{
    const std::vector<QuotePage> pages = PageList(day.Generator());
    // Must come before the list is indexed, since the number is used as a position below.
    if (number < 1 || number > PageCount)
        return std::nullopt;
    std::vector<std::string> lines;
    const MarketTime now = day.Now();
    if (number <= std::ssize(pages)) {
        const QuotePage& page = pages[number - 1];
        lines.push_back(Format("第%02d页  %s%s  %02d:%02d:%02d", number, page.row.title,
                               page.part ? Format("(%d)", page.part + 1) : "", now.seconds / 3600,
                               now.seconds / 60 % 60, now.seconds % 60));
        const bool pairs = page.row.pick == Pick::Pairs;
        // The widths follow those of PairLine and QuoteLine. A percentage column is one wider than
        // its number, for the sign after it: 9 for %+8.2f%% and 8 for %+7.2f%%.
        lines.push_back(pairs
                            ? Format("%-7s %-7s %-16s %10s %10s %9s", "H", "A", "NAME", "H HKD", "A CNY", "PREMIUM")
                            : Format("%-7s %-16s %10s %10s %8s %14s", "CODE", "NAME", "LAST", "PREV", "CHG", "VOLUME"));
        for (const int id : RowsOf(day, page))
            lines.push_back(pairs ? PairLine(day, day.TickerOf(id)) : QuoteLine(day.TickerOf(id)));
    } else {
        // Shows no seconds, so this line's version changes at most once a minute, unlike the heads
        // of the listing pages.
        lines.push_back(Format("第%02d页  交易所通告  %02d:%02d", number, now.seconds / 3600, now.seconds / 60 % 60));
        lines.push_back(
            Format("本所于%04d年%02d月%02d日发出之通告:", now.date / 10000, now.date / 100 % 100, now.date % 100));
        // The notice pages count from 1 after the listed ones. This branch runs only for a number
        // beyond the list, so there is at least one page to share among.
        std::ranges::copy(Notices(day, number - std::ssize(pages), PageCount - std::ssize(pages)),
                          std::back_inserter(lines));
    }

    PageText text{static_cast<std::int16_t>(number)};
    // A page has exactly LinesPerPage lines: blank ones fill it up, and rows beyond it are
    // dropped.
    for (std::size_t n = 0; n < LinesPerPage; ++n) {
        std::string line = PageLine(n < lines.size() ? lines[n] : "");
        // Taken from the padded line, and before the line is moved into the page.
        const std::int16_t version = VersionOf(line);
        text.lines.push_back({n, version, std::move(line)});
    }
    return text;
}

}  // namespace tt::practice
