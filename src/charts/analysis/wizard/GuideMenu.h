#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt::charts {

/// One entry of a guide menu.
struct GuideMenuItem {
    int action = 0;  ///< 100 to 104 open views of their own; the host carries out any other
    std::string text;
    COLORREF color = 0x00FFFF;
};

/// A node of the guide view's menu tree, as its window shows it.
struct GuideMenuNode {
    std::string title;
    int columns = 1;
    int rowsPerColumn = 0;
    int rows = 0;  ///< sets the row height; 0 gives rows of 45 pixels
    bool downColumns = false;
    bool numbered = false;
    int current = 0;
    std::vector<GuideMenuItem> items;
};

/// The view that owns the menu tree, which the guide window finds among its ancestors.
class GuideMenuHost {
public:
    /// What `OnItemSelected` did.
    enum class Outcome { Nothing = -1, Done = 0, ShowStocks = 1 };
    virtual ~GuideMenuHost() = default;
    virtual GuideMenuNode* GetCurrentItem() = 0;
    /// Moves to the parent node; null at the root.
    virtual GuideMenuNode* GoToParentItem() = 0;
    virtual Outcome OnItemSelected(const GuideMenuItem& item) = 0;
    /// Shows a chosen security in the view's main window.
    virtual void SetStockHQ(const stock_hq& quote) = 0;
    /// Builds the tree anew, before the self-selected list is opened.
    virtual void RefreshTree() = 0;
};

/// "引导菜单": the guide view's current menu in the style of a keyboard terminal, or a grid of the class's securities.
class CVQWndABCMenu : public CVQWnd {
public:
    enum Command : UINT {
        Up = 32100,
        Down = 32108,
        Left = 32116,
        Right = 32124,
        PageUp = 32132,
        PageDown = 32140,
        Home = 32148,
        End = 32156,
        Choose = 32180,
        Back = 32212,
    };
    static constexpr int kGridColumns = 8, kGridRows = 16, kPerPage = kGridColumns * kGridRows;

    /// The view's description of the class, and its current security.
    void SetOwners(winInformation* info, stock_hq* quote);
    int Highlighted() const { return m_highlight; }
    bool ShowsStocks() const { return m_stockGrid; }
    int Page() const { return m_page; }
    const std::vector<CRect>& ItemRects() const { return m_rects; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    GuideMenuHost* Host() const;
    GuideMenuNode* Node() const;
    void LoadStockTable();
    void DrawStockGrid(CDC& dc, const CRect& client, int titleHeight);
    void DrawMenu(CDC& dc, const CRect& client, int titleHeight, GuideMenuNode& node);
    void DrawItem(CDC& dc, int index, CPoint at, std::string_view text, COLORREF color);
    void Move(UINT command);
    void ChooseItem();
    void GoBack();
    int ShownCount() const;

    winInformation* m_info = nullptr;
    stock_hq* m_quote = nullptr;
    int m_highlight = 0;
    bool m_stockGrid = false;
    int m_page = 0;
    std::vector<CRect> m_rects;
    std::vector<sort_Table> m_table;
    int m_columns = 1, m_rowsPerColumn = 1, m_shown = 0;
    bool m_downColumns = false;
    /// Where the pointer was when the window was made: a move reported there only says that the window appeared
    /// under it, and must not take the highlight from the keyboard. Any other move counts.
    std::optional<CPoint> m_pointerAtCreation;
};

}  // namespace tt::charts
