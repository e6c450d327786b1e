/*
 * Keeps one process-wide list of member codes and sends it whole to the quote service whenever it
 * grows or starts again. The public methods take the lock; Take and Send expect it to be held.
 */
#include "trading/baskets/basketstore/model/MemberUpload.h"

#include "quotes/hub/api/Requests.h"

namespace tt::baskets {

MemberUpload& MemberUpload::GetInstance()
{
    static MemberUpload upload;
    return upload;
}

bool MemberUpload::AddCodes(std::span<const VQCOMBDETAIL> rows)
{
    std::scoped_lock lock(m_mutex);
    // Without a new code nothing is sent, and the result is false.
    return Take(rows) && Send();
}

bool MemberUpload::Resubscribe()
{
    std::scoped_lock lock(m_mutex);
    return !m_codes.empty() && Send();
}

bool MemberUpload::StartAgain(std::span<const VQCOMBDETAIL> kept)
{
    std::scoped_lock lock(m_mutex);
    m_codes.clear();
    m_known.clear();
    Take(kept);
    return Send();
}

std::size_t MemberUpload::Count() const
{
    std::scoped_lock lock(m_mutex);
    return m_codes.size();
}

bool MemberUpload::Take(std::span<const VQCOMBDETAIL> rows)
{
    bool added = false;
    for (const VQCOMBDETAIL& row : rows) {
        // Codes are compared by their first 15 characters, and the shortened form is what gets
        // subscribed. Empty codes and the cash row are left out.
        const std::string_view code = row.code.view().substr(0, 15);
        if (code.empty() || code == kCashCode || !m_known.emplace(code).second)
            continue;
        m_codes.push_back({.market = row.market, .code = code});
        added = true;
    }
    return added;
}

bool MemberUpload::Send()
{
    // Each call replaces what this list was served before, so it is sent whole.
    return quotes::SubscribeQuotes(m_codes, m_identity, 0) != 0;
}

}  // namespace tt::baskets
