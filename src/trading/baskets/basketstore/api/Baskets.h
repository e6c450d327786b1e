#pragma once

// The user's and the system's baskets: their records, their files and the manager through which every module reaches
// them. A basket is also a security of the quote service's market "SL", which charts and lists show.

#include "base/Export.h"
#include "base/FixedText.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/ui/Types.h"
#include "tools/cliprecords/api/ClipRecords.h"
#include "trading/core/api/ViewIds.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt::baskets {

/// What a basket holds and who keeps it; stored in the head.
enum CombKind : std::int32_t {
    COMB_KIND_UNDECIDED = -1,      ///< while an import has not yet seen a row
    COMB_KIND_QUANTITY = 0,        ///< "数量型"
    COMB_KIND_WEIGHT = 1,          ///< "权重型"
    COMB_KIND_QUANTITY_PRICE = 2,  ///< "数量和价格"
    COMB_KIND_SYSTEM_QUANTITY = 20,
    COMB_KIND_SYSTEM_WEIGHT = 21,  ///< built from an ETF's creation list
    COMB_KIND_LONG_SHORT_QUANTITY = 30,
    COMB_KIND_LONG_SHORT_WEIGHT = 31,
    COMB_KIND_TYPE4 = 40,  ///< no store keeps it
};

/// The store that keeps a basket, by the kind: `GetCombType`. Also the bits of a head query's mask.
enum CombType : int {
    COMB_TYPE_NONE = -1,
    COMB_TYPE_USER = 1,
    COMB_TYPE_SYSTEM = 2,
    COMB_TYPE_FOUR = 4,
};

/// How a basket's members are counted, by the kind: `GetCombClassify`.
enum CombClassify : int {
    COMB_CLASSIFY_NONE = -1,
    COMB_CLASSIFY_QUANTITY = 0,  ///< "数量"
    COMB_CLASSIFY_WEIGHT = 1,    ///< "权重"
};

/// The ids and codes of the two system baskets.
inline constexpr std::int64_t kCsi300BasketId = 900001;  ///< "沪深300组合", from 510300
inline constexpr std::int64_t kSse50BasketId = 900002;   ///< "上证50组合", from 510050
inline constexpr std::int64_t kCsi500BasketId = 900003;  ///< "中证500组合", from 510500

/// The market text of every basket's security.
inline constexpr std::string_view kBasketMarket = "SL";
/// Code of the member that stands for the cash part of a basket.
inline constexpr std::string_view kCashCode = "XCASH";

/// Most member rows in a basket file: 2000 securities and a cash member.
inline constexpr int kMostBasketRows = 2001;

#pragma pack(push, 1)
/// A basket's head, stored in its file and shared with the plug-ins that trade baskets.
struct VQCOMBHEAD {
    std::uint8_t reserved0[12] = {};
    std::int32_t memberCount = 0;
    std::int64_t id = 0;    ///< user baskets: created at yyyymmddhhmmss
    FixedText<24> code;     ///< of its "SL" security
    FixedText<22> market;   ///< "SL"
    FixedText<106> idText;  ///< the id in decimal
    std::int32_t modifiedDate = 0;
    std::int32_t modifiedTime = 0;
    std::uint8_t reserved1[8] = {};
    std::int32_t createdDate = 0;
    std::int32_t createdTime = 0;
    std::uint8_t reserved2[8] = {};
    std::int32_t atUpperLimit = 0;
    std::int32_t atLowerLimit = 0;
    std::int32_t halted = 0;
    std::int32_t hasCash = 0;  ///< the last row is the cash member
    std::int32_t kind = COMB_KIND_QUANTITY;
    std::uint8_t reserved3[20] = {};
    double weightTotal = 0;  ///< of the positive raw weights
    FixedText<32> name;
    std::uint8_t reserved4[496] = {};
    double marketValue = 0;   ///< quantity baskets; 0 for weight baskets
    double changeRatio = 0;   ///< a fraction: 0.0123 is 1.23 %
    double changeAmount = 0;  ///< quantity baskets
    std::uint8_t reserved5[24] = {};
};

/// One member of a basket.
struct VQCOMBDETAIL {
    FixedText<32> code;
    FixedText<24> name;
    FixedText<4> market;  ///< "SH", "SZ" ...
    std::int32_t memberClass = 0;
    std::int32_t quantity = 0;
    std::uint8_t reserved0[4] = {};
    double weight = 0;       ///< as entered; of a system basket the member's amount
    double weightRatio = 0;  ///< weight / the head's total, 0..1
    double price = 0;        ///< given, of quantity-and-price baskets
    char direction = 'B';    ///< 'B' or 'S'
    std::uint8_t reserved1[7] = {};
};

/// The bits of a basket notice: sent with `WM_TRADE_NOTIFY`, the pointer valid during the call.
struct CombNotice {
    std::int32_t event = 0;
    const VQCOMBHEAD* head = nullptr;
};
#pragma pack(pop)

static_assert(sizeof(VQCOMBHEAD) == 832);
static_assert(offsetof(VQCOMBHEAD, memberCount) == 12 && offsetof(VQCOMBHEAD, id) == 16 &&
              offsetof(VQCOMBHEAD, code) == 24 && offsetof(VQCOMBHEAD, market) == 48 &&
              offsetof(VQCOMBHEAD, idText) == 70 && offsetof(VQCOMBHEAD, modifiedDate) == 176 &&
              offsetof(VQCOMBHEAD, createdDate) == 192 && offsetof(VQCOMBHEAD, atUpperLimit) == 208 &&
              offsetof(VQCOMBHEAD, hasCash) == 220 && offsetof(VQCOMBHEAD, kind) == 224 &&
              offsetof(VQCOMBHEAD, weightTotal) == 248 && offsetof(VQCOMBHEAD, name) == 256 &&
              offsetof(VQCOMBHEAD, marketValue) == 784 && offsetof(VQCOMBHEAD, changeRatio) == 792 &&
              offsetof(VQCOMBHEAD, changeAmount) == 800);
static_assert(sizeof(VQCOMBDETAIL) == 104);
static_assert(offsetof(VQCOMBDETAIL, name) == 32 && offsetof(VQCOMBDETAIL, market) == 56 &&
              offsetof(VQCOMBDETAIL, memberClass) == 60 && offsetof(VQCOMBDETAIL, quantity) == 64 &&
              offsetof(VQCOMBDETAIL, weight) == 72 && offsetof(VQCOMBDETAIL, weightRatio) == 80 &&
              offsetof(VQCOMBDETAIL, price) == 88 && offsetof(VQCOMBDETAIL, direction) == 96);

/// A basket file, "ssi_<id>.ssi": a save-data file titled "设置文件" with these blocks.
enum BasketFileBlock : std::uint32_t {
    BASKET_BLOCK_HEAD = 0,  ///< one `VQCOMBHEAD`
    BASKET_BLOCK_ROWS = 1,  ///< the head's member count of `VQCOMBDETAIL`, at most `kMostBasketRows`
};
inline constexpr std::string_view kBasketFileTitle = "设置文件";

/// wParam of `WM_TRADE_NOTIFY` from the baskets.
enum CombNotify : WPARAM {
    COMB_NOTIFY = 10000,           ///< with the events below
    COMB_SHOW_DETAIL = 10010,      ///< event -1: show the members of the head
    COMB_CURRENT_CHANGED = 20000,  ///< event 0: `GetCurCombInfo` changed
};
/// The events of `COMB_NOTIFY`.
enum CombEvent : std::int32_t {
    COMB_ADDED = 10001,  ///< added or replaced: the head
    COMB_DELETED = 10002,
    COMB_MODIFIED = 10003,  ///< only towards the basket market, never to windows
    COMB_LOADED = 10004,    ///< a store finished loading; also the answer to `RegObserver`
    COMB_VALUES = 10005,    ///< market values, changes and limit counts were refreshed
};

/// The notice that lParam points to.
inline const CombNotice& NoticeOf(LPARAM lParam)
{
    return *reinterpret_cast<const CombNotice*>(lParam);
}

class BasketManager;
class BasketIndex;

/// The baskets, for every module. Safe on any thread; windows get their notices on the window thread.
class TT_API CVQBasketStore {
public:
    /// The one manager, made on first use: on the window thread, before any worker asks.
    static CVQBasketStore& GetInstance();
    /// Stops the refresh and index workers and the system basket builder; the baskets stay.
    static void Shutdown();

    CVQBasketStore(const CVQBasketStore&) = delete;
    CVQBasketStore& operator=(const CVQBasketStore&) = delete;
    virtual ~CVQBasketStore();

    /// Opens the editor on a new user basket.
    void CreateComb();
    /// Opens the editor on a stored basket of that type.
    void ModifyCombInfo(const VQCOMBHEAD& head, int type);
    /// Deletes the basket from the store of that type; another type leaves it.
    void DeleteCombInfo(const VQCOMBHEAD& head, int type);

    /// Copies of the heads of the stores in the mask: system baskets first. Each caller owns its copy.
    std::vector<VQCOMBHEAD> GetVQCombHeadInfoByType(int typeMask) const;
    /// The stored members of the head's basket, however many the caller's head counts.
    std::vector<VQCOMBDETAIL> GetVQCombDetailInfo(const VQCOMBHEAD& head) const;
    /// Asks the windows that watch the basket's store to show its members.
    void ReqVQCombDetailInfo(const VQCOMBHEAD& head);

    /// "下载数据并计算数据" for the basket's members, then its calculation; always 0.
    int DownLoadCombData(const VQCOMBHEAD& head);
    /// The same for the members of all baskets.
    int DownLoadAllCombData();

    /// Subscribes the members of all baskets again; false when the quote service refused or there are none.
    bool ReUpLoadStock();

    void SetCurCombInfo(const VQCOMBHEAD& head);
    /// A copy of the current basket's head, or nothing.
    std::optional<VQCOMBHEAD> GetCurCombInfo() const;

    static int GetCombClassify(const VQCOMBHEAD& head);
    static int GetCombType(const VQCOMBHEAD& head);

    /// Stores the three limit counts that the live index worked out.
    void CalcFinish(const VQCOMBHEAD& head);

    /// Adds the window to every store's watchers and answers `COMB_LOADED` at once.
    void RegObserver(HWND window);
    void UnRegObserver(HWND window);

    /// Asks for a spreadsheet file and writes the rows there: cells split by `columnSeparator`, rows by
    /// `rowSeparator`. False when the user cancelled or the file could not be written.
    bool SaveCurCombToExcelFile(std::string_view rows, std::string_view name, char columnSeparator = '|',
                                char rowSeparator = '\n');

    BasketManager& Manager() { return *m_manager; }
    /// The baskets' own securities and their index workers.
    BasketIndex& Index() { return *m_index; }

private:
    CVQBasketStore();
    std::unique_ptr<BasketIndex> m_index;
    std::unique_ptr<BasketManager> m_manager;
};

/// The resource of the baskets' plug-in.
inline constexpr std::string_view kBasketStoreResource = "BasketStore";
inline constexpr std::uint32_t kBasketStoreResourceId = trading::TradingModuleIdOf("BasketStore");
/// Its command for the manager.
inline constexpr std::uint32_t RESCMD_GET_BASKET_STORE = 5005;
/// The manager, or null when the plug-in is not loaded.
inline constexpr TypedCommand<CVQBasketStore*()> GetBasketStore{kBasketStoreResource, RESCMD_GET_BASKET_STORE};

/// The baskets' commands for their securities of the market "SL".
enum BasketMarketCommand : std::uint32_t {
    RESCMD_OPEN_BASKET_MARKET = 1,
    RESCMD_SAVE_BASKET_MARKET = 2,
    RESCMD_PASTE_CLIP_RECORDS = 9,
    RESCMD_BASKET_MARKET_HEADS = 19,
    RESCMD_BASKET_MARKET_ROWS = 20,
    RESCMD_CALCULATE_BASKETS = 34,
};
/// Lists the baskets in the market, rebuilding its code table only when it differs; false without quotes.
inline constexpr TypedCommand<bool()> OpenBasketMarket{kBasketStoreResource, RESCMD_OPEN_BASKET_MARKET};
/// Saves the market's day.
inline constexpr TypedCommand<bool()> SaveBasketMarket{kBasketStoreResource, RESCMD_SAVE_BASKET_MARKET};
/// "从剪贴板粘贴": the clipboard's lines as records of `format` ("代码:c6|数量:n|价格:d2"), or in the other modes of
/// `cliprecords::ClipMode` the securities it names or `givenText` converted; nothing on "取消".
inline constexpr TypedCommand<std::optional<cliprecords::ClipResult>(int mode, std::string_view format,
                                                                     std::string_view givenText)>
    PasteClipRecords{kBasketStoreResource, RESCMD_PASTE_CLIP_RECORDS};
/// The heads of the baskets that are securities of the market, in its order; each caller owns its copy.
inline constexpr TypedCommand<std::vector<VQCOMBHEAD>()> GetBasketMarketHeads{kBasketStoreResource,
                                                                              RESCMD_BASKET_MARKET_HEADS};
/// The members that the market's security of the basket holds; none for a basket that is not listed.
inline constexpr TypedCommand<std::vector<VQCOMBDETAIL>(const VQCOMBHEAD&)> GetBasketMarketRows{
    kBasketStoreResource, RESCMD_BASKET_MARKET_ROWS};
/// "计算组合走势" of the basket of `code` (empty: of all), started at once when asked; always 0.
inline constexpr TypedCommand<int(bool startAtOnce, std::string_view code)> CalculateBaskets{kBasketStoreResource,
                                                                                             RESCMD_CALCULATE_BASKETS};

}  // namespace tt::baskets
