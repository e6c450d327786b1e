/*
 * Holds one basket while it is being edited, as a head plus member rows, and turns it into a
 * storable basket at the end. Edits and imports change the rows directly and keep the head's
 * member count in step. Weight shares, the cash flag and the row limit may be out of date in
 * between. Finish settles them on a copy, so the draft can be edited further. Problem is a
 * separate check that Finish does not make itself.
 */
#include "trading/baskets/basketstore/editor/CombDraft.h"

#include "base/Format.h"
#include "trading/baskets/basketstore/model/CombStore.h"

#include <unordered_map>

namespace tt::baskets {
VQCOMBHEAD NewBasketHead(int date, int time)
{
    VQCOMBHEAD head;
    // Packs date and time into one decimal number: 20240315 and 93005 give 20240315093005. The
    // cast comes first because the product overflows 32 bits.
    head.id = static_cast<std::int64_t>(date) * 1000000 + time;
    head.idText = Format("%lld", static_cast<long long>(head.id));
    head.code = Format("%d", Counter().Next());
    head.market = kBasketMarket;
    head.name = kNewBasketName;
    head.kind = COMB_KIND_QUANTITY;
    head.createdDate = head.modifiedDate = date;
    head.createdTime = head.modifiedTime = time;
    return head;
}

CombDraft::CombDraft(int date, int time) : m_head(NewBasketHead(date, time)) {}

CombDraft::CombDraft(Basket stored) : m_head(stored.head), m_rows(std::move(stored.rows))
{
    // The rows decide the count, whatever the stored head said.
    m_head.memberCount = static_cast<std::int32_t>(m_rows.size());
}

void CombDraft::SetName(std::string_view name)
{
    m_head.name = name;
}

void CombDraft::SetKind(int kind)
{
    // Choosing the same kind again must not wipe the amounts entered. A real change clears them,
    // since a quantity means nothing as a weight; members and prices stay.
    if (kind == m_head.kind)
        return;
    m_head.kind = kind;
    for (VQCOMBDETAIL& row : m_rows) {
        row.quantity = 0;
        row.weight = 0;
        row.weightRatio = 0;
    }
}

// Compares the code alone, so the same code in another market also counts as held.
bool CombDraft::HoldsElsewhere(std::string_view code, std::size_t row) const
{
    for (std::size_t n = 0; n < m_rows.size(); ++n)
        if (n != row && m_rows[n].code.view() == code)
            return true;
    return false;
}

// A row equal to the row count is the entry line and appends; anything beyond it is refused. An
// existing row accepts even an unknown security, with an empty name.
bool CombDraft::SetSecurity(std::size_t row, std::string_view code, std::string_view market,
                            const SecurityLookup& lookup)
{
    if (code.empty() || row > m_rows.size() || HoldsElsewhere(code, row))
        return false;
    // Starting from the held row keeps its quantity, weight, price and direction when only the
    // security changes.
    VQCOMBDETAIL member = row < m_rows.size() ? m_rows[row] : VQCOMBDETAIL{};
    member.code = code;
    member.market = market;
    member.name = std::string_view();
    const auto known = lookup ? lookup(code, market) : std::nullopt;
    if (known) {
        member.name = known->name;
        member.memberClass = known->memberClass;
    }
    if (row < m_rows.size())
        m_rows[row] = member;
    else if (known)
        m_rows.push_back(member);  // the entry line moves on only for a security that the quote service knows
    else
        return false;
    m_head.memberCount = static_cast<std::int32_t>(m_rows.size());
    return true;
}

void CombDraft::SetQuantity(std::size_t row, int quantity)
{
    if (row < m_rows.size())
        m_rows[row].quantity = std::max(quantity, 0);
}

void CombDraft::SetWeight(std::size_t row, double weight)
{
    // The ratio is provisional here; for weight kinds Finish calculates it over all rows.
    if (row < m_rows.size())
        m_rows[row].weight = m_rows[row].weightRatio = weight;
}

void CombDraft::SetPrice(std::size_t row, double price)
{
    if (row < m_rows.size())
        m_rows[row].price = price;
}

void CombDraft::Delete(std::size_t row)
{
    if (row >= m_rows.size())
        return;
    // Later rows move up by one, so row numbers taken before this call no longer fit.
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    m_head.memberCount = static_cast<std::int32_t>(m_rows.size());
}

void CombDraft::Swap(std::size_t first, std::size_t second)
{
    if (first < m_rows.size() && second < m_rows.size())
        std::swap(m_rows[first], m_rows[second]);
}

bool CombDraft::TakeImport(const ImportResult& imported, ImportChoice choice, std::string_view name)
{
    if (imported.rows.empty() || choice == ImportChoice::Cancel)
        return false;
    // Applies to Replace as well: a draft with rows takes only an import of its own kind.
    if (!m_rows.empty() && imported.kind != m_head.kind)
        return false;
    if (m_rows.empty() || choice == ImportChoice::Replace) {
        m_rows = imported.rows;
        m_head.kind = imported.kind;
        m_head.hasCash = imported.hasCash;
    } else {
        // Members already present absorb their imported amounts; the others come first, in the import's order.
        std::unordered_map<std::string, std::size_t> present;
        for (std::size_t n = 0; n < m_rows.size(); ++n)
            present.emplace(m_rows[n].code.str(), n);
        std::vector<VQCOMBDETAIL> merged;
        for (const VQCOMBDETAIL& row : imported.rows) {
            const auto found = present.find(row.code.str());
            if (found == present.end()) {
                merged.push_back(row);
                continue;
            }
            // The reference stays valid because m_rows is not resized inside the loop. Holding A
            // 100 and B 200, an import of B 50 and C 10 gives C 10, A 100, B 250.
            VQCOMBDETAIL& held = m_rows[found->second];
            if (IsWeightKind(m_head.kind))
                held.weight += row.weight;
            else
                held.quantity += row.quantity;
        }
        merged.insert(merged.end(), m_rows.begin(), m_rows.end());
        m_rows = std::move(merged);
    }
    // A name the user has already chosen is kept.
    if (!name.empty() && (m_head.name.view().empty() || m_head.name.view() == kNewBasketName))
        m_head.name = name;
    m_head.memberCount = static_cast<std::int32_t>(m_rows.size());
    return true;
}

std::optional<std::string_view> CombDraft::Problem() const
{
    if (m_head.name.view().empty())
        return kEmptyNameText;
    if (m_rows.empty())
        return kNoMembersText;
    return std::nullopt;
}

Basket CombDraft::Finish(int date, int time) const
{
    Basket basket{.head = m_head, .rows = m_rows};
    // A cash member stays the last row, after the most securities a file keeps.
    const auto cash =
        std::ranges::find(basket.rows, kCashCode, [](const VQCOMBDETAIL& row) { return row.code.view(); });
    if (cash != basket.rows.end() && cash != basket.rows.end() - 1)
        std::rotate(cash, cash + 1, basket.rows.end());
    // rotate moves the rows, not the iterator, so this test still tells whether cash was found. It
    // must come before the erase, which can invalidate the iterator.
    basket.head.hasCash = cash != basket.rows.end();
    // With 2005 rows including cash, rows 2000 to 2003 (from zero) go, leaving 2000 securities and
    // cash. Without cash the first 2001 rows stay.
    if (basket.rows.size() > kMostBasketRows)
        basket.rows.erase(basket.rows.begin() + (kMostBasketRows - basket.head.hasCash),
                          basket.rows.end() - basket.head.hasCash);
    basket.head.modifiedDate = date;
    basket.head.modifiedTime = time;
    basket.head.memberCount = static_cast<std::int32_t>(basket.rows.size());
    // Runs after trimming, so dropped rows have no part in the ratios.
    if (IsWeightKind(basket.head.kind))
        CalcWeightRatio(basket.head, basket.rows);
    return basket;
}

// Rows without a last price add nothing, so the sum can be partial. Direction is ignored: 'S' rows
// add too.
double CombDraft::MarketValue(const std::function<std::optional<double>(const VQCOMBDETAIL&)>& lastPrice) const
{
    double value = 0;
    for (const VQCOMBDETAIL& row : m_rows)
        if (const auto last = lastPrice(row))
            value += row.quantity * *last;
    return value;
}

std::string SummaryText(std::size_t members, double marketValue)
{
    return Format("品种：%d  市值：%0.2f万", static_cast<int>(members), marketValue / 10000.0);
}

std::string ModifiedDateText(int date)
{
    if (date < 1)
        return "修改日期：****-**-**";
    // 20240315 splits into 2024, 202403 % 100 = 3 and 15, shown as 2024-03-15.
    return Format("修改日期：%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

}  // namespace tt::baskets
