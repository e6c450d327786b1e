#pragma once

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/classes/views/blocks/StockList.h"

namespace tt::quotes {

class ClassCatalogue;

/// The classes that hold some securities, down to a chosen level, with how many of them each holds.
class CVQWndBlockInfo : public CVQSelectList {
public:
    /// Shows the classes of these securities under that title.
    void SetStockCodes(std::vector<SecurityKey> stocks, std::string title);
    /// Levels 1 to 4 of the documents' classes are shown down to this one.
    void SetDepth(int depth);
    /// Shows the class of the cursor's row in the analysis view.
    void OpenSelectedClass();

    /// Securities were dropped on the list.
    std::function<void(const std::vector<SecurityKey>&)> onDropped;

protected:
    int OnCreate() override;
    /// Follows the classes, which change while it shows them.
    void TimerReflash() override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnDrag(CPoint pressPoint) override;
    /// Securities dropped from another window are shown.
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    void Fill();

    std::vector<SecurityKey> m_stocks;
    int m_depth = 2;
    std::weak_ptr<const ClassCatalogue> m_filledFrom;
};

/// "所属板块": the classes of the security under the cursor of the quote lists, or of those sent together.
class CVQBlockInfoView : public CVQView {
public:
    /// Notes the security under the cursor while the view is out of sight, so that it opens with its blocks.
    static void NoteCursorStock(std::string_view code, std::string_view market);

    void SetStockCode(std::string_view code, std::string_view market);
    void SetStockCodes(std::span<const SecurityKey> stocks);
    CVQWndBlockInfo& List() { return m_list; }
    /// The securities themselves, shown beside their blocks when there are several.
    CVQWndStockList& Stocks() { return m_stocks; }

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;

private:
    CVQWndBlockInfo m_list;
    CVQWndStockList m_stocks;
    int m_cursorMovesSeen = 0;
};

}  // namespace tt::quotes
