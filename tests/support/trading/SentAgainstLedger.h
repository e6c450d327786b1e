#pragma once

// What a desk's position files say it sent, counted against the orders of the day in the paper broker's ledger after
// a program that sent them was killed: the kill tests' reader of each round.

#include "base/Paths.h"

#include <functional>
#include <optional>
#include <string>

namespace tt::test {

/// Waves of 1,000 shares of one stock, as the position files say they were sent, after the restart that reads them:
/// every order at the broker, and the waves that a kill kept from going out once they were written, one more at most
/// with each kill. An order at the broker that no file names is lost to the desk, and a restart would send it again.
class SentAgainstLedger {
public:
    static constexpr int kWave = 1000;

    /// `namedShares` reads the files as the desk's start does: the shares of `code` that they say were sent, or
    /// nothing when one of them does not read whole. The ledger lies in `ledgerFolder`.
    SentAgainstLedger(Path ledgerFolder, std::string code, std::function<std::optional<int>()> namedShares);

    /// The waves that the files name, or nothing when they do not read whole or the broker holds what they do not
    /// name, which fails the test.
    std::optional<int> operator()();

private:
    Path m_ledgerFolder;
    std::string m_code;
    std::function<std::optional<int>()> m_namedShares;
    int m_unsent = 0;
};

}  // namespace tt::test
