#pragma once

// The windows around the star chart's plot: the two axes, the two lists of its side column and the read-out of the
// area.

#include "charts/analysis/star/StarRecords.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::charts {

class CVQWndStar;

/// The notices between the plot and its side windows.
namespace StarNotice {
enum : UINT {
    XAxis = 19200,
    YAxis = 19216,
    StockListReread = 19232,
    AreaRect = 19249,
    HoveredStar = 19250,
    OpenProperties = 19264,
    InfoRowChosen = 19265,
    StockRowChosen = 19266,
};
}

/// "X轴" and "Y轴": the scale, the field name and the value at the cursor, drawn from the plot's ticks.
class CVQWndStarAxis : public CVQWnd {
public:
    explicit CVQWndStarAxis(bool vertical) : m_vertical(vertical) {}
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnDraw(CDC& dc) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    CVQWndStar& Plot() const;
    void DrawHorizontal(CDC& dc, const CRect& rect);
    void DrawVertical(CDC& dc, const CRect& rect);
    bool m_vertical;
};

class CVQWndStarXCoord : public CVQWndStarAxis {
public:
    CVQWndStarXCoord() : CVQWndStarAxis(false) {}
};
class CVQWndStarYCoord : public CVQWndStarAxis {
public:
    CVQWndStarYCoord() : CVQWndStarAxis(true) {}
};

/// What both side lists share: six columns over the stars, their colours and their drags.
class CVQWndStarList : public CVQSelectList {
public:
    /// The columns for the plot's two fields, with their decimals; a price-like field is coloured by the close.
    void SetStarListHead(int xDecimals, int yDecimals, bool xRelative, bool yRelative);
    /// The width that shows the line numbers, the codes and the names with their titles whole.
    int NamesWidth() const { return m_namesWidth; }

protected:
    explicit CVQWndStarList(int focusMark) : m_focusMark(focusMark) {}
    CVQWndStar& Plot() const;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    /// Tells the plot about the row on a line.
    virtual void NotifyRow(int line);

    int m_focusMark;
    bool m_xRelative = false, m_yRelative = false;
    int m_namesWidth = 0;
};

/// "信息": the marked instruments and the members of the blink class, with check boxes and a tool bar.
class CVQWndStarInfoList : public CVQWndStarList {
public:
    enum Command : UINT {
        ZoomIn = 32760,
        ZoomOut,
        Refresh,
        Blink,
        StopBlink,
        ChooseClass,
        DropClass,
        DeleteAllMarked = 32772,
        Mark,
        DeleteCurrent,
    };
    CVQWndStarInfoList() : CVQWndStarList(1) {}
    /// Sets the rows and their checks, without telling the plot.
    void SetRows(std::vector<VQSTAR_ITEM> rows);
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnCommand(UINT id, LPARAM argument) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnCheckChanged(int record) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;
    void NotifyRow(int line) override;

private:
    void ShowBlinkButtons();
    CVQToolBar m_toolBar;
    bool m_checkHandling = true;
};

/// "选中股票": the stars inside the area.
class CVQWndStarStockList : public CVQWndStarList {
public:
    CVQWndStarStockList() : CVQWndStarList(2) {}
    bool OnVQProcessor(UINT command, CommandValue argument) override;
};

/// "统计区域": the star under the mouse, and the corners of the area in axis values.
class CVQWndStarSelAreaXY : public CVQWnd {
public:
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnDraw(CDC& dc) override;

private:
    CVQWndStar& Plot() const;
    std::array<std::array<std::string, 2>, 2> m_corners;
    VQSTAR_ITEM m_hovered{};
};

}  // namespace tt::charts
