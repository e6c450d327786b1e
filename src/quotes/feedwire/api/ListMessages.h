#pragma once

// The bodies of subscriptions, price tables and index components.

#include "frameworkapi/quoteengine/Classes.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/Positions.h"

#include <array>

namespace tt::feed {

/// The 32 bytes that name a window's list.
using ListKey = std::array<std::uint32_t, 8>;

#pragma pack(push, 1)

/// TELEPACKET_SUBSCRIBE_LISTS, _QUOTE_ROWS, _MARKET_LISTS and _PUSH_STOCK_LIST; the positions follow.
struct SubscriptionHead {
    ListKey key{};  ///< a list's identity, or the caller's four parameter words
    std::uint32_t count = 0;
    std::uint32_t option = 0;  ///< a list's kind; the push list's interval in seconds
    std::uint32_t reserved = 0;
};
static_assert(sizeof(SubscriptionHead) == 44);

/// TELEPACKET_L2_CONDITION_SCREEN, the request: the securities of the two mainland exchanges, of the types named,
/// whose quote fields lie within bounds. A bound is its factor, times a field when one is named.
struct ConditionScreenRequest {
    static constexpr std::size_t MostTypes = 20, MostConditions = 30;

    std::uint32_t size = sizeof(ConditionScreenRequest);
    ListKey key{};
    std::uint8_t reserved[16] = {};
    std::array<std::uint32_t, MostTypes> types{};  ///< a 0 ends them
    std::uint8_t reserved2[40] = {};
    std::int32_t conditionCount = 0;
    std::array<std::uint8_t, MostConditions> never{};  ///< a condition that is not 0 here is never met
    std::uint8_t reserved3[2] = {};
    std::array<std::int32_t, MostConditions> fields{};
    std::array<std::int32_t, MostConditions> upperScales{};  ///< 0: the factor alone
    std::array<std::int32_t, MostConditions> lowerScales{};
    std::array<double, MostConditions> upperFactors{};
    std::array<double, MostConditions> lowerFactors{};
};
static_assert(sizeof(ConditionScreenRequest) == 1048 && offsetof(ConditionScreenRequest, types) == 52 &&
              offsetof(ConditionScreenRequest, conditionCount) == 172 &&
              offsetof(ConditionScreenRequest, fields) == 208 && offsetof(ConditionScreenRequest, upperFactors) == 568);

/// TELEPACKET_L2_CONDITION_SCREEN and TELEPACKET_EXT_SCREEN, an answer: a piece of the result follows, positions
/// (four bytes each in the compact form, else two) or bytes.
struct ScreenAnswerHead {
    std::uint32_t headLength = sizeof(ScreenAnswerHead);
    ListKey key{};
    std::int32_t start = 0;  ///< of this piece in the result
    std::int32_t count = 0;  ///< in this piece
    std::int32_t total = 0;  ///< in the result
};
static_assert(sizeof(ScreenAnswerHead) == 48);

/// TELEPACKET_NAMED_LIST; the items follow, then a second name or zeros, then four zero bytes.
struct NamedListHead {
    static constexpr std::size_t ItemSize = 12;

    std::array<std::uint8_t, 16> name{};
    std::uint32_t hasSecondName = 0;
    std::array<std::uint8_t, 8> nameEnd{};
    std::uint32_t securityTypes = 0;  ///< of alarm lists: the types that the server scans, a bit for each
    std::uint32_t count = 0;
    std::uint8_t reserved[8] = {};
};
static_assert(sizeof(NamedListHead) == 44);

/// One item of TELEPACKET_CODE_LIST, whose body is a 32-bit count and the items.
struct CodeListItem {
    FixedText<17> code;
    std::int8_t value = 0;  ///< the client's mark of the stock
    FixedText<4> market;
    std::uint8_t reserved[6] = {};
};
static_assert(sizeof(CodeListItem) == 28 && offsetof(CodeListItem, market) == 18);

/// TELEPACKET_SUBSCRIBE_ITEMS; the items follow.
struct ItemListHead {
    std::uint32_t headLength = 48;
    ListKey key{};
    std::uint32_t count = 0;
    std::uint32_t itemSize = 52;
    std::uint32_t reserved = 0;
};
static_assert(sizeof(ItemListHead) == 48);

/// TELEPACKET_PRICE_TABLE, the request; an explicit list may follow as compact block codes.
struct PriceTableRequest {
    static constexpr int LongestPage = 88;

    std::uint32_t headLength = 104;
    std::int32_t pageStart = 0;
    std::int32_t pageLength = 0;
    VQTradeData_StockClassType classType;
    std::int32_t sortField = 0;
    std::int32_t subIndex = 0;
    GUID fieldId;
    std::int8_t sortMode = 0;
    std::int8_t minutePeriod = 0;
    std::int8_t direction = 0;
    std::uint8_t restart = 0;  ///< the page starts at the top
    FixedText<8> focusCode;
    FixedText<4> focusMarket;
    std::uint8_t showFocus = 0;
    std::uint8_t tradedOnly = 0;
    std::uint8_t reserved[2] = {};
    std::int32_t cursorLine = 0;
    std::int32_t listState = 0;  ///< sent: 1 when the list follows; in the copy that a client keeps: its version
    std::int32_t listCount = 0;
    std::uint32_t reserved2 = 0;
};
static_assert(sizeof(PriceTableRequest) == 104 && offsetof(PriceTableRequest, focusCode) == 72);

/// TELEPACKET_PRICE_TABLE, the head of an answer.
struct PricePageHead {
    VQTradeData_StockClassType classType;  ///< up to sortField as in the request
    std::int8_t sortMode = 0;
    std::int8_t minutePeriod = 0;
    std::int8_t direction = 0;
    std::uint8_t showFocus = 0;
    std::int32_t sortField = 0;
    std::uint32_t reserved = 0;
    std::int16_t totalRows = 0;
    std::int16_t pageStart = 0;
    std::int16_t pageLength = 0;
    std::int16_t firstRow = 0;
    std::int16_t lastRow = -1;
};
static_assert(sizeof(PricePageHead) == 54 && offsetof(PricePageHead, totalRows) == 44);

/// TELEPACKET_INDEX_COMPONENTS, the request.
struct IndexComponentsRequest {
    std::uint8_t headLength = 37;
    FixedText<32> code;
    FixedText<4> market;
};

/// TELEPACKET_INDEX_COMPONENTS, the head of an answer.
struct IndexComponentsHead {
    static constexpr std::int32_t WholeList = 128;

    std::uint8_t headLength = 52;
    FixedText<32> code;
    FixedText<4> market;
    std::uint8_t reserved[3] = {};
    std::int32_t listFlag = WholeList;
    std::int32_t total = 0;
    std::int32_t count = 0;
};
static_assert(sizeof(IndexComponentsHead) == 52);

/// TELEPACKET_SYSTEM_CLASSES, the request: the classes of the markets of `markets`, down to `deepest` level.
struct SystemClassesRequest {
    std::uint32_t headLength = 16;
    std::uint32_t markets = 0;
    std::uint32_t deepest = 1;  ///< 1 to 4
    std::uint32_t source = 1;   ///< not 0: the built-in classes; 0: the class documents'
};

/// The answer: a count of groups, then each group as a count, its name and its classes.
struct SystemClassGroupHead {
    std::uint16_t count = 0;
    FixedText<24> name;
};
struct SystemClassEntry {
    std::uint8_t level = 1;  ///< from 1
    FixedText<24> name;
    /// Built-in classes: markets, kind, number and rule; the documents' classes: position, tree code, the days of
    /// their making and last change.
    std::array<std::uint32_t, 4> values{};
    std::uint32_t key = 0;      ///< the class's position word
    std::uint32_t markets = 0;  ///< what the request's mask is held against
    std::uint32_t group = 0;    ///< built-in: the group's number; the documents': the document's kind
    std::array<std::int32_t, 2> keptWords{};
};
static_assert(sizeof(SystemClassGroupHead) == 26 && sizeof(SystemClassEntry) == 61);

/// TELEPACKET_STOCK_INDEX_CLASSES, the request: the classes with an index of their own that hold a security.
struct IndexClassesRequest {
    std::uint32_t headLength = 16;
    std::uint32_t reserved = 0;
    FixedText<2> market;
    FixedText<6> code;
};

/// The answer: this head, then an entry per class.
struct IndexClassesHead {
    std::uint32_t countsLength = 16;  ///< of the four words; the entries follow the whole head
    std::uint32_t count = 0;
    std::uint32_t entrySize = 88;
    std::uint32_t form = 1;
    FixedText<2> market;  ///< as asked
    FixedText<6> code;
};
struct IndexClassEntry {
    FixedText<8> market;  ///< of the class's index
    FixedText<16> code;
    VQTradeData_StockClassType type;
    FixedText<32> stock;  ///< the security asked about, as "SZ000001"
};
static_assert(sizeof(IndexClassesHead) == 24 && sizeof(IndexClassEntry) == 88);

#pragma pack(pop)

/// The request for the page that a list shows, as the client keeps it, and the list that a server makes of it.
TT_API PriceTableRequest MakePriceTableRequest(const winInformation& list);
TT_API winInformation PriceTableRequestToWinInfo(const PriceTableRequest& request);
/// The body of a request. `list` is its explicit list, or empty when there is none or the server holds this version.
TT_API Bytes WritePriceTableRequest(PriceTableRequest request, std::span<const StockPosition> list);

/// A sorted page: the securities of the rows from `firstRow` on.
struct PricePage {
    PricePageHead head;
    std::vector<std::int32_t> positions;
};

TT_API Bytes WritePricePage(const PricePage& page, PositionForm form);
TT_API std::optional<PricePage> ReadPricePage(ByteView body, PositionForm form);

/// One member of an index.
struct IndexComponent {
    MarketCode stock;
    std::uint32_t firstValue = 0, secondValue = 0;

    bool operator==(const IndexComponent&) const = default;
};

/// An answer about an index's members.
struct IndexComponents {
    IndexComponentsHead head;
    std::vector<IndexComponent> components;
};

/// The head's count is that of the components.
TT_API Bytes WriteIndexComponents(const IndexComponents& answer);
TT_API std::optional<IndexComponents> ReadIndexComponents(ByteView body);

}  // namespace tt::feed
