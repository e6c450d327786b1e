/*
 * Remembers an account's orders as a set of text keys, mirrored in a day file of fixed-size
 * records. Refresh joins the two halves: it reads the file into the set, then merges the order
 * reports. The set decides what is written, as only keys new to it are appended.
 */
#include "trading/tickets/futures/OrderRegister.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/api/DataMgr.h"

#include <algorithm>

namespace tt::trading::futures {
namespace {

constexpr std::string_view kFolder = "vqkvs_FuturesTicket";

}  // namespace

std::string CFutOrderNumberManager::OrderKey(std::string_view contractNo, std::string_view code)
{
    std::string key = Format("%s_%s", std::string(contractNo), std::string(code));
    // Stops at 63 characters so that a record always ends in a zero byte; a 70-character key loses
    // its last 7.
    key.resize(std::min(key.size(), kKeySize - 1));
    return key;
}

bool CFutOrderNumberManager::IsFileableAccount(std::string_view account)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would count
    // as control characters.
    const bool hasControl =
        std::ranges::any_of(account, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return IsSafeFileName(account) && !hasControl && account.find("..") == std::string_view::npos;
}

std::string CFutOrderNumberManager::FileOf(const std::string& account)
{
    return Format("%s\\%s\\%d\\%s.ord", GetVQKrvSystemInformation(SYSINFO_USER_DIR), kFolder, Clock::Today(), account);
}

void CFutOrderNumberManager::Load(const std::string& account)
{
    if (m_loaded.contains(account) || !IsFileableAccount(account))
        return;
    const auto bytes = ReadFile(DataPath(FileOf(account)));
    // A file that can't be read leaves the account unmarked, so the next call tries again.
    if (!bytes)
        return;
    Keys& keys = m_keys[account];
    // A trailing piece shorter than a record is not read: 150 bytes give the records at 0 and 64.
    for (std::size_t at = 0; at + kKeySize <= bytes->size(); at += kKeySize) {
        const auto* record = reinterpret_cast<const char*>(bytes->data() + at);
        if (record[0] != '\0')
            keys.insert(std::string(record, strnlen(record, kKeySize)));
    }
    m_loaded.insert(account);
}

void CFutOrderNumberManager::RecordReports(const std::string& account, std::span<const struExchangeOrderInfo> reports)
{
    Keys& keys = m_keys[account];
    Bytes added;
    for (const struExchangeOrderInfo& report : reports) {
        if (report.szContractNo.empty())
            continue;  // refused before it reached the exchange
        const std::string key = OrderKey(report.szContractNo.view(), report.szCode.view());
        if (!keys.insert(key).second)
            continue;
        const std::size_t at = added.size();
        // The key fills at most 63 of these bytes; the zeros after it are what ends it for Load.
        added.resize(at + kKeySize);
        std::ranges::copy(key, reinterpret_cast<char*>(added.data() + at));
    }
    if (added.empty() || !IsFileableAccount(account))
        return;
    // The day of the first write holds for the run, as the keys already read belong to it.
    const auto [file, opened] = m_files.try_emplace(account, FileOf(account));
    const Path path = DataPath(file->second);
    // A file that cannot be written leaves the keys in memory only.
    if (opened && !CreateFolder(path.parent_path()))
        return;
    (void)AppendFile(path, added);
}

void CFutOrderNumberManager::Refresh(const IDataMgr& queries, const std::string& account)
{
    // Loading first keeps orders recorded before a restart from being appended a second time.
    Load(account);
    RecordReports(account, queries.Rows<struExchangeOrderInfo>());
}

CFutOrderNumberManager& OrderRegister()
{
    static CFutOrderNumberManager reg;
    return reg;
}

}  // namespace tt::trading::futures
