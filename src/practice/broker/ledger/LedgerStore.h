#pragma once

#include "base/Paths.h"
#include "base/Result.h"
#include "practice/broker/ledger/Account.h"

#include <memory>

namespace tt::practice {

/// Keeps the accounts in an SQLite file.
class LedgerStore {
public:
    LedgerStore();
    ~LedgerStore();

    /// Opens or creates the file and reads what it has of the accounts. A file that cannot be read is left alone.
    Status Open(const Path& file, std::span<Account> accounts);
    /// Writes what has changed, all or nothing. After a failure the next call writes it again.
    Status Save(std::span<Account> accounts);

private:
    class Tables;
    std::unique_ptr<Tables> m_tables;
};

}  // namespace tt::practice
