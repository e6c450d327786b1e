#pragma once

// What FundBaskets knows of ETFs beside their lists: which exist, which each broker offers, and which are
// cross-market or cross-border.

#include "base/IniFile.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "quotes/hub/api/EtfList.h"
#include "trading/core/api/EtfLists.h"

#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tt::trading::fundbaskets {

inline constexpr std::size_t kMostEtfs = 200;

/// Whether a code and a market from another plug-in may name a list file: letters and digits, at most 8 of them,
/// and a market of two or three letters.
bool IsSafeEtfKey(std::string_view code, std::string_view market);
/// The stored path of an ETF's list: "basedata\SH510300.ETF". Only for a key that `IsSafeEtfKey` accepts.
std::string EtfListPath(std::string_view code, std::string_view market);
/// The stored path of the copy kept after a download on a date: "basedata\HISETFDetail\SH510300_20260111.etf", which
/// is the folder of the copies and the name of that one.
std::string EtfHistoryPath(std::string_view code, std::string_view market, int date);
std::string EtfHistoryFolder();
std::string EtfHistoryName(std::string_view code, std::string_view market, int date);

/// Whether a list can be used on the market's date.
/// Damaged: a list file that ends before the components that it announces.
enum class ListCheck { Good, WrongDate, Empty, Damaged };
ListCheck CheckList(const quotes::VQETFCreationRedemptionList& list, int marketDate);

/// The text that "ETF清单" shows: the head, the column line and a line per component.
std::string DetailText(const quotes::VQETFCreationRedemptionList& list);

/// The ETFs among code records, in order, at most 200: every Shenzhen one, and the Shanghai ones whose code ends in
/// 0 (the others are creation codes).
std::vector<VQStockCode_Packet> PickEtfs(std::span<const VQStockCode_Packet> records);
/// The ETFs that a broker's answer names, each once, sorted by code; none when it names none of them.
std::vector<VQStockCode_Packet> NarrowToBroker(std::span<const VQStockCode_Packet> etfs,
                                               std::span<const tagAns_Fun1262> rows);

/// Every ETF of the quote service and, per trading link, those that its broker offers. Window thread.
class CFundBasketsMgr {
public:
    static CFundBasketsMgr& GetInstance();

    /// Builds the list of all ETFs once, from the quote service's code tables.
    void LoadAllETFs();
    /// A link logged in: its list is all ETFs until its broker's answer narrows it. False while the quote service
    /// lists no ETF: the broker's answer would find none to narrow, and is to be asked once it does.
    bool LoadLinkETFs(int link);
    /// Whether a link's list has been made, and its broker may be asked.
    bool Lists(int link) const;
    /// The broker of a link answered which ETFs it offers; an answer that names none of them leaves all.
    void OnLinkETFAnswer(int link, std::span<const tagAns_Fun1262> rows);
    void DropLink(int link);
    /// The user's session ended: the next one lists its own quote service's ETFs and its own links'.
    void Forget();

    /// The ETFs that a link's broker offers; none for a link that has not logged in, or whose broker has not answered
    /// yet: until then the link's list would name ETFs of markets where the account may hold nothing.
    std::vector<VQStockCode_Packet> GetLinkETFs(int link);
    std::vector<VQStockCode_Packet> GetAllETFs() const;

private:
    struct LinkEtfs {
        std::vector<VQStockCode_Packet> etfs;
        bool answered = false;
    };

    mutable std::mutex m_mutex;
    std::vector<VQStockCode_Packet> m_all;
    std::unordered_map<int, LinkEtfs> m_links;
};

/// The cross-market and cross-border ETFs, in sections "VQKSETF" and "VQKJETF" of the settings file, keys "Code0" to
/// "Code99".
class CKSKJEtfMgr {
public:
    static constexpr int kMostCodes = 100;

    /// Reads the lists from the settings file.
    static CKSKJEtfMgr& GetInstance();
    explicit CKSKJEtfMgr(const IniFile& settings);

    EtfCodeKind Classify(std::string_view code) const;
    /// Learns an ETF as cross-market when its components lie on both markets; true when they do. A new code goes to
    /// `settings` under the first empty key.
    bool LearnCrossMarket(std::string_view code, std::span<const std::string> componentMarkets, IniFile& settings);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_crossMarket;
    std::vector<std::string> m_crossBorder;
};

}  // namespace tt::trading::fundbaskets
