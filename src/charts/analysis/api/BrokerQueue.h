#pragma once

// "经纪队列": the brokers that stand in the Hong Kong book, on the sell side and on the buy side.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/HongKongLists.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <functional>
#include <vector>

namespace tt {
class PropertyGroup;
}

namespace tt::charts {

/// One cell of a broker list: a broker, or the mark of a price level.
struct BrokerQueueItem {
    std::int32_t level = 0;  ///< 0 for a broker
    FixedText<6> code;       ///< four digits
    FixedText<58> name;

    bool operator==(const BrokerQueueItem&) const = default;
};

inline constexpr std::size_t kBrokerQueueLength = 40;

/// The broker number of an entry, or nothing for a level mark.
TT_API std::optional<int> BrokerOfEntry(std::uint16_t entry);

/// Brings the cells of one side up to date; true when they changed. A count outside 0 to 40 is taken as the nearest
/// of them. `nameOf` gives a broker's name from its code, empty when unknown; with `namesOnly` an unknown broker is
/// named by its code.
TT_API bool ReadBrokerQueue(const BrokerQueueSide& side, std::vector<BrokerQueueItem>& items,
                            const std::function<std::string(std::string_view code)>& nameOf, bool namesOnly);

class CVQWndHKSecDetailQueue;

/// One side of the broker queue.
class TT_API CVQWndHKSecDetailQueueList : public CVQSelectList {
public:
    void TimerReflash() override;
    std::span<const BrokerQueueItem> Items() const { return m_items; }

    int OnCreate() override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    friend class CVQWndHKSecDetailQueue;

    void SetListHead();
    std::string Title() const;
    /// The broker of that line in the Hong Kong module's tracking view, or where the owner follows it.
    void FollowBroker(int line);

    CVQWndHKSecDetailQueue* m_owner = nullptr;
    bool m_buy = false;
    bool m_menu = true;
    std::vector<BrokerQueueItem> m_items;
    bool m_shown = false;
};

/// The two lists of brokers.
class TT_API CVQWndHKSecDetailQueue : public CVQWnd {
public:
    enum Command : UINT {
        kSideBySide = HongKongListCmd::FirstOwn,
        kStacked,
        kFollowBroker,
        kBrokerRanking,
        kProperties,
    };
    enum ShowMode : std::uint8_t { CodesOnly, NamesOnly, CodesAndNames };

    /// The settings of a new window.
    void InitilizeSet();
    void SetStockHQ(stock_hq* quote);
    void SetRMenuFlag(bool on);
    /// Makes the buy list look like the sell list, but for its own colours.
    void SetHKSDQListSet();
    /// The size that shows ten rows.
    CSize CalcSDQSize() const;
    /// Each list's title and one cell of its columns whole.
    CSize GetLeastSize() override;

    CVQWndHKSecDetailQueueList& SellList() { return m_sell; }
    CVQWndHKSecDetailQueueList& BuyList() { return m_buy; }

    int OnCreate() override;
    void OnSize(CSize size) override;
    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override;
    /// Adds the rows of its settings, which take effect as they are edited.
    void SetHKSDQListProperty(PropertyGroup& rows);
    /// After its settings members were written from outside: the column heads and the two lists' places anew.
    void SetListHeads();
    void SetListPos();

    std::uint8_t showMode = CodesOnly;
    std::uint8_t listFlow = 0;  ///< 0 the cells run across, 1 down
    std::uint8_t sideBySide = 0;
    std::uint8_t hostFlag = 0;
    std::array<std::int32_t, 4> widths{30, 54, 0, 0};

private:
    friend class CVQWndHKSecDetailQueueList;

    stock_hq* m_quote = nullptr;
    int m_leastWidth = 0;  ///< as the docking was last told: it follows the columns shown and their widths
    CVQWndHKSecDetailQueueList m_sell;
    CVQWndHKSecDetailQueueList m_buy;
};

}  // namespace tt::charts
