#pragma once

// The three lists of common varieties, each kept in its own file, and the manager that knows the current one.

#include "base/Paths.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "trading/core/api/Observer.h"
#include "trading/core/varietykit/api/VarietyKit.h"

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace tt::varietykit {

/// What a classifier tells its windows with WM_TRADE_NOTIFY.
enum ClassifyNotice : WPARAM {
    CLASSIFY_NOTIFY_SET = 1301,      ///< varieties replaced or appended
    CLASSIFY_NOTIFY_DELETE = 1302,   ///< one deleted
    CLASSIFY_NOTIFY_REFRESH = 1303,  ///< quotes refreshed
    CLASSIFY_NOTIFY_SELECT = 1304,   ///< lParam: the shown row to select, from 0
};

/// As many varieties as a list file holds.
inline constexpr std::size_t kMostVarieties = 2000;

/// One list. It keeps two arrays: the varieties as the user chose them and the file stores them, and those of them
/// that the quote service knows with a type that the list accepts, which are shown. A list read before the code
/// tables have arrived, or from a market that is not served, is thus shown in part but kept whole.
class IClassifyMgr : public trading::Observer {
public:
    IClassifyMgr(int key, std::string_view fileName);
    ~IClassifyMgr() override = default;

    int Key() const { return m_key; }
    const std::string& FilePath() const { return m_path; }

    /// Replaces the varieties, or appends those whose code is new. Codes that the quote service names with a type
    /// that the list refuses are dropped; those it does not know are dropped unless the list held them before.
    /// Saves, subscribes and tells the windows. At most `kMostVarieties` are kept.
    bool SetItems(std::span<const SVarietyKit> records, bool append);
    /// Removes the first variety with this code; false when there is none.
    bool DeleteItem(std::string_view code);
    /// The shown varieties; valid until the next change or refresh.
    std::span<const SVarietyKit> GetItems() const { return m_shown; }
    /// The varieties as stored.
    std::span<const SVarietyKit> StoredItems() const { return m_stored; }
    /// Subscribes the varieties to quote pushes; 0 without the quote service.
    int Subscribe(std::span<const SVarietyKit> records);
    int SubscribeAll();
    /// Reads fresh quotes into the shown varieties and tells the windows.
    std::span<const SVarietyKit> RefreshQuotes();
    /// Reads the file (keeping what it holds even when the quotes do not know it yet) or writes it.
    bool Load();
    bool Save();
    /// Asks the windows to select the first shown variety with this code; false when there is none.
    bool SelectByCode(std::string_view code);

    /// Whether the list takes securities of this type word.
    virtual bool Accepts(std::uint32_t type) const = 0;

private:
    /// Rebuilds the shown array from the stored one, with fresh quotes.
    void RebuildShown();
    bool IsStored(const SVarietyKit& record) const;
    bool Admits(const SVarietyKit& record) const;

    int m_key;
    std::string m_path;
    GUID m_subscriber;
    mutable std::mutex m_mutex;
    std::vector<SVarietyKit> m_stored;
    std::vector<SVarietyKit> m_shown;
    Path m_loadedRoot;  ///< the data root that the stored varieties are of
};

/// Stocks, indexes and funds: type nibble 0 or 1.
class CStockClassify : public IClassifyMgr {
public:
    CStockClassify() : IClassifyMgr(CLASSIFY_STOCK, "Stock.ccm") {}
    bool Accepts(std::uint32_t type) const override;
};

class CFuturesClassify : public IClassifyMgr {
public:
    CFuturesClassify() : IClassifyMgr(CLASSIFY_FUTURES, "Futures.ccm") {}
    bool Accepts(std::uint32_t type) const override;
};

class COptionClassify : public IClassifyMgr {
public:
    COptionClassify() : IClassifyMgr(CLASSIFY_OPTION, "Option.ccm") {}
    bool Accepts(std::uint32_t type) const override;
};

/// Fills a variety's name, change text and prices from its quote.
void FillFromQuote(SVarietyKit& record, const stock_hq& quote);
/// The change against the previous close as the lists show it: "+1.23%", "-0.50%" or "0.00%".
std::string ChangeText(double last, double previousClose);

/// The three lists, which live as long as the module, and the key of the one shown.
class CClassifyMgr {
public:
    static CClassifyMgr& GetInstance();

    IClassifyMgr* GetClassify(int key) const;
    IClassifyMgr* GetCurClassify() const { return GetClassify(m_current); }
    int GetCurKey() const { return m_current; }
    void SetCurKey(int key) { m_current = key; }

private:
    CClassifyMgr();

    std::map<int, std::unique_ptr<IClassifyMgr>> m_classifiers;
    int m_current = CLASSIFY_STOCK;
};

}  // namespace tt::varietykit
