#pragma once

#include "charts/analysis/shell/documents/MonitorDocument.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/DC.h"

#include <span>

namespace tt::charts {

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

    const VQSTOCKMONITOR_SET& Set() const { return m_document ? m_document->GetContent().settings : m_ownSet; }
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
