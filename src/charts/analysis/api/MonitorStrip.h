#pragma once

// "动态行情监视": the strip of live quotes that the main frame's bands and other plug-ins' windows show.

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/ClassFile.h"

#include <span>

namespace tt::charts {

class CPimDataMonitorStatus;

/// The look of a quote monitor's strip, as its file stores it.
struct VQSTOCKMONITOR_SET {
    enum Mode : std::int32_t { SingleRow, Roll, TwoRows, Marquee, Compact };
    /// The kinds of security that have their own `items`.
    enum Kind { Indexes, Securities, Futures, KindCount };
    /// For an index the last three are the numbers of its members that rose, fell and stayed.
    enum Item { Name, Price, Arrow, Change, ChangePercent, Amount, Volume, LastVolume, Side, ItemCount };

    std::int32_t barId = 0;
    FixedText<60> name;
    std::uint8_t fixedNameLength = 0;
    std::uint8_t nameLength = 8;
    std::uint8_t reserved[2] = {};
    std::int32_t mode = TwoRows;
    std::int32_t dwellSeconds = 2;
    std::int32_t marqueeStep = 2;
    std::int32_t marqueeMilliseconds = 100;
    std::int32_t border = 0;
    COLORREF back = 0x101010;
    COLORREF nameColor = 0xC0C000;
    COLORREF separator = 0xC0C0C0;
    COLORREF rise = 0x0000FF;
    COLORREF fall = 0x00C000;
    COLORREF level = 0xFF0000;
    COLORREF volume = 0x008080;
    COLORREF amount = 0x008080;
    std::array<COLORREF, 3> counts{0x0000FF, 0x00C000, 0xFF0000};
    std::array<std::array<std::uint8_t, 16>, KindCount> items{};
    std::uint8_t reserved2[16] = {};
};
static_assert(sizeof(VQSTOCKMONITOR_SET) == 196 && offsetof(VQSTOCKMONITOR_SET, items) == 132);

/// "动态行情监视": live quotes in a band of the main frame, standing, rolling or running.
class TT_API CVQMonitorInRebar : public CVQBarStatic {
public:
    /// Without a document, the first is posted to the parent as a command, the second as WM_VQPROCESSOR.
    static constexpr UINT kSettings = 32665, kHide = 32674;

    ~CVQMonitorInRebar() override;

    /// Shows copies of settings and securities. With `closable` the menu offers "关闭".
    void SetMonitorCode(const VQSTOCKMONITOR_SET& set, std::span<const quotes::VQSTOCKCODETABLE_SAVE> codes,
                        bool closable = false);
    /// A height above 9 replaces that of the mode.
    void SetMonitorFontSize(int height);
    /// The settings shown, with the mode that the user chose in the menu.
    const VQSTOCKMONITOR_SET& Set() const;

    void TimerReflash() override;
    void OnTimer(UINT id) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

protected:
    void Draw(CDC& dc, CPoint pointer) override;

private:
    /// Where a security was drawn.
    struct Placed {
        CRect rect;
        quotes::VQSTOCKCODETABLE_SAVE entry;
        std::string name;
    };

    std::span<const quotes::VQSTOCKCODETABLE_SAVE> Codes() const;
    VQSTOCKMONITOR_SET::Mode Mode() const;
    void SetMonitorMode();
    void ChooseMode(int mode);
    CFont MainFont() const;
    void Subscribe();
    int DrawItem(CDC& dc, const quotes::VQSTOCKCODETABLE_SAVE& entry, const CRect& place, CPoint pointer);
    int DrawLine(CDC& dc, int x, CPoint pointer);
    void DrawBlock(CDC& dc, CPoint pointer);
    void StepRoll();
    void StepMarquee();
    std::optional<Placed> ItemAt(CPoint point) const;
    void AskToClose();

    CPimDataMonitorStatus* m_document = nullptr;
    VQSTOCKMONITOR_SET m_ownSet;
    std::vector<quotes::VQSTOCKCODETABLE_SAVE> m_ownCodes;
    bool m_closable = false;
    int m_fontHeight = -1;

    GUID m_subscriber = UuidCreate();
    std::string m_subscribedCodes;
    std::uint32_t m_servedMarkets = 0;
    std::uint32_t m_shownMarkets = 0;
    std::uint32_t m_updateCount = 0;

    std::vector<Placed> m_placed;
    CPoint m_offset;
    int m_contentWidth = 0;
    std::size_t m_current = 0;
    int m_restedTicks = 0;
    bool m_held = false;  // by a menu or the mouse
    std::optional<CPoint> m_pressed;
};

}  // namespace tt::charts
