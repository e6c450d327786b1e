/*
 * Keeps the catalogue of ETFs that the quote service lists, along with the rules for their files,
 * texts and kinds. The whole list and one list per account link sit behind one mutex, and callers
 * get copies. A link's list must be loaded before the broker's answer can narrow it, and it is
 * handed out only after that answer. Free functions check a creation and redemption list, lay it
 * out as text and name its files. A second class sorts codes into cross-market, cross-border and
 * ordinary ones from the settings, and adds cross-market codes as it learns them.
 */
#include "trading/core/fundbaskets/EtfCatalog.h"

#include "base/Format.h"
#include "base/Text.h"
#include "quotes/hub/api/Codes.h"
#include "trading/core/api/LockedCopy.h"

#include <algorithm>
#include <cctype>

namespace tt::trading::fundbaskets {
namespace {

constexpr std::string_view kCrossMarketSection = "VQKSETF", kCrossBorderSection = "VQKJETF";
constexpr std::uint32_t kEtfType = 35;
constexpr std::size_t kMostCodeLength = 8;

bool IsAlphanumeric(std::string_view text)
{
    // The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 can
    // be. An empty text passes, so callers test for that themselves.
    return std::ranges::all_of(text, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string_view SubstitutionText(quotes::EtfSubstitution substitution)
{
    // The flag's value is the index, so the order of the texts must follow the enumeration.
    constexpr std::string_view kTexts[] = {
        "不允许", "允许", "必须", "深市股票-退补", "深市股票-必须", "非沪深市场-退补", "非沪深市场-必须"};
    // A negative flag turns into a huge index and so fails this test too.
    const auto index = static_cast<std::size_t>(substitution);
    return index < std::size(kTexts) ? kTexts[index] : std::string_view();
}

std::string SubstitutionCell(quotes::EtfSubstitution substitution)
{
    // A flag that no text names shows as its number.
    const std::string_view text = SubstitutionText(substitution);
    return text.empty() ? Format("%d", static_cast<int>(substitution)) : std::string(text);
}

std::string CodeKey(int n)
{
    return Format("Code%d", n);
}

std::vector<std::string> ReadCodes(const IniFile& settings, std::string_view section)
{
    // Empty keys are skipped, so a code's place in the result need not be the number of its key.
    std::vector<std::string> codes;
    for (int n = 0; n < CKSKJEtfMgr::kMostCodes; ++n) {
        const std::string code(CutText(settings.GetText(section, CodeKey(n)), 7));
        if (!code.empty())
            codes.push_back(code);
    }
    return codes;
}

}  // namespace

bool IsSafeEtfKey(std::string_view code, std::string_view market)
{
    // Letters and digits alone keep path separators and dots out of the file names built from the
    // key. "159901" with "SZ" passes; an empty code, one of nine characters or a market of one
    // letter does not.
    return !code.empty() && code.size() <= kMostCodeLength && IsAlphanumeric(code) && market.size() >= 2 &&
           market.size() <= 3 &&
           std::ranges::all_of(market, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string EtfListPath(std::string_view code, std::string_view market)
{
    // "159901" and "SZ" give basedata\SZ159901.ETF: the market comes first.
    return Format("basedata\\%s%s.ETF", market, code);
}

std::string EtfHistoryFolder()
{
    return "basedata\\HISETFDetail";
}

std::string EtfHistoryName(std::string_view code, std::string_view market, int date)
{
    // The date is one decimal number, year, month, day: / 10000 leaves the year, / 100 % 100 the
    // month and % 100 the day.
    return Format("%s%s_%04d%02d%02d.etf", market, code, date / 10000, date / 100 % 100, date % 100);
}

std::string EtfHistoryPath(std::string_view code, std::string_view market, int date)
{
    return EtfHistoryFolder() + "\\" + EtfHistoryName(code, market, date);
}

ListCheck CheckList(const quotes::VQETFCreationRedemptionList& list, int marketDate)
{
    // A day of 0 is refused even if the market date is 0 as well. The date is tested before the
    // contents, so an empty list of another day reports WrongDate.
    if (list.tradingDay == 0 || list.tradingDay != marketDate)
        return ListCheck::WrongDate;
    return list.components.empty() ? ListCheck::Empty : ListCheck::Good;
}

// Lines end in "\r\n", the separator at which the view's text pane splits them.
std::string DetailText(const quotes::VQETFCreationRedemptionList& list)
{
    const std::string rule(74, '-');
    const std::pair<std::string_view, std::string> head[] = {
        {"拟合指数代码=", list.indexCode.str()},
        {"申购赎回代码=", list.creationCode.str()},
        {"最小申购赎回份额=", Format("%d", list.unit)},
        {"现金替代比例上限=", Format("%.3f", list.maxCashRatio)},
        {"是否需要公布IOPV信息=", list.publishesIopv ? "发布" : "不发布"},
        {"基金当天申购赎回状态=", list.open ? "允许" : "禁止"},
        {"成份股数量=", Format("%d", list.components.size())},
        {"预估现金差额=", Format("%.2f", list.estimateCashComponent)},
        {"T日日期=", Format("%d", list.tradingDay)},
        {"T-1日日期=", Format("%d", list.preTradingDay)},
        {"T-1日申购赎回基准单位的现金余额=", Format("%.2f", list.cashComponent)},
        {"T-1日最小申购赎回基准单位资产净值=", Format("%.2f", list.navPerUnit)},
        {"T-1日基金的单位净值=", Format("%.2f", list.nav)},
    };
    std::string text;
    for (const auto& [label, value] : head)
        text += Format("%s%s\r\n", label, value);
    text += "\r\n股票代码  股票名称  样本数量  替代标志  保证金率  替代金额\r\n" + rule + "\r\n";
    for (const quotes::VQETFComponent& component : list.components)
        text += Format("%8s  %8s  %8d  %8s  %8.2f  %8.2f\r\n", component.code, component.name, component.quantity,
                       SubstitutionCell(component.substitution), component.premiumRatio, component.substitutionAmount);
    return text + rule + "\r\n";
}

std::vector<VQStockCode_Packet> PickEtfs(std::span<const VQStockCode_Packet> records)
{
    std::vector<VQStockCode_Packet> etfs;
    for (const VQStockCode_Packet& record : records) {
        const std::string_view code = record.code.view(), market = record.market.view();
        // The length is tested before code[5] is read. In Shanghai the sixth character must be
        // '0', so 510050 is kept and 510051 is not; Shenzhen codes pass whatever their digits.
        const bool listed =
            (market.starts_with("SH") && code.size() >= 6 && code[5] == '0') || market.starts_with("SZ");
        if (record.type == kEtfType && listed && etfs.size() < kMostEtfs)
            etfs.push_back(record);
    }
    return etfs;
}

// Returns the catalogue's own records for the ETFs that the rows name, each once and sorted by
// code. Rows that name no known ETF are dropped, so the result can be empty.
std::vector<VQStockCode_Packet> NarrowToBroker(std::span<const VQStockCode_Packet> etfs,
                                               std::span<const tagAns_Fun1262> rows)
{
    std::vector<VQStockCode_Packet> offered;
    for (const tagAns_Fun1262& row : rows) {
        const auto named =
            std::ranges::find_if(etfs, [&](const VQStockCode_Packet& etf) { return row.Names(etf.code.view()); });
        const bool known = std::ranges::any_of(offered, [&](const VQStockCode_Packet& kept) {
            // The end test comes first, since `named` must not be dereferenced when nothing was
            // found.
            return named != etfs.end() && kept.code == named->code && kept.market == named->market;
        });
        if (named != etfs.end() && !known && offered.size() < kMostEtfs)
            offered.push_back(*named);
    }
    std::ranges::sort(offered, {}, [](const VQStockCode_Packet& etf) { return etf.code.view(); });
    return offered;
}

CFundBasketsMgr& CFundBasketsMgr::GetInstance()
{
    static CFundBasketsMgr instance;
    return instance;
}

namespace {

std::vector<VQStockCode_Packet> EtfsOfTheQuoteService()
{
    std::vector<VQStockCode_Packet> records;
    // The order counts: PickEtfs() keeps it and stops adding at kMostEtfs, so market 1 fills the
    // list first.
    for (const int market : {1, 0}) {
        const auto codes = quotes::GetDynCodes(market);
        records.insert(records.end(), codes.begin(), codes.end());
    }
    return PickEtfs(records);
}

}  // namespace

void CFundBasketsMgr::LoadAllETFs()
{
    std::scoped_lock lock(m_mutex);
    // Only an empty list is loaded, so a call made before the quote service had its codes can be
    // repeated.
    if (m_all.empty())
        m_all = EtfsOfTheQuoteService();
}

bool CFundBasketsMgr::LoadLinkETFs(int link)
{
    // Read before the lock is taken, so that other users of the catalogue do not wait for it.
    auto etfs = EtfsOfTheQuoteService();
    std::scoped_lock lock(m_mutex);
    if (etfs.empty())
        return false;
    // The copy must come before the move below, which empties `etfs`.
    if (m_all.empty())
        m_all = etfs;
    // Replaces an earlier entry and its answered flag: the link's list is withheld again until the
    // next answer.
    m_links[link] = {.etfs = std::move(etfs)};
    return true;
}

bool CFundBasketsMgr::Lists(int link) const
{
    std::scoped_lock lock(m_mutex);
    // True from the load on, even while GetLinkETFs() still returns nothing for want of an answer.
    return m_links.contains(link);
}

void CFundBasketsMgr::OnLinkETFAnswer(int link, std::span<const tagAns_Fun1262> rows)
{
    std::scoped_lock lock(m_mutex);
    const auto entry = m_links.find(link);
    // An answer for a link that was not loaded is ignored.
    if (entry == m_links.end())
        return;
    entry->second.answered = true;
    // If no row names a known ETF, the list stays whole but counts as answered. A later answer
    // narrows what the earlier one left; only LoadLinkETFs() brings the full list back.
    if (auto offered = NarrowToBroker(entry->second.etfs, rows); !offered.empty())
        entry->second.etfs = std::move(offered);
}

void CFundBasketsMgr::DropLink(int link)
{
    std::scoped_lock lock(m_mutex);
    m_links.erase(link);
}

void CFundBasketsMgr::Forget()
{
    std::scoped_lock lock(m_mutex);
    m_all.clear();
    m_links.clear();
}

std::vector<VQStockCode_Packet> CFundBasketsMgr::GetLinkETFs(int link)
{
    std::scoped_lock lock(m_mutex);
    const auto entry = m_links.find(link);
    // An unknown link and one not yet answered look the same to the caller: an empty list.
    return entry == m_links.end() || !entry->second.answered ? std::vector<VQStockCode_Packet>() : entry->second.etfs;
}

std::vector<VQStockCode_Packet> CFundBasketsMgr::GetAllETFs() const
{
    return CopyUnder(m_mutex, m_all);
}

CKSKJEtfMgr::CKSKJEtfMgr(const IniFile& settings)
    : m_crossMarket(ReadCodes(settings, kCrossMarketSection)), m_crossBorder(ReadCodes(settings, kCrossBorderSection))
{
}

EtfCodeKind CKSKJEtfMgr::Classify(std::string_view code) const
{
    std::scoped_lock lock(m_mutex);
    // Cross-market is looked up first and wins for a code that stands in both sections.
    if (std::ranges::find(m_crossMarket, code) != m_crossMarket.end())
        return ETF_KIND_CROSS_MARKET;
    if (std::ranges::find(m_crossBorder, code) != m_crossBorder.end())
        return ETF_KIND_CROSS_BORDER;
    return ETF_KIND_ORDINARY;
}

// Tells whether the components span both markets, not whether something was stored: the result is
// also true for a code already known or a full list.
bool CKSKJEtfMgr::LearnCrossMarket(std::string_view code, std::span<const std::string> componentMarkets,
                                   IniFile& settings)
{
    const auto holds = [&](std::string_view market) {
        return std::ranges::find(componentMarkets, market) != componentMarkets.end();
    };
    if (!holds("SH") || !holds("SZ"))
        return false;
    std::scoped_lock lock(m_mutex);
    if (std::ssize(m_crossMarket) >= kMostCodes || std::ranges::find(m_crossMarket, code) != m_crossMarket.end())
        return true;
    // A key that was emptied by hand leaves a gap; counting the filled keys would write over the code after it.
    for (int n = 0; n < kMostCodes; ++n) {
        // With Code0 and Code2 filled and Code1 empty, the new code goes to Code1; a count of two
        // would have named Code2. The list in memory grows only together with the settings.
        if (settings.GetText(kCrossMarketSection, CodeKey(n)).empty()) {
            settings.Set(kCrossMarketSection, CodeKey(n), code);
            m_crossMarket.emplace_back(code);
            break;
        }
    }
    return true;
}

}  // namespace tt::trading::fundbaskets
