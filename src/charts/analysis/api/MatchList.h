#pragma once

// "成交公告": the deals of a match file, with what each would earn at the latest price.

#include "frameworkapi/controls/SelectList.h"
#include "quotes/feedwire/api/MatchFile.h"
#include "quotes/hub/api/Codes.h"

#include <optional>
#include <vector>

namespace tt::charts {

/// What a deal earns at the latest price, to three decimals; nothing for a cancellation.
TT_API std::optional<double> MatchProfit(const feed::MatchFileRecord& record, double latestPrice);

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
    const TextColors& ColorsOf(feed::MatchSide side) const;

    std::int32_t m_matchNo = 0;
    std::array<std::int32_t, kColumnSlots> m_columnOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::array<std::int32_t, kColumnSlots> m_widths{30, 54, 54, 54, 54, 30, 54, 54, 54, 54, 60, 66};
    std::array<std::uint8_t, kColumnSlots> m_hidden{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::array<TextColors, 3> m_sideColors{{{0x0000FF, 0, 0}, {0x00FF00, 0, 0}, {0x808080, 0, 0}}};
};

}  // namespace tt::charts
