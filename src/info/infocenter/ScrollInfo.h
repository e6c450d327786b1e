#pragma once

// "Scroll Infos": the headlines of the last seven days, scrolled upwards line by line, each line resting a while at
// the top. The quote service keeps their title file; the ticker reads it again every five minutes.

#include "base/ReadBehind.h"
#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/framework/VQWnd.h"
#include "info/infocenter/api/InfoRecords.h"
#include "quotes/hub/api/Requests.h"

#include <memory>
#include <vector>

namespace tt::info {

/// The title file of the headlines.
inline constexpr std::string_view kHeadlineFile = "..\\basedata\\info\\info_048.hti";

class CVQView_ScrollInfo : public CVQWnd {
public:
    enum Command : UINT { Properties = 17459, RefreshData = 32809 };
    /// Headlines older than this many days are not shown.
    static constexpr int kShownDays = 7;

    /// What the user sets; the line gap and the step start anew in every ticker.
    struct Look {
        COLORREF text = 0xFF0000, back1 = 0xFFFF80, back2 = 0x71B33C;
        FontSetting font;
        std::int32_t direction = 1;  ///< 1: the background runs from top to bottom, else from left to right
        std::int32_t dwell = 20;     ///< ticks of 50 ms that a line rests at the top
        int gap = 1;                 ///< pixels between lines
        int step = 1;                ///< pixels per tick
    };

    ~CVQView_ScrollInfo() override;

    /// Reads the headlines again, on a worker: a busy disk holds a first read for most of a second. With `remove`
    /// deletes the local file instead, and shows none at once. With either, asks for the file once it is read.
    void Reload(bool request, bool remove);
    /// One tick of the scroll.
    void Scroll();

    const std::vector<InfoItem>& Items() const { return m_items; }
    /// Whether the headlines are being read.
    bool Reading() const { return m_read != 0; }
    int FirstLine() const { return m_first; }
    int Top() const { return m_top; }
    Look& Settings() { return m_look; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    void TakeItems(std::vector<InfoItem> items);
    int LineHeight() const;
    bool Dwells(int lineHeight) const;

    Look m_look;
    std::vector<InfoItem> m_items;
    int m_first = 0, m_top = 6, m_rested = 0;
    bool m_firstLoad = true, m_scrolling = false;
    quotes::RequestId m_request = quotes::kNoRequest;
    std::unique_ptr<ReadBehind> m_reader;
    std::uint64_t m_read = 0;  ///< the read whose answer is awaited; none when 0
    /// What the awaited read does besides, and those that it took the place of before they began.
    bool m_requestAsked = false, m_removeAsked = false;
};

}  // namespace tt::info
