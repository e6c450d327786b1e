#pragma once

// "Float Stock Monitor": a small strip that stays above the desk and rolls the quotes of the user's securities.

#include "charts/analysis/api/MonitorStrip.h"
#include "quotes/hongkong/Windows.h"

#include <vector>

namespace tt::quotes::hongkong {

/// The monitor settings with which a new floating monitor starts.
charts::VQSTOCKMONITOR_SET FloatMonitorDefaults();

/// The floating monitor. The desk's main view makes the one window of it and shows or hides it.
class CWndHKFloatMonitor : public CVQWnd, public DeskWindow, public DeskFloatingMonitor {
public:
    static constexpr int kStripHeight = 32, kNarrowest = 120, kFirstWidth = 240;
    /// Where the strip begins, right of the mark that the user drags the window by.
    static constexpr int kStripLeft = 28;
    /// How close to an edge the pointer resizes the window.
    static constexpr int kLeftEdge = 3, kRightEdge = 5;
    /// An advert area lower than this is left blank.
    static constexpr int kSmallestAdvert = 13;

    CWndHKFloatMonitor();

    bool CreateFloat(CWnd* owner, CPoint firstPlace) override;
    void FollowDesk(CPoint firstPlace) override;

    void TakeDeskSettings(const DeskSettings& settings) override;

    /// Adds a security unless it is listed already.
    void AddCode(std::string_view code, std::string_view market);
    std::span<const VQSTOCKCODETABLE_SAVE> Codes() const { return m_codes; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    enum class Drag { Move, LeftEdge, RightEdge };
    Drag DragAt(CPoint point) const;
    CRect AdvertArea() const;
    void ShowCodes();
    void EditCodes();
    void Save();
    void Close();

    charts::CVQMonitorInRebar m_strip;
    std::vector<VQSTOCKCODETABLE_SAVE> m_codes{{"299001", "HK"}};
    charts::VQSTOCKMONITOR_SET m_settings = FloatMonitorDefaults();
    /// Where the user left the window, on the screen; empty until the user moved or sized it.
    CRect m_rect;
    CPoint m_firstPlace;
    std::string m_advert;
    int m_advertHeight = 0;
    bool m_tookFirstSecurity = false;
    WndRef<CVQView> m_view;
};

}  // namespace tt::quotes::hongkong
