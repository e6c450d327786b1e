#pragma once

// "交易所页": the exchange's numbered text pages, the page numbers on the left and the chosen page's 23 lines on the
// right, with a link to the exchange's web site beneath.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/HongKong.h"
#include "quotes/hub/api/Requests.h"

#include <array>
#include <optional>

namespace tt::quotes::hongkong {

/// A page has 23 lines of 80 Big5 bytes, each without a terminator.
inline constexpr int kPageLines = 23;
inline constexpr std::size_t kPageLineBytes = 80;

/// One line as the page window shows it.
struct PageLine {
    /// A changed line stays highlighted for this many refreshes.
    static constexpr int kHighlightRefreshes = 3;

    int changes = 0;  ///< 1 to 3 while the line is highlighted
    int number = 0;   ///< 1 to 23
    FixedText<kPageLineBytes> text;
};

/// The lines of a page, each exactly its 80 bytes. With `mark`, the lines that differ from `shown` are highlighted.
std::array<PageLine, kPageLines> PageLines(const VQHQHKPageText_Packet& page,
                                           const std::array<PageLine, kPageLines>& shown, bool mark);
/// The title of a page: its first line in the user's characters, without the blanks around it.
std::string PageTitle(const VQHQHKPageText_Packet& page);

class CVQWndHKPageText;

/// The page numbers. Typing digits moves to the first page that begins with them.
class CVQWndHKPageTextList : public CVQSelectList {
public:
    /// The page under the cursor, or null.
    const VQHQHKPageText_Packet* SelectedPage() const { return GetSelectedData<VQHQHKPageText_Packet>(); }

    int OnCreate() override;
    void OnSetVQWndDockSize() override { SetDockSize(0, 84); }
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    void OnChangeInput(const std::string& text) override;
    void OnChangedSelectItem(int line) override;
    void OnRButtonUp(UINT, CPoint) override {}

private:
    CVQWndHKPageText* Owner() const;
};

/// The page window; it holds the page-number list.
class CVQWndHKPageText : public CVQSelectList {
public:
    enum Command : UINT {
        kCopy = 32660,
        kProperties = 32661,
        kMenu = 32188,
        kClose = 32212,
    };
    static constexpr int kLinkStripHeight = 24;

    /// Asks for the index when no request for it is open, then shows the page under the list's cursor; with `mark`
    /// its changed lines are highlighted.
    void LoadPage(bool mark);
    /// Shows the lines of a page.
    void ShowPage(const VQHQHKPageText_Packet& page, bool mark);
    /// Reads the page table again. The service hands out copies, so every answer is read anew.
    void ReloadIndex();
    /// Hands back the open requests.
    void ReleaseRequests();
    /// Asks for the page index, in place of an earlier request.
    void AskIndex();

    CVQWndHKPageTextList& PageList() { return m_pages; }
    const std::array<PageLine, kPageLines>& Lines() const { return m_lines; }
    int SplitterPosition() const { return m_splitter; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

    /// The colours of both lists' scroll bars, saved with the lists' settings.
    VQFC_VQSCROLLCOLORSET m_scrollColors;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnSetListHeadColumeWidth(int column, int width) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT, CPoint) override {}

private:
    CRect LinkStrip() const;
    bool OnSplitter(CPoint point) const;
    void PlacePageList();
    void SetHover(bool hover);
    void ApplyLook();
    std::string LinkAddress() const;

    CVQWndHKPageTextList m_pages;
    std::array<PageLine, kPageLines> m_lines{};
    int m_splitter = 128;
    bool m_hover = false;
    int m_requestedPage = 0;
    RequestId m_indexRequest = kNoRequest;
    RequestId m_pageRequest = kNoRequest;
    std::optional<std::int64_t> m_lastReload;
    std::int64_t m_lastPageAsk = 0;
    std::int64_t m_lastIndexAsk = 0;
    bool m_pageAnswered = false;
};

}  // namespace tt::quotes::hongkong
