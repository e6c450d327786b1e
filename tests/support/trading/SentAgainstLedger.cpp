/*
 * Compares the waves that a desk's files name with the ledger's orders, carrying the number of
 * unsent waves from one call to the next.
 */
#include "support/trading/SentAgainstLedger.h"

#include "support/trading/PaperTrading.h"

#include <gtest/gtest.h>

namespace tt::test {

SentAgainstLedger::SentAgainstLedger(Path ledgerFolder, std::string code,
                                     std::function<std::optional<int>()> namedShares)
    : m_ledgerFolder(std::move(ledgerFolder)), m_code(std::move(code)), m_namedShares(std::move(namedShares))
{
}

std::optional<int> SentAgainstLedger::operator()()
{
    const std::optional<int> shares = m_namedShares();
    // A count that is no whole number of waves, such as 2500 shares, gives nothing and leaves
    // m_unsent unchanged.
    if (!shares || *shares % kWave != 0)
        return std::nullopt;
    const int named = *shares / kWave;
    const int atBroker = StockOrdersInLedger(m_ledgerFolder, m_code);
    // With m_unsent at 1, 6 named waves need 5 or 4 orders.
    if (named - atBroker != m_unsent && named - atBroker != m_unsent + 1) {
        ADD_FAILURE() << "the broker has " << atBroker << " orders of " << m_code << " where the files name " << named
                      << ", " << m_unsent << " of them kept from going out before";
        return std::nullopt;
    }
    m_unsent = named - atBroker;
    return named;
}

}  // namespace tt::test
