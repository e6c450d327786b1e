#include "practice/market/Listing.h"

#include "practice/market/Economy.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace tt::practice {

namespace {

using enum Exchange;

struct IndustryRow {
    std::string_view name;
    std::string_view classCode;  ///< of the listed companies' industry classification
    std::string_view indexCode;
    std::string_view indexName;
    std::string_view indexEnglishName;
    std::string_view nameEndings;  // two characters each
};

constexpr IndustryRow IndustryRows[] = {
    {"农林牧渔", "A", "399110", "农林指数", "SZSE AGRICULTURE", "农业种业牧业渔业"},
    {"采掘", "B", "399120", "采掘指数", "SZSE MINING", "矿业煤业能源资源"},
    {"食品饮料", "C0", "399131", "食品指数", "SZSE FOOD", "食品酒业乳业糖业"},
    {"纺织服装", "C1", "399132", "纺织指数", "SZSE TEXTILE", "纺织服饰家纺丝绸"},
    {"木材家具", "C2", "399133", "木材指数", "SZSE WOOD", "家居木业"},
    {"造纸印刷", "C3", "399134", "造纸指数", "SZSE PAPER", "纸业包装印务"},
    {"石油化工", "C4", "399135", "石化指数", "SZSE PETROCHEM", "化工石化新材化纤"},
    {"电子", "C5", "399136", "电子指数", "SZSE ELECTRONICS", "电子光电微电精密"},
    {"金属非金属", "C6", "399137", "金属指数", "SZSE METALS", "钢铁铝业铜业建材"},
    {"机械设备", "C7", "399138", "机械指数", "SZSE MACHINERY", "机械重工电气汽车"},
    {"医药生物", "C8", "399139", "医药指数", "SZSE PHARMA", "药业医药生物医疗"},
    {"水电煤气", "D", "399140", "水电指数", "SZSE UTILITIES", "电力水务燃气热电"},
    {"建筑", "E", "399150", "建筑指数", "SZSE CONSTRUCT", "建设路桥建工园林"},
    {"交通运输", "F", "399160", "运输指数", "SZSE TRANSPORT", "物流港务航运高速"},
    {"信息技术", "G", "399170", "ＩＴ指数", "SZSE IT", "科技软件信息通信"},
    {"批发零售", "H", "399180", "批零指数", "SZSE RETAIL", "百货商贸商业"},
    {"金融保险", "I", "399190", "金融指数", "SZSE FINANCE", "银行证券信托保险"},
    {"房地产", "J", "399200", "地产指数", "SZSE PROPERTY", "地产置业城建"},
    {"社会服务", "K", "399210", "服务指数", "SZSE SERVICES", "旅游环保酒店教育"},
    {"传播文化", "L", "399220", "传播指数", "SZSE MEDIA", "传媒影视出版文化"},
    {"综合", "M", "399230", "综企指数", "SZSE CONGLOM", "控股实业集团发展"},
};
constexpr int Food = 2, Medicine = 10, Utilities = 11, Transport = 13, Retail = 15, Property = 17, Mixed = 20;

constexpr std::string_view RegionNames[] = {"北京", "上海", "深圳", "广东", "浙江", "江苏", "山东", "福建",
                                            "四川", "湖北", "湖南", "安徽", "河南", "河北", "辽宁", "天津",
                                            "重庆", "陕西", "江西", "吉林", "云南", "新疆"};

constexpr std::string_view FirstCharacters =
    "澜岳枫栩晟琪珩沐昊瀚骏霖芮宸璟朗峻翎泓熙锦岚铭润景嘉启卓睿禾辰煜松柏鹤砚舟穗屹沛";
constexpr std::string_view SecondCharacters =
    "川源泽峰宇瑞达盛邦恒越航晖岭湾丰隆驰拓融桥谷洲原林海帆石光远弘庭衡川溪野渡坤凌安";
constexpr std::size_t CharacterBytes = 2;

/// How the exchanges' English short names spell the characters and words of the invented names.
constexpr std::pair<std::string_view, std::string_view> Spellings[] = {
    {"澜", "LAN"},        {"岳", "YUE"},       {"枫", "FENG"},       {"栩", "XU"},        {"晟", "SHENG"},
    {"琪", "QI"},         {"珩", "HENG"},      {"沐", "MU"},         {"昊", "HAO"},       {"瀚", "HAN"},
    {"骏", "JUN"},        {"霖", "LIN"},       {"芮", "RUI"},        {"宸", "CHEN"},      {"璟", "JING"},
    {"朗", "LANG"},       {"峻", "JUN"},       {"翎", "LING"},       {"泓", "HONG"},      {"熙", "XI"},
    {"锦", "JIN"},        {"岚", "LAN"},       {"铭", "MING"},       {"润", "RUN"},       {"景", "JING"},
    {"嘉", "JIA"},        {"启", "QI"},        {"卓", "ZHUO"},       {"睿", "RUI"},       {"禾", "HE"},
    {"辰", "CHEN"},       {"煜", "YU"},        {"松", "SONG"},       {"柏", "BAI"},       {"鹤", "HE"},
    {"砚", "YAN"},        {"舟", "ZHOU"},      {"穗", "SUI"},        {"屹", "YI"},        {"沛", "PEI"},
    {"川", "CHUAN"},      {"源", "YUAN"},      {"泽", "ZE"},         {"峰", "FENG"},      {"宇", "YU"},
    {"瑞", "RUI"},        {"达", "DA"},        {"盛", "SHENG"},      {"邦", "BANG"},      {"恒", "HENG"},
    {"越", "YUE"},        {"航", "HANG"},      {"晖", "HUI"},        {"岭", "LING"},      {"湾", "WAN"},
    {"丰", "FENG"},       {"隆", "LONG"},      {"驰", "CHI"},        {"拓", "TUO"},       {"融", "RONG"},
    {"桥", "QIAO"},       {"谷", "GU"},        {"洲", "ZHOU"},       {"原", "YUAN"},      {"林", "LIN"},
    {"海", "HAI"},        {"帆", "FAN"},       {"石", "SHI"},        {"光", "GUANG"},     {"远", "YUAN"},
    {"弘", "HONG"},       {"庭", "TING"},      {"衡", "HENG"},       {"溪", "XI"},        {"野", "YE"},
    {"渡", "DU"},         {"坤", "KUN"},       {"凌", "LING"},       {"安", "AN"},

    {"农业", "AGRI"},     {"种业", "SEED"},    {"牧业", "RANCH"},    {"渔业", "FISH"},    {"矿业", "MINING"},
    {"煤业", "COAL"},     {"能源", "ENERGY"},  {"资源", "RES"},      {"食品", "FOOD"},    {"酒业", "WINE"},
    {"乳业", "DAIRY"},    {"糖业", "SUGAR"},   {"纺织", "TEXTILE"},  {"服饰", "APPAREL"}, {"家纺", "HOMETEX"},
    {"丝绸", "SILK"},     {"家居", "HOME"},    {"木业", "WOOD"},     {"纸业", "PAPER"},   {"包装", "PACK"},
    {"印务", "PRINT"},    {"化工", "CHEM"},    {"石化", "PETRO"},    {"新材", "MATL"},    {"化纤", "FIBER"},
    {"电子", "ELEC"},     {"光电", "OPTO"},    {"微电", "MICRO"},    {"精密", "PREC"},    {"钢铁", "STEEL"},
    {"铝业", "ALUM"},     {"铜业", "COPPER"},  {"建材", "BLDMAT"},   {"机械", "MACH"},    {"重工", "HEAVY"},
    {"电气", "ELECTRIC"}, {"汽车", "AUTO"},    {"药业", "PHARM"},    {"医药", "MED"},     {"生物", "BIO"},
    {"医疗", "HEALTH"},   {"电力", "POWER"},   {"水务", "WATER"},    {"燃气", "GAS"},     {"热电", "THERMAL"},
    {"建设", "CONST"},    {"路桥", "ROAD"},    {"建工", "ENG"},      {"园林", "GARDEN"},  {"物流", "LOGIS"},
    {"港务", "PORT"},     {"航运", "SHIP"},    {"高速", "EXPWY"},    {"科技", "TECH"},    {"软件", "SOFT"},
    {"信息", "INFO"},     {"通信", "TELECOM"}, {"百货", "DEPT"},     {"商贸", "TRADE"},   {"商业", "COMM"},
    {"银行", "BANK"},     {"证券", "SEC"},     {"信托", "TRUST"},    {"保险", "INS"},     {"地产", "PROP"},
    {"置业", "REALTY"},   {"城建", "URBAN"},   {"旅游", "TOUR"},     {"环保", "ENV"},     {"酒店", "HOTEL"},
    {"教育", "EDU"},      {"传媒", "MEDIA"},   {"影视", "FILM"},     {"出版", "PUBL"},    {"文化", "CULT"},
    {"控股", "HLDG"},     {"实业", "IND"},     {"集团", "GROUP"},    {"发展", "DEV"},     {"成长", "GROWTH"},
    {"价值", "VALUE"},    {"优选", "SELECT"},  {"红利", "DIVIDEND"}, {"稳健", "STABLE"},  {"转债", "CB"},
    {"企债", "BOND"},
};

/// The code tables' field for the English name holds 16 characters.
constexpr std::size_t EnglishNameLength = 16;

std::string_view SpellingOf(std::string_view chinese)
{
    const auto found = std::ranges::find(Spellings, chinese, &std::pair<std::string_view, std::string_view>::first);
    if (found == std::end(Spellings))
        throw std::logic_error("a name's character has no spelling");
    return found->second;
}

/// Cut to the code tables' field, as the vendors cut a long one.
std::string EnglishName(std::string name)
{
    if (name.size() > EnglishNameLength)
        name.resize(EnglishNameLength);
    return std::string(Trim(name));
}

/// The spelt company part of an English name: "LANCHUAN" of "LANCHUAN PHARM".
std::string_view StemOf(const Security& security)
{
    return std::string_view(security.englishName).substr(0, security.englishName.find(' '));
}

std::string_view Pick(Dice& dice, std::string_view text, std::size_t characters)
{
    const std::size_t bytes = characters * CharacterBytes;
    return text.substr(dice.Below(static_cast<int>(text.size() / bytes)) * bytes, bytes);
}

double Spread(Dice& dice, double median, double deviation)
{
    return median * std::exp(deviation * dice.Bell());
}

Security NewSecurity(const Dice& market, Exchange exchange, Kind kind, std::string code, std::string name = {},
                     std::string englishName = {})
{
    Security security;
    security.dice = market.For(static_cast<std::uint64_t>(exchange)).For(code);
    security.code = std::move(code);
    security.name = std::move(name);
    security.englishName = EnglishName(std::move(englishName));
    security.exchange = exchange;
    security.kind = kind;
    return security;
}

void SetDecimals(Security& security, int decimals)
{
    security.decimals = decimals;
    security.tick = static_cast<Price>(std::lround(std::pow(10, 4 - decimals)));
}

/// The spread table of the Hong Kong exchange, as far as the practice prices reach.
Price HongKongTick(double price)
{
    return price < 10 ? 100 : price < 20 ? 200 : 500;
}

/// Every third Hong Kong share is a mainland company's H share and the next a red chip; every fourth from the second is
/// a conglomerate, and every other one from the first a blue chip, so that each group has members from two shares on.
std::uint8_t HongKongGroupsAt(int placeOnBoard)
{
    using namespace HongKongGroup;
    const int third = placeOnBoard % 3;
    return static_cast<std::uint8_t>((placeOnBoard % 2 == 0 ? BlueChip : 0) | (third == 0 ? HShare : 0) |
                                     (third == 1 ? RedChip : 0) | (placeOnBoard % 4 == 1 ? Conglomerate : 0));
}

/// A run of consecutive codes of one kind.
struct Board {
    Exchange exchange;
    Kind kind;
    int firstCode;
    int count;
};

class Lister {
public:
    explicit Lister(const Dice& dice) : m_dice(dice) {}

    void AddBoard(const Board& board, std::vector<Security>& out)
    {
        for (int n = 0; n < board.count; ++n) {
            const int number = board.firstCode + n;
            Security security =
                NewSecurity(m_dice, board.exchange, board.kind,
                            board.exchange == HongKong ? Format("%05d", number) : Format("%06d", number));
            Dice dice = security.dice.For("traits");
            if (security.IsStock())
                MakeCompany(security, dice, n);
            else if (board.kind < Kind::GovernmentBond)
                MakeFund(security, dice);
            else
                MakeBond(security, dice, n);
            out.push_back(std::move(security));
        }
    }

private:
    /// A name not yet given, and its English name.
    void Name(Security& security, Dice& dice, std::string_view endings)
    {
        for (;;) {
            const std::string_view first = Pick(dice, FirstCharacters, 1), second = Pick(dice, SecondCharacters, 1);
            const std::string_view ending = Pick(dice, endings, 2);
            std::string name = Format("%s%s%s", first, second, ending);
            if (m_names.insert(name).second) {
                security.name = std::move(name);
                security.englishName =
                    EnglishName(Format("%s%s %s", SpellingOf(first), SpellingOf(second), SpellingOf(ending)));
                return;
            }
        }
    }

    void MakeCompany(Security& stock, Dice& dice, int placeOnBoard)
    {
        stock.industry = dice.Below(std::size(IndustryRows));
        stock.region = dice.Below(std::size(RegionNames));
        Name(stock, dice, IndustryRows[stock.industry].nameEndings);

        // The first codes of the main boards are the ones people try first: make them the large caps.
        const bool blueChip = stock.kind == Kind::MainBoard && placeOnBoard < 40;
        const double value = Spread(dice,
                                    blueChip                        ? 1.2e11
                                    : stock.kind == Kind::MainBoard ? 9e9
                                                                    : 5e9,
                                    blueChip ? 0.5 : 0.8);
        stock.anchor = std::max(blueChip ? 14.0 : 4.0, Spread(dice, 15, 0.6));
        stock.shares = std::llround(value / stock.anchor / 1e4) * 10000;
        stock.floatPart = dice.Between(0.45, 1);
        stock.beta = dice.Between(0.7, 1.3);
        stock.volatility = dice.Between(0.012, 0.022) * (blueChip ? 0.65 : 1);
        stock.turnover = Spread(dice, blueChip ? 0.008 : 0.02, 0.4);
        stock.longestPause = blueChip ? 2 : 3 + dice.Below(5);
        if (!blueChip && dice.Chance(0.08))
            stock.firstDay = dice.Below(2000);

        if (stock.kind == Kind::BShare) {
            stock.name.replace(3 * CharacterBytes, CharacterBytes, "Ｂ");
            stock.englishName = Format("%s B", StemOf(stock));
            if (stock.exchange == Shanghai)
                SetDecimals(stock, 3);
        } else if (stock.exchange == HongKong) {
            SetDecimals(stock, 3);
            stock.tick = HongKongTick(stock.anchor);
            stock.lot = 500;
            stock.limit = 0;
            stock.hongKongGroups = HongKongGroupsAt(placeOnBoard);
        }
    }

    void MakeFund(Security& fund, Dice& dice)
    {
        Name(fund, dice, "成长价值优选红利稳健");
        SetDecimals(fund, 3);
        fund.anchor = dice.Between(0.8, 2);
        fund.shares = 1'000'000'000;
        fund.beta = dice.Between(0.5, 0.9);
        fund.volatility = 0.004;
        fund.turnover = 0.005;
        fund.longestPause = 20;
    }

    void MakeBond(Security& bond, Dice& dice, int placeOnBoard)
    {
        const bool convertible = bond.kind == Kind::ConvertibleBond;
        if (bond.kind == Kind::GovernmentBond) {
            const std::string series = Format("%02d%02d", 15 - static_cast<int>(bond.exchange), placeOnBoard + 1);
            bond.name = "国债" + series;
            bond.englishName = "TREASURY " + series;
        } else {
            Name(bond, dice, convertible ? "转债" : "企债");
        }
        SetDecimals(bond, 3);
        bond.lot = bond.exchange == Shenzhen ? 10 : 1;
        bond.limit = 0;
        bond.anchor = convertible ? dice.Between(105, 135) : dice.Between(98, 103);
        bond.shares = 20'000'000;
        bond.beta = convertible ? 0.4 : 0;
        bond.volatility = convertible ? 0.006 : 0.0006;
        bond.turnover = 0.005;
        bond.longestPause = convertible ? 10 : 60;
    }

    Dice m_dice;
    std::set<std::string> m_names;
};

std::vector<Board> Boards(int stockCount)
{
    const int small = stockCount * 22 / 100;
    const int shenzhenMain = stockCount * 12 / 100;
    const int few = std::clamp(stockCount / 250, 2, 20);
    return {
        {Shenzhen, Kind::MainBoard, 1, shenzhenMain},
        {Shenzhen, Kind::SmallBoard, 2001, small},
        {Shenzhen, Kind::GrowthBoard, 300001, small},
        {Shanghai, Kind::MainBoard, 600000, stockCount - shenzhenMain - 2 * small},
        {Shenzhen, Kind::BShare, 200001, few},
        {Shanghai, Kind::BShare, 900901, few},
        {HongKong, Kind::MainBoard, 1, few},
        {Shenzhen, Kind::ClosedFund, 184601, few},
        {Shenzhen, Kind::ListedFund, 160101, few},
        {Shanghai, Kind::ClosedFund, 500001, few},
        {Shenzhen, Kind::GovernmentBond, 101501, few},
        {Shenzhen, Kind::CorporateBond, 112001, few},
        {Shenzhen, Kind::ConvertibleBond, 128001, few},
        {Shanghai, Kind::GovernmentBond, 19401, few},
        {Shanghai, Kind::CorporateBond, 122001, few},
        {Shanghai, Kind::ConvertibleBond, 113001, few},
    };
}

void RankBySize(std::span<Security> securities)
{
    std::vector<Security*> stocks;
    for (Security& security : securities)
        if (security.IsAShare())
            stocks.push_back(&security);
    std::ranges::stable_sort(stocks, std::greater{},
                             [](const Security* s) { return s->anchor * static_cast<double>(s->shares); });
    std::map<Exchange, int> ranked;
    for (int rank = 0; Security * stock : stocks) {
        stock->sizeRank = rank++;
        stock->exchangeRank = ranked[stock->exchange]++;
    }
}

/// An H share is the Hong Kong listing of a mainland company: the n-th of them is the same company as the n-th
/// largest A share, under its name. It is listed at a discount to it that differs from pair to pair, and since both
/// follow the market and their industry alike and are drawn back to their listing prices, the premium drifts about it.
void PairHShares(std::span<Security> securities)
{
    std::vector<Security*> aShares(securities.size(), nullptr);
    for (Security& security : securities)
        if (security.sizeRank >= 0)
            aShares[security.sizeRank] = &security;
    for (int pairs = 0; Security & share : securities) {
        if (!(share.hongKongGroups & HongKongGroup::HShare) || !aShares[pairs])
            continue;
        const Security& aShare = *aShares[pairs++];
        share.pairedWith = static_cast<int>(&aShare - securities.data());
        share.name = aShare.name;
        // The company's whole name, marked as its H share: "LANCHUAN PHARM H".
        const std::string_view company = aShare.englishName;
        share.englishName = Format("%s H", Trim(company.substr(0, EnglishNameLength - 2)));
        share.industry = aShare.industry;
        share.region = aShare.region;
        share.beta = aShare.beta;
        const double discount = share.dice.For("premium").Between(0.1, 0.45);
        share.anchor = aShare.anchor * (1 - discount) / YuanPerHongKongDollar;
        share.tick = HongKongTick(share.anchor);
    }
}

using Membership = std::function<bool(const Security&)>;

struct IndexRow {
    Exchange exchange;
    std::string_view code;
    std::string_view name;
    std::string_view englishName;
    double firstLevel;
    Membership holds;
};

Membership AllStocks(Exchange exchange)
{
    return [=](const Security& s) { return s.exchange == exchange && s.IsStock(); };
}

Membership Largest(Exchange exchange, int count = 1'000'000)
{
    return [=](const Security& s) { return s.exchange == exchange && s.IsAShare() && s.exchangeRank < count; };
}

Membership Ranked(int from, int to)
{
    return [=](const Security& s) { return s.sizeRank >= from && s.sizeRank < to; };
}

Membership OfKinds(Exchange exchange, Kind first, Kind last)
{
    return [=](const Security& s) { return s.exchange == exchange && s.kind >= first && s.kind <= last; };
}

Membership OfKind(Exchange exchange, Kind kind)
{
    return OfKinds(exchange, kind, kind);
}

Membership InHongKongGroup(std::uint8_t group)
{
    return [=](const Security& s) { return s.exchange == HongKong && s.IsStock() && s.hongKongGroups & group; };
}

Membership InIndustries(Exchange exchange, int first, int last)
{
    return [=](const Security& s) {
        return s.exchange == exchange && s.IsAShare() && s.industry >= first && s.industry <= last;
    };
}

std::vector<IndexRow> IndexRows(int stockCount)
{
    const int midCapsFrom = std::min(300, stockCount / 2);
    std::vector<IndexRow> rows = {
        {Shanghai, "999999", "上证指数", "SSE COMPOSITE", 3200, AllStocks(Shanghai)},
        {Shanghai, "999998", "上证Ａ股", "SSE A SHARE", 3350, Largest(Shanghai)},
        {Shanghai, "999997", "上证Ｂ股", "SSE B SHARE", 300, OfKind(Shanghai, Kind::BShare)},
        {Shanghai, "999996", "工业指数", "SSE INDUSTRIAL", 2700, InIndustries(Shanghai, Food, Medicine)},
        {Shanghai, "999995", "商业指数", "SSE COMMERCIAL", 3100, InIndustries(Shanghai, Retail, Retail)},
        {Shanghai, "999994", "地产指数", "SSE PROPERTY", 5200, InIndustries(Shanghai, Property, Property)},
        {Shanghai, "999993", "公用指数", "SSE UTILITIES", 5000, InIndustries(Shanghai, Utilities, Transport)},
        {Shanghai, "999992", "综合事业", "SSE CONGLOMERATE", 2800, InIndustries(Shanghai, Mixed, Mixed)},
        {Shanghai, "999991", "上证180", "SSE 180", 8200, Largest(Shanghai, 180)},
        {Shanghai, "999990", "基金指数", "SSE FUND", 6200, OfKind(Shanghai, Kind::ClosedFund)},
        {Shanghai, "999989", "国债指数", "SSE TREASURY", 160, OfKind(Shanghai, Kind::GovernmentBond)},
        {Shanghai, "999988", "企债指数", "SSE CORP BOND", 210, OfKind(Shanghai, Kind::CorporateBond)},
        {Shanghai, "999987", "上证５０", "SSE 50", 2700, Largest(Shanghai, 50)},
        {Shanghai, "999986", "红利指数", "SSE DIVIDEND", 2900, Largest(Shanghai, 100)},
        {Shanghai, "000300", "沪深300", "CSI 300", 3800, Ranked(0, 300)},
        {Shanghai, "990905", "中证500", "CSI 500", 5800, Ranked(midCapsFrom, midCapsFrom + 500)},
        {Shenzhen, "399001", "深证成指", "SZSE COMPONENT", 10500, Largest(Shenzhen, 500)},
        {Shenzhen, "399002", "成份Ａ指", "SZSE COMP A", 12500, Largest(Shenzhen, 40)},
        {Shenzhen, "399003", "成份Ｂ指", "SZSE COMP B", 6500, OfKind(Shenzhen, Kind::BShare)},
        {Shenzhen, "399004", "深证100", "SZSE 100", 5200, Largest(Shenzhen, 100)},
        {Shenzhen, "399005", "中小板指", "SME INDEX", 6800, OfKind(Shenzhen, Kind::SmallBoard)},
        {Shenzhen, "399006", "创业板指", "CHINEXT INDEX", 2100, OfKind(Shenzhen, Kind::GrowthBoard)},
        {Shenzhen, "399100", "新指数", "SZSE NEW INDEX", 8500, Largest(Shenzhen)},
        {Shenzhen, "399101", "中小板综", "SME COMPOSITE", 11000, OfKind(Shenzhen, Kind::SmallBoard)},
        {Shenzhen, "399106", "深证综指", "SZSE COMPOSITE", 1950, AllStocks(Shenzhen)},
        {Shenzhen, "399107", "深证Ａ指", "SZSE A SHARE", 2050, Largest(Shenzhen)},
        {Shenzhen, "399108", "深证Ｂ指", "SZSE B SHARE", 1100, OfKind(Shenzhen, Kind::BShare)},
        {Shenzhen, "399130", "制造指数", "SZSE MANUFACTURE", 2200, InIndustries(Shenzhen, Food, Medicine)},
        {Shenzhen, "399300", "沪深300", "CSI 300", 3800, Ranked(0, 300)},
        {Shenzhen, "399305", "基金指数", "SZSE FUND", 6400, OfKinds(Shenzhen, Kind::ClosedFund, Kind::ListedFund)},
        {HongKong, "299001", "恒生指数", "HANG SENG INDEX", 22000, AllStocks(HongKong)},
        {HongKong, "299008", "恒生国企", "HS CHINA ENT", 8000, InHongKongGroup(HongKongGroup::HShare)},
        {HongKong, "299009", "恒生中资", "HS CHINA AFFIL", 4000, InHongKongGroup(HongKongGroup::RedChip)},
    };
    for (int n = 0; const IndustryRow& industry : IndustryRows) {
        rows.push_back({Shenzhen, industry.indexCode, industry.indexName, industry.indexEnglishName, 1500,
                        InIndustries(Shenzhen, n, n)});
        ++n;
    }
    return rows;
}

/// Lists the indexes that have members, and marks those members.
std::vector<Security> ListIndexes(const Dice& dice, std::span<Security> members, int stockCount)
{
    std::vector<Security> indexes;
    for (const IndexRow& row : IndexRows(stockCount)) {
        Security index = NewSecurity(dice, row.exchange, Kind::Index, std::string(row.code), std::string(row.name),
                                     std::string(row.englishName));
        int count = 0;
        double betas = 0;
        for (Security& member : members) {
            if (row.holds(member)) {
                member.indexes |= std::uint64_t{1} << indexes.size();
                betas += member.beta;
                ++count;
            }
        }
        if (count == 0)
            continue;
        index.limit = 0;
        index.anchor = row.firstLevel;
        index.beta = betas / count;
        index.volatility = 0.003 * index.beta;
        indexes.push_back(std::move(index));
    }
    return indexes;
}

struct EtfRow {
    Exchange exchange;
    std::string_view code;
    std::string_view name;
    std::string_view englishName;
    std::string_view indexCode;
    double ratio;
    double limitDays = 0;
};

constexpr EtfRow Etfs[] = {
    {Shanghai, "510050", "50ETF", "SSE 50 ETF", "999987", 0.001},
    {Shanghai, "510180", "180ETF", "SSE 180 ETF", "999991", 0.0004, 0.1},
    {Shanghai, "510300", "300ETF", "CSI 300 ETF", "000300", 0.001},
    {Shanghai, "510500", "500ETF", "CSI 500 ETF", "990905", 0.001},
    {Shanghai, "510880", "红利ETF", "SSE DIVIDEND ETF", "999986", 0.001},
    {Shenzhen, "159901", "深100ETF", "SZSE 100 ETF", "399004", 0.001},
    {Shenzhen, "159902", "中小板", "SME ETF", "399005", 0.0005},
    {Shenzhen, "159915", "创业板", "CHINEXT ETF", "399006", 0.001},
    {Shenzhen, "159919", "300ETF", "CSI 300 ETF SZ", "399300", 0.001},
};

void AddEtfs(const Dice& dice, std::vector<Security>& securities)
{
    for (const EtfRow& row : Etfs) {
        Security etf = NewSecurity(dice, row.exchange, Kind::Etf, std::string(row.code), std::string(row.name),
                                   std::string(row.englishName));
        SetDecimals(etf, 3);
        etf.underlying = FindCode(securities, row.exchange, row.indexCode);
        etf.ratio = row.ratio;
        etf.limitDays = row.limitDays;
        etf.shares = 10'000'000'000;
        etf.volatility = 0.003;
        etf.turnover = 0.04;
        etf.longestPause = 2;
        securities.push_back(std::move(etf));
    }
}

/// The houses that issue the practice market's warrants and contracts.
constexpr std::string_view WarrantIssuers[] = {"岚信", "汀丰", "澄银", "穗瑞", "盈海", "碧川"};

/// How many months lie between January 2016 and a date's month.
int MonthsSince2016(int date)
{
    return (YearOf(date) - 2016) * 12 + MonthOf(date) - 1;
}

/// Terms that make the price that a warrant or contract wanders around its worth when its stock stands at its own.
/// Warrants are struck out of the money or near it and priced by Black and Scholes over half their term; a bull
/// contract is struck below the stock, a bear one above it, and worth what lies between strike and stock.
void SetWarrantTerms(Security& warrant, const Security& stock)
{
    Dice dice = warrant.dice.For("terms");
    WarrantTerms& terms = warrant.warrant;
    const bool contract = warrant.kind == Kind::BullContract || warrant.kind == Kind::BearContract;
    const bool upward = warrant.kind == Kind::CallWarrant || warrant.kind == Kind::BullContract;
    const double spot = stock.anchor * Yuan;
    terms.issuer = WarrantIssuers[dice.Below(std::ssize(WarrantIssuers))];
    terms.perShare = stock.anchor >= 20 ? 10 : 1;
    terms.termMonths = contract ? 3 + dice.Below(10) : 6 + dice.Below(19);
    terms.firstMonth = -dice.Below(terms.termMonths);
    if (contract) {
        const double room = dice.Between(0.06, 0.18);
        terms.strike = stock.OnTick(spot * (upward ? 1 - room : 1 + room));
        warrant.anchor = std::abs(spot - terms.strike) / Yuan / terms.perShare;
    } else {
        const double away = dice.Between(0.0, 0.25);
        terms.strike = stock.OnTick(spot * (upward ? 1 + away : 1 - away));
        const Contract option{.strike = terms.strike, .call = upward};
        warrant.anchor = OptionValue(option, spot, terms.termMonths / 24.0) / Yuan / terms.perShare;
    }
    warrant.anchor = std::max(0.01, warrant.anchor);
}

}  // namespace

int WarrantExpiry(const Security& warrant, int date)
{
    const WarrantTerms& terms = warrant.warrant;
    if (terms.termMonths <= 0)
        return 0;
    const int issue = (MonthsSince2016(date) - terms.firstMonth) / terms.termMonths;
    const int lastMonth = terms.firstMonth + (issue + 1) * terms.termMonths - 1;
    const int year = 2016 + lastMonth / 12, month = 1 + lastMonth % 12;
    int expiry = MakeDate(year, month, DaysInMonth(year, month));
    while (IsWeekend(expiry))
        expiry = AddDays(expiry, -1);
    return expiry;
}

namespace {

/// Each Hong Kong stock has a warrant and a contract of each side written on it, which an issuer of its own names
/// ("岚信"). Their prices wander by themselves, leaning the way that their stock's do, around what their terms make
/// them worth.
void AddHongKongWarrants(const Dice& dice, std::vector<Security>& securities)
{
    struct Side {
        Kind kind;
        int firstCode;
        const char* suffix;
        const char* englishSuffix;
        double beta;
    };
    constexpr Side Sides[] = {{Kind::CallWarrant, 10000, "购", "CALL", 4},
                              {Kind::PutWarrant, 20000, "沽", "PUT", -4},
                              {Kind::BullContract, 50000, "牛", "BULL", 6},
                              {Kind::BearContract, 60000, "熊", "BEAR", -6}};
    const std::size_t listed = securities.size();
    for (std::size_t id = 0, number = 1; id < listed; ++id) {
        if (securities[id].exchange != HongKong || !securities[id].IsStock())
            continue;
        for (const Side& side : Sides) {
            const Security& stock = securities[id];
            Security warrant = NewSecurity(dice, HongKong, side.kind, Format("%05d", side.firstCode + number), {},
                                           Format("%s %s", StemOf(stock), side.englishSuffix));
            SetDecimals(warrant, 3);
            warrant.writtenOn = static_cast<int>(id);
            warrant.lot = 10000;
            warrant.limit = 0;
            warrant.shares = 200'000'000;
            warrant.beta = side.beta;
            warrant.volatility = 0.05;
            warrant.turnover = 0.1;
            warrant.longestPause = 4;
            SetWarrantTerms(warrant, stock);
            // Named as the exchange lists them: the stock, the issuer, the side and the series.
            warrant.name =
                stock.name.substr(0, 2 * CharacterBytes) + std::string(warrant.warrant.issuer) + side.suffix + "一";
            securities.push_back(std::move(warrant));
        }
        ++number;
    }
}

/// Each cross rate is its two dollar rates combined: what the desk shows of the dollar gives the cross to its last
/// digit.
void AddCrossLegs(std::vector<Security>& securities)
{
    struct Cross {
        std::string_view code, first, second;
        bool divides;
    };
    static constexpr Cross Crosses[] = {
        {"EURJPY", "EURUSD", "USDJPY", false},
        {"EURGBP", "EURUSD", "GBPUSD", true},
        {"HKDCNY", "USDCNY", "USDHKD", true},
    };
    for (const Cross& cross : Crosses) {
        const int id = FindCode(securities, HongKong, cross.code);
        Security& rate = securities[id];
        rate.legs = {FindCode(securities, HongKong, cross.first), FindCode(securities, HongKong, cross.second),
                     cross.divides};
        rate.anchor = rate.legs.Of(securities[rate.legs.first].anchor, securities[rate.legs.second].anchor);
        // Today it follows its legs slot by slot, whichever of them trades; an earlier day runs from its open to its
        // close with the unrest of its first leg.
        rate.longestPause = 1;
        rate.volatility = securities[rate.legs.first].volatility;
    }
}

/// What the Hong Kong feed quotes beside the exchange's own securities, in the same market and hours: currencies,
/// metals, the Hong Kong banks' rates and those of the main currencies, and shares that trade in New York. Their prices
/// wander by themselves; the depositary shares lean on the market of their Hong Kong shares.
void AddQuotedBeside(const Dice& dice, std::vector<Security>& securities)
{
    struct Row {
        Kind kind;
        std::string_view code, name, englishName;
        double anchor;
        int decimals;
        double volatility;
    };
    static constexpr Row Rows[] = {
        {Kind::BaseRate, "USDHKD", "美元港元", "USDHKD", HongKongDollarsPerUsDollar, 4, 0.0003},
        {Kind::BaseRate, "USDCNY", "美元人民币", "USDCNY", YuanPerUsDollar, 4, 0.002},
        {Kind::BaseRate, "EURUSD", "欧元美元", "EURUSD", 1.08, 4, 0.005},
        {Kind::BaseRate, "GBPUSD", "英镑美元", "GBPUSD", 1.26, 4, 0.005},
        {Kind::BaseRate, "USDJPY", "美元日元", "USDJPY", 148, 2, 0.006},
        {Kind::BaseRate, "AUDUSD", "澳元美元", "AUDUSD", 0.66, 4, 0.006},
        // The crosses are made of the dollar's rates (below), every day and every tick.
        {Kind::CrossRate, "EURJPY", "欧元日元", "EURJPY", 0, 2, 0},
        {Kind::CrossRate, "EURGBP", "欧元英镑", "EURGBP", 0, 4, 0},
        {Kind::CrossRate, "HKDCNY", "港元人民币", "HKDCNY", 0, 4, 0},
        {Kind::Metal, "XAUUSD", "伦敦金", "XAUUSD GOLD", 2350, 2, 0.01},
        {Kind::Metal, "XAGUSD", "伦敦银", "XAGUSD SILVER", 28, 3, 0.018},
        {Kind::Metal, "XPTUSD", "伦敦铂金", "XPTUSD PLATINUM", 960, 2, 0.014},
        {Kind::Metal, "HKGOLD", "香港金", "HKGOLD TAEL", 21000, 0, 0.01},
        {Kind::HongKongRate, "HIBON", "港元隔夜", "HIBON HIBOR ON", 4.2, 4, 0.01},
        {Kind::HongKongRate, "HIB1W", "港元一星期", "HIB1W HIBOR 1W", 4.35, 4, 0.008},
        {Kind::HongKongRate, "HIB1M", "港元一个月", "HIB1M HIBOR 1M", 4.5, 4, 0.006},
        {Kind::HongKongRate, "HIB3M", "港元三个月", "HIB3M HIBOR 3M", 4.65, 4, 0.005},
        {Kind::HongKongRate, "HIB6M", "港元六个月", "HIB6M HIBOR 6M", 4.75, 4, 0.004},
        {Kind::HongKongRate, "HIB1Y", "港元一年", "HIB1Y HIBOR 1Y", 4.85, 4, 0.004},
        // The dollar's interbank rate is the practice world's one rate; the Hong Kong dollar's, pegged to it, lie
        // a little below it.
        {Kind::InternationalRate, "USD3M", "美元三个月", "USD3M LIBOR 3M", 100 * InterestRate, 4, 0.004},
        {Kind::InternationalRate, "EUR3M", "欧元三个月", "EUR3M EURIBOR 3M", 3.9, 4, 0.005},
        {Kind::InternationalRate, "GBP3M", "英镑三个月", "GBP3M LIBOR 3M", 5.2, 4, 0.004},
        {Kind::InternationalRate, "JPY3M", "日元三个月", "JPY3M TIBOR 3M", 0.15, 4, 0.01},
        {Kind::UsStock, "LANR", "澜瑞科技", "LANRUI TECH", 182, 2, 0.018},
        {Kind::UsStock, "MUYU", "沐宇电商", "MUYU COMMERCE", 96, 2, 0.022},
        {Kind::UsStock, "HAOS", "昊晟能源", "HAOSHENG ENERGY", 64, 2, 0.016},
        {Kind::UsStock, "JINF", "锦峰银行", "JINFENG BANK", 41, 2, 0.012},
    };
    // Their English names begin with their codes, by which the keyboard finds what has letters in Hong Kong.
    for (const Row& row : Rows) {
        Security security = NewSecurity(dice, HongKong, row.kind, std::string(row.code), std::string(row.name),
                                        std::string(row.englishName));
        SetDecimals(security, row.decimals);
        security.lot = 1;
        security.limit = 0;
        security.anchor = row.anchor;
        security.beta = row.kind == Kind::UsStock ? 1 : 0;
        security.volatility = row.volatility;
        security.shares = row.kind == Kind::UsStock ? 800'000'000 : 1'000'000'000;
        security.turnover = 0.004;
        security.longestPause = 2;
        securities.push_back(std::move(security));
    }
    AddCrossLegs(securities);

    // The first two Hong Kong shares are also traded in New York, five shares to a depositary share.
    constexpr double SharesPerDepositary = 5;
    const std::size_t listed = securities.size();
    for (std::size_t id = 0, count = 0; id < listed && count < 2; ++id) {
        const Security& share = securities[id];
        if (share.exchange != HongKong || !share.IsStock())
            continue;
        Security depositary = NewSecurity(dice, HongKong, Kind::UsDepositary, "ADR" + share.code.substr(2), share.name,
                                          Format("ADR%s %s", share.code.substr(2), StemOf(share)));
        depositary.pairedWith = static_cast<int>(id);
        depositary.lot = 1;
        depositary.limit = 0;
        depositary.anchor = share.anchor * SharesPerDepositary / HongKongDollarsPerUsDollar;
        depositary.beta = share.beta;
        depositary.volatility = share.volatility;
        depositary.shares = share.shares / 20;
        depositary.turnover = 0.004;
        depositary.longestPause = 4;
        securities.push_back(std::move(depositary));
        ++count;
    }
}

constexpr int Wednesday = 3, Friday = 5;

struct ContractMonth {
    int year;  // two digits
    int month;
    int expiry;
    int firstDay;
};

/// The day on which the contracts of a month expire, from any date of that month.
using ExpiryRule = std::function<int(int)>;

/// The third Friday, for instance, put off to a trading date of the mainland.
ExpiryRule OnWeekday(int ordinal, int dayOfWeek)
{
    return [=](int month) { return ExpiryDate(month, ordinal, dayOfWeek, Calendar::Mainland); };
}

/// Hong Kong's index futures expire on the business day before the last of their month.
int BeforeLastBusinessDay(int month)
{
    const int lastDay = AddDays(AddMonths(YearOf(month) * 10000 + MonthOf(month) * 100 + 1, 1), -1);
    const int lastBusinessDay = LatestTradingDate(lastDay, Calendar::HongKong);
    return LatestTradingDate(AddDays(lastBusinessDay, -1), Calendar::HongKong);
}

/// This month, the next, and the two quarter months after them, as of the last of the dates on which their exchange
/// opens.
std::vector<ContractMonth> ContractMonths(std::span<const int> dates, Calendar calendar, const ExpiryRule& expiryOf)
{
    const int today = LatestTradingDate(dates.back(), calendar);
    std::vector<ContractMonth> listed;
    for (int month = today; listed.size() < 4; month = AddMonths(month, 1)) {
        const int expiry = expiryOf(month);
        const bool quarter = MonthOf(month) % 3 == 0;
        if (expiry < today || (listed.size() >= 2 && !quarter))
            continue;
        const int opened = expiryOf(AddMonths(month, quarter ? -8 : -2));
        auto first = std::ranges::upper_bound(dates, opened);
        while (first < dates.end() - 1 && !IsTradingDate(*first, calendar))
            ++first;
        first = std::min(first, dates.end() - 1);
        listed.push_back({YearOf(month) % 100, MonthOf(month), expiry, static_cast<int>(first - dates.begin())});
    }
    return listed;
}

/// What every index future has: its month, its size, and a close and busy following of its index.
void SetIndexFutureTerms(Security& future, const ContractMonth& month, int multiplier, std::string_view venue)
{
    future.lot = 1;
    future.firstDay = month.firstDay;
    future.contract.expiry = month.expiry;
    future.contract.multiplier = multiplier;
    future.contract.venue = std::string(venue);
    future.volatility = 0.003;
    future.longestPause = 2;
}

/// The series that expires on the last of the dates on which the mainland's exchanges open, listed two months before.
ContractMonth ExpiringToday(std::span<const int> dates)
{
    const int today = LatestTradingDate(dates.back(), Calendar::Mainland);
    const auto first = std::max<std::ptrdiff_t>(0, std::ssize(dates) - 40);
    return {YearOf(today) % 100, MonthOf(today), today, static_cast<int>(first)};
}

constexpr int StandardUnit = 10000;
constexpr char StandardMark = 'M';

/// What sets the contracts of a series apart: standard, or adjusted after a distribution.
struct OptionSeries {
    char mark;           // the 12th character of the trading code
    int unit;            // shares per contract
    char style;          // 'E' European, 'A' American
    int codeOffset;      // keeps the codes apart from the standard contracts'
    bool daily = false;  // listed for one expiry day alone, under codes of that day
};
constexpr OptionSeries Standard{StandardMark, StandardUnit, 'E', 0};
constexpr OptionSeries AdjustedExpiringToday{'A', 10220, 'E', 200, true};
constexpr OptionSeries AdjustedAmerican{'A', 10220, 'A', 200};
/// Where the codes of the series of one expiry day begin, in the same units as the months' (four years of twelve).
constexpr int DailySeriesCodes = 50;

/// A distribution raises the unit and lowers the strike so that the contract's value stays, rounded to 0.001 yuan.
Price AdjustedStrike(Price strike, int unit)
{
    return static_cast<Price>(std::lround(static_cast<double>(strike) * StandardUnit / unit / 10)) * 10;
}

}  // namespace

std::span<const std::string_view> Industries()
{
    static const auto names = [] {
        std::vector<std::string_view> list;
        for (const IndustryRow& row : IndustryRows)
            list.push_back(row.name);
        return list;
    }();
    return names;
}

std::span<const std::string_view> IndustryClassCodes()
{
    static const auto codes = [] {
        std::vector<std::string_view> list;
        for (const IndustryRow& row : IndustryRows)
            list.push_back(row.classCode);
        return list;
    }();
    return codes;
}

std::span<const std::string_view> Regions()
{
    return RegionNames;
}

int FindCode(std::span<const Security> securities, Exchange exchange, std::string_view code)
{
    const auto found =
        std::ranges::find_if(securities, [&](const Security& s) { return s.exchange == exchange && s.code == code; });
    return found == securities.end() ? -1 : static_cast<int>(found - securities.begin());
}

std::vector<Security> ListSecurities(const Dice& dice, int stockCount)
{
    std::vector<Security> members;
    Lister lister(dice);
    for (const Board& board : Boards(stockCount))
        lister.AddBoard(board, members);
    RankBySize(members);

    std::vector<Security> securities = ListIndexes(dice, members, stockCount);
    std::ranges::move(members, std::back_inserter(securities));
    PairHShares(securities);
    AddEtfs(dice, securities);
    AddHongKongWarrants(dice, securities);
    AddQuotedBeside(dice, securities);
    return securities;
}

std::vector<Security> ListFutures(const Dice& dice, std::string_view prefix, int multiplier, std::span<const int> dates)
{
    std::vector<Security> futures;
    for (const ContractMonth& month : ContractMonths(dates, Calendar::Mainland, OnWeekday(3, Friday))) {
        const std::string code = Format("%s%02d%02d", prefix, month.year, month.month);
        Security future = NewSecurity(dice, Futures, Kind::Future, code, code, code);
        SetIndexFutureTerms(future, month, multiplier, "CFFEX");
        future.decimals = 1;
        future.tick = Yuan / 5;
        future.shares = 80'000;
        future.turnover = 0.7;
        futures.push_back(std::move(future));
    }
    return futures;
}

std::vector<Security> ListHongKongFutures(const Dice& dice, std::string_view prefix, std::string_view name,
                                          int multiplier, std::span<const int> dates)
{
    constexpr std::string_view MonthNames[] = {"当月", "下月", "季一", "季二"};
    std::vector<Security> futures;
    for (int place = 0; const ContractMonth& month : ContractMonths(dates, Calendar::HongKong, BeforeLastBusinessDay)) {
        Security future = NewSecurity(dice, HongKong, Kind::Future, Format("%s%02d", prefix, place + 1),
                                      Format("%s%s", name, MonthNames[place]),
                                      Format("%s %02d%02d", prefix, month.year, month.month));
        // The code names the place among the months, not the month, so the dice must not follow it.
        future.dice = dice.For(static_cast<std::uint64_t>(HongKong)).For(prefix).For(month.year * 100 + month.month);
        SetIndexFutureTerms(future, month, multiplier, "HKFE");
        SetDecimals(future, 0);
        future.limit = 0;
        future.shares = 120'000;
        future.turnover = 0.6;
        futures.push_back(std::move(future));
        ++place;
    }
    return futures;
}

namespace {

/// A commodity future's product: two months of it are listed.
struct CommodityProduct {
    std::string_view prefix, name, venue;
    int multiplier;
    Price tick;
    double anchor;        ///< yuan a unit
    double limit = 0.05;  ///< of the previous settlement
};

std::vector<Security> ListCommodityMonths(const Dice& dice, std::span<const CommodityProduct> products,
                                          std::span<const int> dates)
{
    constexpr int Months = 2;
    std::vector<Security> futures;
    for (const CommodityProduct& product : products) {
        const auto months = ContractMonths(dates, Calendar::Mainland, OnWeekday(3, Friday));
        for (int n = 0; n < Months; ++n) {
            const ContractMonth& month = months[n];
            // Zhengzhou writes the year with one digit, the other two with two; Dalian and Shanghai in small letters.
            const std::string code = product.venue == "CZCE"
                                         ? Format("%s%d%02d", product.prefix, month.year % 10, month.month)
                                         : Format("%s%02d%02d", product.prefix, month.year, month.month);
            // The code tables give English names in capitals.
            Security future = NewSecurity(dice, Futures, Kind::Future, code,
                                          Format("%s%02d%02d", product.name, month.year, month.month), ToUpper(code));
            future.decimals = product.tick >= Yuan ? 0 : product.tick >= Yuan / 10 ? 1 : 2;
            future.tick = product.tick;
            future.lot = 1;
            future.limit = product.limit;
            future.contract.expiry = month.expiry;
            future.contract.multiplier = product.multiplier;
            future.contract.venue = product.venue;
            future.anchor = product.anchor;
            future.beta = 0.3;
            future.volatility = 0.012;
            future.shares = 120'000;
            future.turnover = 0.8;
            future.longestPause = 2;
            futures.push_back(std::move(future));
        }
    }
    return futures;
}

}  // namespace

std::vector<Security> ListCommodityFutures(const Dice& dice, std::span<const int> dates)
{
    static constexpr CommodityProduct Products[] = {
        {"SR", "白糖", "CZCE", 10, Yuan, 6200},
        {"CF", "棉花", "CZCE", 5, 5 * Yuan, 15500},
        {"m", "豆粕", "DCE", 10, Yuan, 3300},
        {"i", "铁矿石", "DCE", 100, Yuan / 2, 780},
    };
    return ListCommodityMonths(dice, Products, dates);
}

std::vector<Security> ListShanghaiFutures(const Dice& dice, std::span<const int> dates)
{
    // Gold is quoted in yuan a gram on a step of two fen; the others in yuan a tonne.
    static constexpr CommodityProduct Products[] = {
        {"cu", "沪铜", "SHFE", 5, 10 * Yuan, 76000, 0.08},
        {"al", "沪铝", "SHFE", 5, 5 * Yuan, 20500, 0.08},
        {"au", "沪金", "SHFE", 1000, Yuan / 50, 620, 0.10},
        {"rb", "螺纹钢", "SHFE", 10, Yuan, 3600, 0.07},
    };
    return ListCommodityMonths(dice, Products, dates);
}

Price StrikeAt(int place)
{
    Price from = 0;
    for (const StrikeBand& band : StrikeBands) {
        const int places = (band.upTo - from) / band.step;
        if (place <= places)
            return from + place * band.step;
        place -= places;
        from = band.upTo;
    }
    return from;
}

int NearestStrike(Price price)
{
    int place = 1;
    while (StrikeAt(place) < price)
        ++place;
    return price - StrikeAt(place - 1) < StrikeAt(place) - price ? place - 1 : place;
}

std::vector<Security> ListOptions(const Dice& dice, const Security& etf, Price price, const OptionChain& chain,
                                  std::span<const int> dates)
{
    const int middle = std::max(NearestStrike(price), chain.strikesEachSide + 1);
    // Two series share a range of codes, month by month; later ones have ranges of their own.
    const int codeBase = 10'000'000 + chain.series / 2 * 500'000;

    // The series that expires on the market's date is listed anew each day. Its codes name that day, apart from the
    // months' codes, so that no code of a contract that has expired comes back within the month for a later expiry.
    const auto numberOf = [&](const ContractMonth& month, const OptionSeries& kind, int step, bool call) {
        const int series = kind.daily ? DailySeriesCodes + DayOf(month.expiry) : month.year % 4 * 12 + month.month;
        return codeBase + (series * 2 + chain.series % 2) * 1000 + (step + kind.codeOffset) * 2 + !call;
    };

    std::vector<Security> options;
    const auto list = [&](const ContractMonth& month, const OptionSeries& kind, int step, bool call) {
        // The code spells the terms, so a contract keeps it from day to day.
        const int number = numberOf(month, kind, step, call);
        const Price strike = kind.unit == StandardUnit ? StrikeAt(step) : AdjustedStrike(StrikeAt(step), kind.unit);
        const int thousandths = strike / 10;
        Security option = NewSecurity(dice, Shanghai, Kind::Option, std::to_string(number),
                                      Format("%s%s%d月%d%s", etf.name, call ? "购" : "沽", month.month, thousandths,
                                             kind.mark == StandardMark ? "" : "A"));
        SetDecimals(option, 4);
        option.lot = 1;
        option.firstDay = month.firstDay;
        option.contract = {
            Format("%s%c%02d%02d%c%05d", etf.code, call ? 'C' : 'P', month.year, month.month, kind.mark, thousandths),
            month.expiry,
            kind.unit,
            strike,
            call,
            kind.style,
            kind.style == 'A' ? dates[month.firstDay] : month.expiry};
        option.shares = kind.unit == StandardUnit ? 30'000 : 6'000;
        option.beta = call ? 10 : -10;
        option.volatility = 0.03;
        option.turnover = 0.5;
        option.longestPause = 4;
        options.push_back(std::move(option));
    };

    std::vector<ContractMonth> months = ContractMonths(dates, Calendar::Mainland, OnWeekday(4, Wednesday));
    months.resize(std::min<std::size_t>(months.size(), static_cast<std::size_t>(chain.months)));
    for (const ContractMonth& month : months)
        for (int step = middle - chain.strikesEachSide; step <= middle + chain.strikesEachSide; ++step)
            for (const bool call : {true, false})
                list(month, Standard, step, call);

    // A few contracts adjusted after a distribution. Those expiring today can be exercised today although they are
    // European; the American ones may be exercised any day.
    if (chain.adjusted == OptionChain::Adjusted::None)
        return options;
    const bool expiringToday = chain.adjusted == OptionChain::Adjusted::ExpiringToday;
    const OptionSeries& adjusted = expiringToday ? AdjustedExpiringToday : AdjustedAmerican;
    const ContractMonth month = expiringToday ? ExpiringToday(dates) : months.front();
    for (int step = middle - 1; step <= middle + 1; ++step)
        for (const bool call : {true, false})
            list(month, adjusted, step, call);
    return options;
}

}  // namespace tt::practice
