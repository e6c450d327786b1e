#pragma once

// One security of the multi-security panel: its code box and name, its quote board, its order book with the trades
// under it, and its broker queues.

#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/api/DrawPriceTick.h"
#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hongkong/panels/DayTrades.h"

#include <functional>
#include <optional>

namespace tt::charts {
class StockCodeEdit;
}

namespace tt::quotes::hongkong {

#pragma pack(push, 1)
/// One security of a code group, as the panel saves it.
struct CodeGroupEntry {
    FixedText<8> code = "00001";
    FixedText<4> market = "HK";

    bool operator==(const CodeGroupEntry&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(CodeGroupEntry) == 12);

/// What the panel's queue settings are, shared by all its cells.
struct CellQueueSettings {
    const VQLISTSET_FONT* fonts = nullptr;
    const VQLISTSET_SET* set = nullptr;
    const VQLISTSET_COLOR* sellColors = nullptr;
    const VQLISTSET_COLOR* buyColors = nullptr;
    std::array<std::int32_t, 4> widths{};
    int showMode = 0;     ///< CVQWndHKSecDetailQueue::ShowMode
    int arrangement = 0;  ///< 0 the two queues side by side, 1 one above the other
};

/// A cell of the panel.
class CVQWndHKPan : public CVQWnd {
public:
    /// What a double click asks for: the tick list or the single-security page, on the cell's security.
    std::function<void(const stock_hq& quote, int templateId)> onOpenWindow;
    /// A broker in the queues was double-clicked.
    std::function<void(std::string_view broker)> onFollowBroker;
    /// A code typed into the box was taken.
    std::function<void()> onCodeChanged;

    CVQWndHKPan();
    ~CVQWndHKPan() override;

    /// The panel's board settings, which it keeps.
    void ApplyPanSettings(const charts::BoardLook& look);
    void ApplyQueueSettings(const CellQueueSettings& settings);
    /// Shows the group entry's security; a code typed later is written into the entry.
    void ShowCode(CodeGroupEntry& entry);
    const stock_hq& Quote() const { return m_quote; }
    std::span<const VQTickData_Packet> Ticks() const { return m_trades.Trades(); }
    charts::CVQWndHKSecDetailQueue& Queue() { return m_queue; }
    CWnd* CodeBox() const { return m_codeBoxWindow.get(); }
    /// Where the trades were last drawn.
    const CRect& TickRect() const { return m_tickRect; }
    /// Takes a code as if typed into the box; false, with nothing changed, when it is unknown.
    bool TakeCode(std::string_view code);

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;

private:
    struct Layout;
    Layout PlaceAreas(const CRect& client);
    void PlaceChildren(const Layout& layout);
    void DrawTitle(CDC& dc, const Layout& layout);
    void DrawFreeText(CDC& dc, const CRect& area);
    void RestoreCodeBox();
    void FollowTicks();
    void BindPainters();

    stock_hq m_quote;
    CodeGroupEntry* m_entry = nullptr;
    charts::BoardLook m_look;
    FontSetting m_font{.size = 16, .face = "Fixedsys"};
    std::optional<charts::CVQDrawPricePan> m_board;
    std::optional<charts::CVQDrawPricePan> m_book;
    std::optional<charts::CVQDrawPriceTick> m_ticks;
    DayTrades m_trades;
    charts::CVQWndHKSecDetailQueue m_queue;
    OwnedWnd<CWnd> m_codeBoxWindow;
    charts::StockCodeEdit* m_codeBox = nullptr;
    CRect m_tickRect;
    std::optional<std::int64_t> m_lastReload;  ///< ticks of the last reload notice taken
    bool m_placing = false;
};

}  // namespace tt::quotes::hongkong
