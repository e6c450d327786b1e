#pragma once

#include "frameworkapi/tradechannel/LinkRecords.h"

#include <map>
#include <set>
#include <span>
#include <string>

namespace tt::trading {
class IDataMgr;
}

namespace tt::trading::futures {

/// The orders that this terminal sent, per fund account and day, so that the lists can show only those. They are
/// learnt from the order reports and kept in "vqkvs_FuturesTicket\<yyyymmdd>\<account>.ord" of the user's folder,
/// 64-byte keys one after another, so that a restart on the same day still knows them.
class CFutOrderNumberManager {
public:
    using Keys = std::set<std::string>;
    static constexpr std::size_t kKeySize = 64;

    /// The key of an order: its contract number and its code, cut to what a record holds.
    static std::string OrderKey(std::string_view contractNo, std::string_view code);
    /// Only a plain name becomes a file; the keys of any other account stay in memory.
    static bool IsFileableAccount(std::string_view account);

    /// Reads the account's file of the day, once it is there.
    void Load(const std::string& account);
    const Keys& GetAccountKeys(const std::string& account) { return m_keys[account]; }
    /// Takes the orders of these reports that have a contract number, and appends the new ones to the file.
    void RecordReports(const std::string& account, std::span<const struExchangeOrderInfo> reports);
    /// Both, with the reports that the account's query manager holds.
    void Refresh(const IDataMgr& queries, const std::string& account);
    static bool IsLocalOrder(const Keys& keys, std::string_view code, std::string_view contractNo)
    {
        return keys.contains(OrderKey(contractNo, code));
    }

private:
    std::string FileOf(const std::string& account);

    std::set<std::string> m_loaded;
    std::map<std::string, std::string> m_files;  ///< the file of the day that an account appends to
    std::map<std::string, Keys> m_keys;
};

/// The one register of the module.
CFutOrderNumberManager& OrderRegister();

}  // namespace tt::trading::futures
