#pragma once

// The practice branch's information service: what the practice market publishes, kept by kinds and indexed by
// security, as an information server holds it for its branches.

#include "frameworkapi/login/KrvClient.h"
#include "info/infocenter/api/InfoRecords.h"
#include "practice/market/Market.h"
#include "practice/quotes/InformationFiles.h"

#include <mutex>

namespace tt::practice {

class InformationServer {
public:
    static constexpr std::string_view kBranchName = "模拟营业部", kBranchCode = "SIM001";

    /// The market is made at the first request for items, on the day that the clock then shows, and again whenever
    /// the clock has passed into a later day: that day's new items follow the ones already given, so that every id a
    /// client keeps still names the same item.
    explicit InformationServer(MarketSettings settings) : m_settings(settings) {}

    /// Whether a request is one of this service's.
    static bool Serves(const CClntRequest& request);
    /// Answers one of its requests; a negative result, with the reason in `error`, for a request it cannot read.
    int Serve(CClntRequest& request, std::string& error);
    /// A file of the branch: a kind's list of sub-kinds, or a kind's index of one market; false for any other.
    bool ReadFile(std::string_view path, std::string& content);

private:
    struct Entry {
        int id = 0;  ///< of the index entry; its item is "I<id>"
        std::string kindId;
        std::string market, code;  ///< none for market news
        InfoText info;
        bool indexed = true;  ///< false once its index entry is deleted
        bool present = true;  ///< false once the item itself is deleted
    };

    /// Adds what the market has published by the clock's day and is not yet among the entries.
    void CatchUp();
    /// Whether the market's clock has reached an item's time: none is known before.
    static bool IsOut(const Entry& entry);
    static std::string BranchLinks();
    std::string SubKindList(std::string_view kindId) const;
    std::string IndexFile(std::string_view kindId, std::string_view market) const;
    CResponse Answer(const CClntRequest& request);
    CResponse Services(const CKrvNode& body) const;
    CResponse Kinds(const CKrvNode& body) const;
    CResponse Index(const CKrvNode& body) const;
    CResponse Content(const CKrvNode& body) const;
    CResponse Pictures(const CKrvNode& body) const;
    CResponse Picture(const CKrvNode& body) const;
    CResponse DeleteItem(const CKrvNode& body);
    CResponse DeleteIndex(const CKrvNode& body);
    Entry* Find(std::string_view infoId);
    const Entry* Find(std::string_view infoId) const;

    const MarketSettings m_settings;
    std::mutex m_lock;  ///< requests come from the terminal's workers
    int m_publishedDate = 0;
    std::vector<Entry> m_entries;
};

}  // namespace tt::practice
