/*
 * Shows a row of tabs over a stack of child windows, one window per tab, with the current one
 * visible. Pages come in through AddArchivesWnd, which creates the window, adds its tab and lays
 * everything out again; tool boxes are pages of the same kind, told apart by their low ids and
 * found by label. A tab's index is also its page's index, so the two lists must grow in step. A
 * click on a tool button travels through the workspace to the document view as a command.
 */
#include "frameworkapi/framework/ArchivesView.h"

#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/DC.h"
#include "platform/framework/LiveWindows.h"
#include "platform/framework/Workspace.h"

namespace tt {
namespace {

/// Tool boxes take the page ids below this, which no plug-in uses.
constexpr int kFirstToolBoxId = -100;

/// A page of flat buttons in as many columns as fit.
class ToolBox : public CVQWnd {
public:
    // Replaces the whole set; nothing is merged with the buttons already there.
    void SetButtons(std::vector<VQTOOLSBOX_BUTTON> buttons)
    {
        m_buttons = std::move(buttons);
        Invalidate();
    }

private:
    static constexpr CSize kLeastButton{112, 22};

    // At least one column, so that a box narrower than a button does not make ButtonRect divide by
    // zero. A width of 250 gives 250 / 112 = 2 columns.
    int Columns() const { return std::max(1, GetClientRect().Width() / kLeastButton.cx); }

    CRect ButtonRect(int index) const
    {
        const int width = GetClientRect().Width() / Columns();
        // In a box 250 wide, button 3 falls in column 1 of row 1: left 125, top 22. Once scrolled
        // down by one row its top is 0, and buttons 0 and 1 lie above the box at -22.
        return CRect::At({index % Columns() * width, (index / Columns() - m_firstRow) * kLeastButton.cy},
                         {width, kLeastButton.cy});
    }

    int ButtonAt(CPoint point) const
    {
        for (int index = 0; index < std::ssize(m_buttons); ++index) {
            if (ButtonRect(index).PtInRect(point))
                return index;
        }
        // Reached past the last button, or in the few pixels at the right that the division into
        // columns leaves over.
        return -1;
    }

    void OnDraw(CDC& dc) override
    {
        dc.FillSolidRect(GetClientRect(), GetFrameColor().gradientBottom);
        for (int index = 0; index < std::ssize(m_buttons); ++index) {
            const CRect rect = ButtonRect(index);
            if (index == m_hot)
                dc.FillSolidRect(rect, COLOR_HIGHLIGHT);
            const COLORREF color = !IsWindowEnabled() ? COLOR_GRAYTEXT
                                   : index == m_hot   ? COLOR_HIGHLIGHTTEXT
                                                      : Color::Silver;
            const CBitmap& icon = m_buttons[index].icon;
            if (!icon.IsNull())
                dc.DrawBitmap(CPoint{rect.left + 6, rect.top + (rect.Height() - icon.Size().cy) / 2}, icon);
            dc.DrawText(m_buttons[index].name, CaptionRect(index), DT_CELL_LEFT | DT_END_ELLIPSIS, color);
        }
    }

    CRect CaptionRect(int index) const
    {
        // The icon is drawn 6 from the left, so 10 plus its width leaves a gap of 4 before the
        // name.
        const CBitmap& icon = m_buttons[index].icon;
        return ButtonRect(index).Deflated(icon.IsNull() ? 8 : 10 + icon.Size().cx, 0, 2, 0);
    }

    void SetHot(int index)
    {
        // Repaints on a change of button, not on each movement of the mouse.
        if (std::exchange(m_hot, index) != index)
            Invalidate();
    }

    void OnMouseMove(UINT, CPoint point) override
    {
        const int index = ButtonAt(point);
        SetHot(index);
        // A name cut short in a narrow box is shown whole beside the pointer.
        if (index >= 0 && CDC(*this).GetTextExtent(m_buttons[index].name).cx > CaptionRect(index).Width())
            SetToolTipInfo(ButtonRect(index), m_buttons[index].name);
    }
    void OnMouseOut() override { SetHot(-1); }

    void OnLButtonUp(UINT, CPoint point) override
    {
        if (const int index = ButtonAt(point); index >= 0 && platform::Workspace::Get())
            platform::Workspace::Get()->SendToDocumentView(m_buttons[index].command, 0);
    }

    bool OnMouseWheel(UINT, int delta, CPoint) override
    {
        // Rounds up, so that a part-filled last row counts: 7 buttons in 2 columns make 4 rows.
        // With room for 3 of them, one row is hidden and m_firstRow may be 0 or 1.
        const int rows = (static_cast<int>(m_buttons.size()) + Columns() - 1) / Columns();
        const int hiddenRows = std::max(0, rows - GetClientRect().Height() / kLeastButton.cy);
        // A notch away from the user has a positive delta and scrolls up three rows. Multiplying
        // before dividing lets a third of a notch still move one row.
        m_firstRow = std::clamp(m_firstRow - 3 * delta / WHEEL_DELTA, 0, hiddenRows);
        Invalidate();
        return true;
    }

    std::vector<VQTOOLSBOX_BUTTON> m_buttons;
    int m_hot = -1;
    int m_firstRow = 0;
};

}  // namespace

struct CVQArchivesView::Pages {
    struct Page {
        ArchivesPage info;
        OwnedWnd<CVQWnd> window;
        /// A tool box that its view asked to grey while this view was in front.
        bool greyWhenLeft = false;
    };

    explicit Pages(CVQArchivesView& owner) : view(owner), tabs(&owner)
    {
        // Captures this, so a Pages must stay where it was built; the view holds it by unique_ptr.
        tabs.onSelect = [this](int) { Arrange(); };
    }

    // The pointer leads into the vector and is good until the next page is added. The id is tested
    // as well as the label, so an ordinary page of the same name is not taken for a tool box.
    Page* ToolBoxPage(std::string_view name)
    {
        const auto page = std::ranges::find_if(
            pages, [&](const Page& p) { return p.info.id <= kFirstToolBoxId && p.info.label == name; });
        return page == pages.end() ? nullptr : &*page;
    }

    void Arrange()
    {
        CRect rest = view.GetClientRect();
        // CutTop takes the tab strip's height off `rest`, and the pages share what remains.
        tabs.SetTabPos(rest.CutTop(tabs.GetTabHeight()));
        for (int index = 0; index < std::ssize(pages); ++index) {
            const bool current = index == tabs.GetCurSel();
            // Hidden pages are sized too, so they already fit when their tab is chosen.
            pages[index].window->MoveWindow(rest);
            pages[index].window->Show(current);
            if (current)
                view.SetVQViewTitle(pages[index].info.title.empty() ? pages[index].info.label
                                                                    : pages[index].info.title);
        }
        view.Invalidate();
    }

    CVQArchivesView& view;
    CDockViewTabCtrl tabs;
    std::vector<Page> pages;
};

CVQArchivesView::CVQArchivesView() : m_pages(std::make_unique<Pages>(*this)) {}

// Defined here because Pages is a complete type in this file, which unique_ptr needs in order to
// delete it.
CVQArchivesView::~CVQArchivesView() = default;

CVQWnd* CVQArchivesView::AddArchivesWnd(const ArchivesPage& page)
{
    // An id already in use gives back its window; the other fields of `page` are then ignored.
    if (CVQWnd* taken = GetArchivesWnd(page.id))
        return taken;
    auto window = platform::CreateChild(page.windowClass, *this, page.id);
    CVQWnd* added = window.get();
    if (!added)
        return nullptr;
    // The page goes in before its tab, so that an Arrange started by the tab strip finds a window
    // for each tab.
    m_pages->pages.push_back({page, std::move(window)});
    m_pages->tabs.AddTabItem({.text = page.label, .id = page.id, .tip = page.tip});
    m_pages->Arrange();
    return added;
}

CVQWnd* CVQArchivesView::GetArchivesWnd(int id) const
{
    const int index = m_pages->tabs.FindTabItem(id);
    return index < 0 ? nullptr : m_pages->pages[index].window.get();
}

void CVQArchivesView::ShowArchivesWnd(int id, bool activate)
{
    if (!GetArchivesWnd(id))
        return;
    m_pages->tabs.SetCurSelTo(id);
    m_pages->Arrange();
    if (activate)
        ActiveVQView(*this);
}

void CVQArchivesView::AddToolsBox_Buttons(std::string_view name, std::vector<VQTOOLSBOX_BUTTON> buttons)
{
    const Pages::Page* page = m_pages->ToolBoxPage(name);
    // A new box takes an id below those in use: with 3 pages already there it gets -100 - 3 =
    // -103. The id is copied out of the page before AddArchivesWnd can grow the vector.
    const int id = page ? page->info.id : kFirstToolBoxId - static_cast<int>(m_pages->pages.size());
    if (CVQWnd* box = AddArchivesWnd({id, std::string(name), "", RuntimeClassOf<ToolBox>()}))
        static_cast<ToolBox*>(box)->SetButtons(std::move(buttons));
}

void CVQArchivesView::EnableToolsBox(std::string_view name, bool enable)
{
    Pages::Page* page = m_pages->ToolBoxPage(name);
    if (!page)
        return;
    // Disabling waits while this view is the active one, and OnActivateVQView carries it out when
    // the user leaves. Enabling takes effect at once and also cancels a wait, as the flag is then
    // set to false.
    page->greyWhenLeft = !enable && GetActiveVQView() == this;
    if (page->greyWhenLeft)
        return;
    page->window->EnableWindow(enable);
    page->window->Invalidate();
}

void CVQArchivesView::OnActivateVQView(bool active)
{
    if (active)
        return;
    for (Pages::Page& page : m_pages->pages) {
        // The exchange clears the flag, so a later change of view does not disable the box again.
        if (std::exchange(page.greyWhenLeft, false)) {
            page.window->EnableWindow(false);
            page.window->Invalidate();
        }
    }
}

LRESULT CVQArchivesView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cases break rather than return, so the base class still handles each of these messages.
    switch (message) {
    case WM_SIZE: m_pages->Arrange(); break;
    case WM_LBUTTONDOWN: m_pages->tabs.OnLButtonDown(UnpackPoint(lParam)); break;
    case WM_MOUSEMOVE: m_pages->tabs.OnMouseMove(static_cast<UINT>(wParam), UnpackPoint(lParam)); break;
    case WM_MOUSELEAVE: m_pages->tabs.OnMouseOut(); break;
    }
    return CVQView::WindowProc(message, wParam, lParam);
}

void CVQArchivesView::OnDraw(CDC& dc)
{
    m_pages->tabs.OnDraw(dc);
}

CVQArchivesView* GetArchivesView()
{
    // Null also when the view under that id is of another class.
    return dynamic_cast<CVQArchivesView*>(FindVQView(kArchivesViewId));
}

}  // namespace tt
