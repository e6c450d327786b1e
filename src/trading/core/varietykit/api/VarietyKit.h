#pragma once

// The common-varieties window that host programs embed: the user's lists of stocks, futures and options with their
// price change, refreshed every second, and a dialog to choose them.

#include "base/FixedText.h"
#include "frameworkapi/framework/VQWnd.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tt {
class CVQCtrlGroup;
class VQCtrlGroup_Item;
}  // namespace tt

namespace tt::varietykit {

#pragma pack(push, 1)
/// One common variety, as the lists show it and the ".ccm" files store it.
struct SVarietyKit {
    std::int32_t row = 0;  ///< from 1; rewritten by each refresh
    FixedText<40> code;
    FixedText<8> market;  ///< "SH", "SZ", ...
    FixedText<32> name;
    FixedText<32> changeText;  ///< "+1.23%", "-0.50%" or "0.00%"
    std::uint8_t reserved[4] = {};
    double last = 0;
    double bid1 = 0;
    double ask1 = 0;
    double volume = 0;
    double currentVolume = 0;  ///< of the last trade
    double volumeRatio = 0;
    double turnoverRate = 0;
    double change = 0;  ///< against the previous close
    double openInterest = 0;
    double high = 0;
    double low = 0;
    double previousClose = 0;
};
#pragma pack(pop)
static_assert(sizeof(SVarietyKit) == 216 && offsetof(SVarietyKit, code) == 4 && offsetof(SVarietyKit, market) == 44 &&
              offsetof(SVarietyKit, name) == 52 && offsetof(SVarietyKit, changeText) == 84 &&
              offsetof(SVarietyKit, last) == 120 && offsetof(SVarietyKit, previousClose) == 208);

/// The lists, by the key that `SetCurIClassifyMgr` takes.
enum ClassifyKey : int { CLASSIFY_STOCK = 1, CLASSIFY_FUTURES = 2, CLASSIFY_OPTION = 8 };

/// Posted to each registered window when the selected variety changes; wParam 0. lParam points to a copy of the
/// selected record that the window keeps until it is destroyed, and that holds the latest selection: read it in the
/// handler, or ask `GetItemSelected` for the current one.
inline constexpr unsigned WM_VARIETY_SELCHANGE = 6590;

class CVQList_VarietyKit;

/// "常用品种涨幅排行": a strip with "增加(Insert)", "删除(Delete)" and "委托后自动增加" over the list of the current
/// classifier. Create it as a child window, then choose the list with `SetCurIClassifyMgr`.
class TT_API CVQWnd_VarietyKit : public CVQWnd {
public:
    CVQWnd_VarietyKit();
    ~CVQWnd_VarietyKit() override;

    /// After an order: appends the varieties that are not in the list yet, while "委托后自动增加" is checked.
    bool InsertClassItem(const SVarietyKit* records, int count);
    /// Removes the first variety with this code.
    bool DeleteClassItem(const char* code);
    /// Shows the list of a key (1 stock, 2 futures, 8 options) and reads it from its file; false when that fails.
    bool SetCurIClassifyMgr(int key);
    /// Subscribes all three lists to quote pushes again, as after a reconnection; the last answer.
    int ReUploadStockCode();
    /// Windows that are posted WM_VARIETY_SELCHANGE; true when the window was added, or was there and is removed.
    bool RegistObserWnd(HWND window);
    bool UnRegistObserWnd(HWND window);
    /// Moves the cursor one line down (1) or up (-1), wrapping at the ends, and returns its variety; other
    /// directions keep the cursor. Null with no cursor or no varieties.
    const SVarietyKit* GetCurClassItem(int direction);
    /// The variety under the cursor, or null.
    const SVarietyKit* GetItemSelected();
    /// Moves the cursor to the variety with this code; false when it is there already or absent.
    bool SetItemSelected(const char* code);
    /// Gives the list the keyboard focus.
    void SetListFocus();

    /// The list, for hosts and tests that look at it.
    CVQList_VarietyKit& GetList() { return *m_list; }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool PreTranslateMessage(MSG& message) override;

private:
    /// The strip's items, by their command ids.
    enum ItemId : UINT { kTitle = 8601, kInsert = 8602, kDelete = 8603, kAutoAdd = 8604 };

    int OnStripCommand(UINT id);
    void EditVarieties();
    void DeleteCursorVariety();
    void LayoutCtrls(CSize size);

    int m_autoAdd = 1;
    std::unique_ptr<CVQCtrlGroup> m_group;
    VQCtrlGroup_Item* m_items[4] = {};
    std::unique_ptr<CVQList_VarietyKit> m_list;
};

}  // namespace tt::varietykit
