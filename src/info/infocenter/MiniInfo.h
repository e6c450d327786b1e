#pragma once

// The monitor strip in the status line: today's broadcasts roll through it one at a time.

#include "frameworkapi/framework/VQWnd.h"
#include "info/infocenter/Broadcasts.h"

namespace tt::info {

class CVQWnd_MiniInfo : public CVQWnd {
public:
    enum Command : UINT { HideStrip = 17571 };

    /// Ticks of the roll, and how long an item rests in the middle.
    static constexpr int kRollTick = 20;

    /// Reads the day's broadcast file.
    void LoadContent();
    /// Reads it again at the next check.
    void MarkForReload() { m_reload = true; }
    /// A pushed broadcast; one of another day makes the file be read again.
    void AddPacket(const MemInfoPacket& packet);

    const std::vector<InfoItem>& Items() const { return m_items; }
    int Current() const { return m_current; }
    /// "title [category hh:mm]" of the item that shows.
    std::string CurrentText() const;
    /// Where that text begins: left of the strip while a long one moves to show its end.
    int TextLeft() const { return m_x; }

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnDraw(CDC& dc) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    /// "隐藏显示": hides the strip until the user shows it again; "设置" opens its settings.
    void OnContextMenu(CPoint screenPoint) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

public:
    /// "资讯监视": the stays, colours, font, border, how many of today's items roll and how.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

private:
private:
    void Roll();
    void NextItem();
    int FirstShown() const;
    int RestTicks() const;
    bool IsMouseOver() const;
    /// How far a resting text still has to move left for its end to show.
    int HiddenWidth() const;

    std::vector<InfoItem> m_items;
    int m_date = 0;
    int m_previousCount = -1;
    int m_current = 0;
    bool m_reload = false;
    bool m_firstLoad = true;
    int m_y = 0;  ///< of the text's top; the rest is the middle
    int m_x = 1;  ///< a text wider than the strip moves left while it rests, until its end shows
    int m_stay = 0;
    bool m_hovered = false;
};

}  // namespace tt::info
