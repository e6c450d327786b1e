/*
 * Shows pop tips by id, with one reused window and at most one waiting request for each id. A
 * request for a tip that is already open replaces its content at once; otherwise it waits in a map
 * until a delay runs out, and the callback hands it to the window. An open window polls the
 * pointer with a timer and closes itself once the pointer has left. Clicking a link closes the tip
 * and then sends the link's command to the owner.
 */
#include "frameworkapi/framework/PopTip.h"

#include "base/Text.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/ui/window/Input.h"

#include <map>

namespace tt {
namespace {

constexpr int kPadding = 6;
constexpr int kLinkGap = 4;
constexpr int kOpenDelay = 400;
constexpr int kWatchPeriod = 150;
constexpr int kHotMargin = 4;
constexpr CPoint kPointerOffset{12, 18};
constexpr COLORREF kLinkColor = RGB(0, 0, 204);
constexpr UINT kWatchTimer = 1;

/// One open pop tip.
class PopTipWindow : public CWnd {
public:
    // Also called while the tip is open, to replace its content. Layout must run after m_tip is
    // set and before the move, which needs the size.
    void Open(CVQWnd& owner, CPoint at, const CRect& hotArea, PopTip tip)
    {
        m_owner = &owner;
        m_at = at;
        m_hot = hotArea;
        m_tip = std::move(tip);
        const CSize size = Layout();
        if (!GetSafeHwnd())
            Create(nullptr, {}, WS_POPUP | WS_NOACTIVATE | WS_BORDER);
        MoveWindow(Beside(at, size));
        ShowWindow();
        RedrawWindow();
        // Hiding the window kills this timer, so each opening has to set it again.
        SetTimer(kWatchTimer, kWatchPeriod);
    }

    // Only hides: the handle stays for the next Open. Without an owner, IsOpenFor answers false.
    void Close()
    {
        m_owner = nullptr;
        if (GetSafeHwnd())
            ShowWindow(false);
    }

    bool IsOpenFor(const CWnd* owner) const
    {
        return IsWindowVisible() && m_owner && (!owner || owner == m_owner.get());
    }

protected:
    void OnPaint(CDC& dc) override
    {
        dc.FillSolidRect(GetClientRect(), COLOR_INFOBK);
        dc.SelectObject(Bold());
        dc.TextOut(kPadding, kPadding, m_tip.heading, COLOR_INFOTEXT);
        dc.SelectObject(CFont());
        dc.DrawText(m_tip.text, m_textRect, DT_NOCLIP, COLOR_INFOTEXT);
        // Relies on Layout having made one rectangle for each link, in the same order.
        for (std::size_t link = 0; link < m_tip.links.size(); ++link)
            dc.TextOut(m_linkRects[link].left, m_linkRects[link].top, LinkText(m_tip.links[link]), kLinkColor);
    }

    void OnLButtonUp(UINT, CPoint point) override
    {
        for (std::size_t link = 0; link < m_linkRects.size(); ++link) {
            if (!m_linkRects[link].PtInRect(point))
                continue;
            // Owner and command are copied before Close clears m_owner. Closing comes before the
            // call, so that a tip which the handler opens under the same id stays open; the loop
            // is then left, as the handler may have replaced the rectangles.
            const WndRef<CVQWnd> owner = m_owner;
            const int command = m_tip.links[link].command;
            Close();
            if (owner)
                owner->OnVQTip(command);
            return;
        }
    }

    void OnMouseMove(UINT, CPoint point) override
    {
        const bool onLink = std::ranges::any_of(m_linkRects, [&](const CRect& rect) { return rect.PtInRect(point); });
        SetVQCursor(onLink ? Cursor::Hand : Cursor::Arrow);
    }

    void OnTimer(UINT) override
    {
        // Open while the pointer rests on the tip or on the spot that opened it.
        const CPoint pointer = platform::input.pointer;
        const CVQWnd* owner = m_owner;
        if (!owner || !owner->IsWindowVisible() ||
            (!GetRectInParent().PtInRect(pointer) && !HotOnScreen(*owner).PtInRect(pointer)))
            Close();
    }

    void OnShowWindow(bool shown) override
    {
        if (!shown)
            KillTimer(kWatchTimer);
    }

private:
    static CFont Bold() { return CFont(0, FontStyle::Bold); }
    // Used for both measuring and drawing, so the click area matches what is painted.
    static std::string LinkText(const PopTipLink& link) { return (link.checked ? "√ " : "  ") + link.text; }

    CRect HotOnScreen(const CWnd& owner) const
    {
        // The area is converted at each check, so it follows an owner that moves. Without an area,
        // the opening point counts with its margin: a tip opened at (100, 100) gives 96 up to 105
        // on both axes.
        if (!m_hot.IsRectEmpty())
            return CRect::At(owner.ClientToScreen(m_hot.TopLeft()), m_hot.Size());
        return CRect::At(m_at, {1, 1}).Inflated(kHotMargin, kHotMargin);
    }

    /// Places the text and the links, and returns the size of the tip.
    CSize Layout()
    {
        const CFont plain;
        const CSize heading = m_tip.heading.empty() ? CSize{} : CSize{Bold().TextWidth(m_tip.heading), Bold().Height()};
        const CSize text = m_tip.text.empty() ? CSize{} : CDC().MeasureText(m_tip.text, 0);
        // The gap is added only between a heading and a text that both take up height. With a
        // heading 16 high and a text 32 high, the text starts at 26 and ends at 58, a first link
        // 16 high runs from 62 to 78, and the tip is 84 high.
        int y = kPadding + heading.cy + (heading.cy && text.cy ? kLinkGap : 0);
        m_textRect = CRect::At({kPadding, y}, text);
        y += text.cy;
        int width = std::max(heading.cx, text.cx);
        m_linkRects.clear();
        for (const PopTipLink& link : m_tip.links) {
            y += kLinkGap;
            const CSize size{plain.TextWidth(LinkText(link)), plain.Height()};
            m_linkRects.push_back(CRect::At({kPadding, y}, size));
            width = std::max(width, size.cx);
            y += size.cy;
        }
        return {width + 2 * kPadding, y + kPadding};
    }

    // Each axis flips to the other side of the pointer when the tip would pass the work area. With
    // the right edge at 1920, a tip 200 wide opened at x 1800 would end at 2012, so it goes to
    // 1588. A tip too large for either side starts at the left or top edge.
    static CRect Beside(CPoint at, CSize size)
    {
        const CRect screen = GetWorkArea(at);
        CPoint place = at + kPointerOffset;
        if (place.x + size.cx > screen.right)
            place.x = std::max(screen.left, at.x - kPointerOffset.x - size.cx);
        if (place.y + size.cy > screen.bottom)
            place.y = std::max(screen.top, at.y - kPointerOffset.y - size.cy);
        return CRect::At(place, size);
    }

    WndRef<CVQWnd> m_owner;
    CPoint m_at;  ///< on the screen
    CRect m_hot;  ///< in the owner
    PopTip m_tip;
    CRect m_textRect;
    std::vector<CRect> m_linkRects;
};

/// A tip that waits for the pointer to rest.
struct Pending {
    WndRef<CVQWnd> owner;
    CPoint at;
    CRect hot;
    PopTip tip;
    Timer delay;
};

struct PopTips {
    // Never freed: they must outlast the statics that hide them.
    static PopTips& Instance()
    {
        static auto& tips = *new PopTips;
        return tips;
    }

    PopTipWindow& Window(int id)
    {
        auto& window = windows[id];
        if (!window)
            window = std::make_unique<PopTipWindow>();
        return *window;
    }

    std::map<int, std::unique_ptr<PopTipWindow>> windows;
    std::map<int, Pending> pending;
};

}  // namespace

void ShowVQPopTip(CVQWnd& owner, CPoint screenPoint, const CRect& hotArea, PopTip tip)
{
    PopTips& tips = PopTips::Instance();
    // Read first, because tip is moved from below.
    const int id = tip.id;
    if (PopTipWindow& window = tips.Window(id); window.IsOpenFor(nullptr)) {
        tips.pending.erase(id);
        window.Open(owner, screenPoint, hotArea, std::move(tip));
        return;
    }
    Pending& waiting = tips.pending[id];
    // Decided before the fields are overwritten. Repeated requests for the same owner and area
    // update the point and the content but let the running delay go on, so a moving pointer does
    // not postpone the tip. A new entry has no owner yet and therefore starts one.
    const bool restart = waiting.owner.get() != &owner || waiting.hot != hotArea || !waiting.delay.IsActive();
    waiting.owner = &owner;
    waiting.at = screenPoint;
    waiting.hot = hotArea;
    waiting.tip = std::move(tip);
    if (restart)
        waiting.delay.StartOnce(kOpenDelay, [id] {
            PopTips& all = PopTips::Instance();
            const auto found = all.pending.find(id);
            if (found == all.pending.end())
                return;
            CVQWnd* opener = found->second.owner;
            const CPoint at = found->second.at;
            const CRect hot = found->second.hot;
            PopTip ready = std::move(found->second.tip);
            all.pending.erase(found);
            // An opener that was hidden during the delay gets no tip.
            if (opener && opener->IsWindowVisible())
                all.Window(id).Open(*opener, at, hot, std::move(ready));
        });
}

// A negative id stands for every tip and a null owner for any owner, so -1 with a window drops all
// that this window has waiting or open.
void HideVQPopTip(int id, const CWnd* owner)
{
    PopTips& tips = PopTips::Instance();
    std::erase_if(tips.pending, [&](const auto& entry) {
        return (id < 0 || entry.first == id) && (!owner || entry.second.owner.get() == owner);
    });
    for (auto& [tipId, window] : tips.windows)
        if ((id < 0 || tipId == id) && window->IsOpenFor(owner))
            window->Close();
}

// Looks the id up without creating a window, and gives null for one that exists but is hidden.
CWnd* GetVQPopTip(int id)
{
    PopTips& tips = PopTips::Instance();
    const auto found = tips.windows.find(id);
    return found != tips.windows.end() && found->second->IsOpenFor(nullptr) ? found->second.get() : nullptr;
}

}  // namespace tt
