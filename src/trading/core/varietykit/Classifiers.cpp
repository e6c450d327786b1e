/*
 * Edits go to the stored array first, and the shown array is rebuilt from it with current quotes
 * under the same lock. Saving, subscribing and telling the windows come after that lock is
 * released, since `Save` and `SubscribeAll` take the non-recursive mutex themselves. The derived
 * classes decide by security type what a list shows. A singleton owns one instance of each and
 * hands them out by key.
 */
#include "trading/core/varietykit/Classifiers.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/AcctInfo.h"

#include <algorithm>

namespace tt::varietykit {
namespace {

// `Load` and `Save` must register the array under the same block number, or a saved list is not
// found again.
constexpr int kVarietyBlock = 0;

/// The folder of the list files.
std::string VarietyFolder()
{
    return Format("%s\\ZazorovEravi\\VarietyKit", GetVQKrvSystemInformation(SYSINFO_USER_DIR));
}

std::optional<stock_hq> QuoteOf(const SVarietyKit& record)
{
    return quotes::GetQuoteByCode(record.code.view(), record.market.view());
}

// The market is left out on purpose of the append rule: a code already held blocks the same code
// from another market. `IsStored` is stricter and compares both.
bool SameCode(const SVarietyKit& left, const SVarietyKit& right)
{
    return left.code == right.code;
}

/// The type nibble of a quote's type word.
int TypeNibble(std::uint32_t type)
{
    // A class value of 0x12 gives 1 and one of 0x23 gives 2, so the stock list takes the first and
    // refuses the second.
    return static_cast<int>(ClassOf(type)) >> 4;
}

}  // namespace

// A last price of 10.50 on a close of 10.00 gives "+5.00%", and 9.95 gives "-0.50%". The plus sign
// has to be in the format because printf signs negative numbers only. Where either price is zero
// or negative, the result is "0.00%", which also avoids a division by zero.
std::string ChangeText(double last, double previousClose)
{
    if (last > 0 && previousClose > 0) {
        const double percent = (last - previousClose) * 100 / previousClose;
        if (percent > 0)
            return Format("+%0.2f%%", percent);
        if (percent < 0)
            return Format("%0.2f%%", percent);
    }
    return "0.00%";
}

// Code, market and row are left alone, so the record keeps its identity and its place in the list.
void FillFromQuote(SVarietyKit& record, const stock_hq& quote)
{
    record.name = CutText(quote.name.view(), record.name.capacity() - 1);
    record.changeText = ChangeText(quote[Field::Last], quote[Field::PreviousClose]);
    record.last = quote[Field::Last];
    record.bid1 = quote[Field::BidPrice1];
    record.ask1 = quote[Field::AskPrice1];
    record.volume = quote[Field::Volume];
    record.currentVolume = quote[Field::LastVolume];
    record.volumeRatio = quote[Field::VolumeRatio];
    record.turnoverRate = quote[Field::Turnover];
    record.change = quote[Field::Change];
    record.openInterest = quote[Field::OpenInterest];
    record.high = quote[Field::High];
    record.low = quote[Field::Low];
    record.previousClose = quote[Field::PreviousClose];
}

// Nothing is read here: the list stays empty until `Load` or `SetItems`. The subscriber id is made
// once and identifies this list in each of its subscriptions.
IClassifyMgr::IClassifyMgr(int key, std::string_view fileName)
    : m_key(key), m_path(VarietyFolder() + "\\" + std::string(fileName)), m_subscriber(UuidCreate())
{
}

// Takes no lock itself; `SetItems` reaches it through `Admits` with the mutex held.
bool IClassifyMgr::IsStored(const SVarietyKit& record) const
{
    return std::ranges::any_of(m_stored, [&](const SVarietyKit& stored) {
        return stored.code == record.code && stored.market == record.market;
    });
}

// A known quote decides alone, even for a variety held before. Only without a quote does
// membership count, so replacing the list does not lose varieties whose quotes have not arrived.
bool IClassifyMgr::Admits(const SVarietyKit& record) const
{
    if (record.code.empty())
        return false;
    if (const auto quote = QuoteOf(record))
        return Accepts(quote->type);
    return IsStored(record);
}

// Appending A, C, C to a list of A, B gives A, B, C, C. `m_stored` must keep its old content until
// the loop ends, because `Admits` asks it what was held; `kept` is therefore a copy, moved in
// afterwards. The result is true even when no record was admitted.
bool IClassifyMgr::SetItems(std::span<const SVarietyKit> records, bool append)
{
    {
        std::lock_guard lock(m_mutex);
        std::vector<SVarietyKit> kept;
        const std::size_t held = append ? m_stored.size() : 0;
        if (append)
            kept = m_stored;
        for (const SVarietyKit& record : records) {
            // With 1999 held, one more record is taken and the rest of the input is ignored.
            if (kept.size() >= kMostVarieties)
                break;
            // Only the codes held before are compared: one input may hold a code twice.
            const auto before = kept.begin() + static_cast<std::ptrdiff_t>(held);
            if (append && std::any_of(kept.begin(), before, [&](const auto& old) { return SameCode(old, record); }))
                continue;
            if (Admits(record))
                kept.push_back(record);
        }
        m_stored = std::move(kept);
        RebuildShown();
    }
    Save();
    SubscribeAll();
    NotifyObservers(CLASSIFY_NOTIFY_SET, 0);
    return true;
}

bool IClassifyMgr::DeleteItem(std::string_view code)
{
    {
        std::lock_guard lock(m_mutex);
        const auto stored =
            std::ranges::find(m_stored, code, [](const SVarietyKit& record) { return record.code.view(); });
        if (stored == m_stored.end())
            return false;
        m_stored.erase(stored);
        const auto shown =
            std::ranges::find(m_shown, code, [](const SVarietyKit& record) { return record.code.view(); });
        if (shown != m_shown.end()) {
            // Rows count from 1, so those behind the gap move up: after row 2 of 1, 2, 3, 4 goes,
            // 3 and 4 become 2 and 3.
            for (auto later = m_shown.erase(shown); later != m_shown.end(); ++later)
                --later->row;
        }
    }
    Save();
    NotifyObservers(CLASSIFY_NOTIFY_DELETE, 0);
    return true;
}

// The caller must hold `m_mutex`. Stored order is kept and the stored records stay unchanged;
// quotes go into the copies only. Spans from `GetItems` are invalid afterwards.
void IClassifyMgr::RebuildShown()
{
    m_shown.clear();
    m_shown.reserve(m_stored.size());
    for (const SVarietyKit& stored : m_stored) {
        const auto quote = QuoteOf(stored);
        if (!quote || !Accepts(quote->type))
            continue;
        SVarietyKit& shown = m_shown.emplace_back(stored);
        shown.row = static_cast<std::int32_t>(m_shown.size());
        FillFromQuote(shown, *quote);
    }
}

std::span<const SVarietyKit> IClassifyMgr::RefreshQuotes()
{
    {
        std::lock_guard lock(m_mutex);
        // A full rebuild, not an update in place, lets a stored variety appear once its quote is
        // there and drop out when it has none.
        RebuildShown();
    }
    NotifyObservers(CLASSIFY_NOTIFY_REFRESH, 0);
    return m_shown;
}

int IClassifyMgr::Subscribe(std::span<const SVarietyKit> records)
{
    if (!GetResourceClass(quotes::kDataService))
        return 0;
    std::vector<SecurityKey> securities;
    securities.reserve(records.size());
    for (const SVarietyKit& record : records)
        securities.push_back({.market = CutText(record.market.view(), 3), .code = CutText(record.code.view(), 15)});
    return static_cast<int>(quotes::SubscribeQuotes(securities, m_subscriber, 0));
}

// Subscribes the stored varieties, not just the shown ones, so that those still without a quote
// are asked for too. The copy lets the quote service be called with the mutex free.
int IClassifyMgr::SubscribeAll()
{
    std::vector<SVarietyKit> stored;
    {
        std::lock_guard lock(m_mutex);
        stored = m_stored;
    }
    return Subscribe(stored);
}

// When no file is read under an unchanged data root, list, subscription and windows stay as they
// were. Under a new root the list is replaced all the same, and the result is still false. Records
// bypass `Admits`, so types are judged only for showing.
bool IClassifyMgr::Load()
{
    std::vector<SVarietyKit> read;
    CVQDataChannelCtrl file(m_path);
    file.RegisterSaveDataAddress(kVarietyBlock, read, kMostVarieties);
    const bool readNow = file.ReadRegistSaveData();
    // Without a file, the varieties held stay those of this data root; another root's are another user's.
    Path root = DataRoot();
    if (!readNow && root == m_loadedRoot)
        return false;
    m_loadedRoot = std::move(root);
    {
        std::lock_guard lock(m_mutex);
        m_stored = std::move(read);
        RebuildShown();
    }
    // What was read stays as it is on disk: nothing is written back.
    SubscribeAll();
    NotifyObservers(CLASSIFY_NOTIFY_SET, 0);
    return readNow;
}

// Writes the stored array, so a variety that is not shown at the moment stays in the file.
bool IClassifyMgr::Save()
{
    std::vector<SVarietyKit> stored;
    {
        std::lock_guard lock(m_mutex);
        stored = m_stored;
    }
    // An existing folder is no error; one that cannot be made lets the save fail and report.
    static_cast<void>(CreateFolder(DataPath(VarietyFolder())));
    CVQDataChannelCtrl file(m_path);
    file.RegisterSaveDataAddress(kVarietyBlock, stored, kMostVarieties);
    return SaveRegistSaveDataBehind(file);
}

bool IClassifyMgr::SelectByCode(std::string_view code)
{
    const auto shown = std::ranges::find(m_shown, code, [](const SVarietyKit& record) { return record.code.view(); });
    if (shown == m_shown.end())
        return false;
    // The position counts from 0, unlike the `row` field: the variety with row 3 is sent as 2.
    NotifyObservers(CLASSIFY_NOTIFY_SELECT, static_cast<LPARAM>(shown - m_shown.begin()));
    return true;
}

bool CStockClassify::Accepts(std::uint32_t type) const
{
    const int nibble = TypeNibble(type);
    return nibble == 0 || nibble == 1;
}

bool CFuturesClassify::Accepts(std::uint32_t type) const
{
    return ClassOf(type) == SecurityClass::Future;
}

bool COptionClassify::Accepts(std::uint32_t type) const
{
    return ClassOf(type) == SecurityClass::Option;
}

CClassifyMgr::CClassifyMgr()
{
    m_classifiers.emplace(CLASSIFY_STOCK, std::make_unique<CStockClassify>());
    m_classifiers.emplace(CLASSIFY_FUTURES, std::make_unique<CFuturesClassify>());
    m_classifiers.emplace(CLASSIFY_OPTION, std::make_unique<COptionClassify>());
}

// The lists are created on the first call, empty; each still needs its `Load`.
CClassifyMgr& CClassifyMgr::GetInstance()
{
    static CClassifyMgr manager;
    return manager;
}

// Null for an unknown key. `SetCurKey` takes any number, so `GetCurClassify` can return null too.
// The manager keeps ownership of what it returns.
IClassifyMgr* CClassifyMgr::GetClassify(int key) const
{
    const auto found = m_classifiers.find(key);
    return found == m_classifiers.end() ? nullptr : found->second.get();
}

}  // namespace tt::varietykit
