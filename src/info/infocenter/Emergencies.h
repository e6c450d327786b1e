#pragma once

// Dock view "重要信息": the important broadcasts one at a time, newest first, with their place "n/m".

#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"

namespace tt::info {

class CVQView_Emergencies : public CVQView {
public:
    enum Command : UINT { CopyText = 17441, Previous = 32116, Next = 32124 };

    /// Shows the newest item, as the user opened it from its message.
    void ShowNewest(const InfoItem& item);
    /// Comes up in its corner without being asked for, as at the start, and closes again after a while unless the user
    /// has come to it: a notice does not keep the buttons of the windows beneath it out of reach.
    void ShowUnasked();
    void Step(int by);
    int Index() const { return m_index; }
    /// "n/m".
    std::string Place() const;
    /// How far the title has rolled to the left, to show the end of one longer than its bar.
    int TitleShift() const { return m_titleShift; }
    ContentPane& Content() { return m_content; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnShowWindow(bool shown) override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnContextMenu(CPoint screenPoint) override;
    bool PreTranslateMessage(MSG& message) override;
    CRect GetDockArea() const override;

private:
    int TitleHeight() const;
    std::string Title() const;
    /// Where the title stands in its bar, left of the place.
    CRect TitleArea() const;
    /// Where "n/m" stands, as far from the bar's right edge as the title from its left.
    CRect PlaceArea() const;
    void ShowCurrent();
    /// The newest, the first time that the view is shown with any.
    void ShowFirst();
    /// The next title starts at its beginning.
    void RestartRoll();
    /// Whether the user reads the notice: the pointer is over it, or the keyboard in it.
    bool IsInUse() const;

    ContentPane m_content;
    int m_index = -1;
    bool m_firstShow = true;
    int m_titleShift = 0;
    int m_rollPause = 0;  ///< ticks that the title stays before it moves on
};

}  // namespace tt::info
