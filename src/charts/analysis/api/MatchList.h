#pragma once

// "成交公告": the deals of a match file, with what each would earn at the latest price.

#include "base/Bytes.h"
#include "base/FixedText.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/api/Codes.h"

#include <optional>
#include <vector>

namespace tt::charts {

#pragma pack(push, 1)
/// The head of a match file.
struct MatchFileHead {
    static constexpr std::int32_t kRecordOffset = 208, kKind = 9;

    FixedText<148> banner;
    std::int32_t reserved148 = 0;
    std::int32_t count = 0;
    std::int32_t reserved156 = 0;
    std::int32_t offset = kRecordOffset;
    std::int32_t kind = kKind;
    std::uint8_t reserved168[40] = {};
};
static_assert(sizeof(MatchFileHead) == 208 && offsetof(MatchFileHead, count) == 152 &&
              offsetof(MatchFileHead, kind) == 164);

/// One deal, as it reads once unscrambled.
struct MatchFileRecord {
    std::uint32_t checksum = 0;  ///< of the bytes after it
    FixedText<12> dealNo;
    FixedText<8> code;
    FixedText<8> contractNo;
    std::int32_t time = 0;   ///< hhmmss
    std::int32_t price = 0;  ///< x 10000
    std::int32_t volume = 0;
    char side = 0;  ///< 'B' or 'b' buy, 'S' or 's' sell, else a cancellation
    FixedText<15> holder;
};
#pragma pack(pop)
static_assert(sizeof(MatchFileRecord) == 60 && offsetof(MatchFileRecord, side) == 44);

enum class MatchSide { Buy, Sell, Cancel };
TT_API MatchSide SideOf(const MatchFileRecord& record);

/// The stored form of a record, as the data server writes it, and back. A record whose checksum fails comes back
/// as zeros.
TT_API std::array<std::uint8_t, sizeof(MatchFileRecord)> ScrambleMatchRecord(MatchFileRecord record);
TT_API MatchFileRecord UnscrambleMatchRecord(std::span<const std::uint8_t, sizeof(MatchFileRecord)> stored);
/// The deals of a file; none unless its head is of this kind. The records are as many as the head says, but never
/// more than the file could hold.
TT_API std::vector<MatchFileRecord> ReadMatchRecords(ByteView file);
/// The stored path of a match set's file.
TT_API std::string MatchFilePath(int matchNo);

/// What a deal earns at the latest price, to three decimals; nothing for a cancellation.
TT_API std::optional<double> MatchProfit(const MatchFileRecord& record, double latestPrice);

/// "成交公告".
class TT_API CVQWndMatchList : public CVQSelectList {
public:
    enum Command : UINT { kMenuAtCursor = 32591, kProperties = 33600, kFirstMatchSet = 33820 };
    static constexpr int kMatchSets = 10;

    /// Reads the file of the set shown.
    void ReadMatchFile();
    void SetMatchNo(int matchNo);
    /// The securities of the selected deals, or of the cursor's.
    std::vector<quotes::VQLPARAM_STOCKCODE> BuildSelectedStockCodes() const;

    int OnCreate() override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData&, CPoint) override { return DropEffect::None; }
    void OnBeforeSaveRegistSaveData() override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    static constexpr int kColumnSlots = 16;

    void ShowMatchMenu(CPoint screenPoint);
    const TextColors& ColorsOf(MatchSide side) const;

    std::int32_t m_matchNo = 0;
    std::array<std::int32_t, kColumnSlots> m_columnOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::array<std::int32_t, kColumnSlots> m_widths{30, 54, 54, 54, 54, 30, 54, 54, 54, 54, 60, 66};
    std::array<std::uint8_t, kColumnSlots> m_hidden{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::array<TextColors, 3> m_sideColors{{{0x0000FF, 0, 0}, {0x00FF00, 0, 0}, {0x808080, 0, 0}}};
};

}  // namespace tt::charts
