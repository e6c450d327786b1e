// The broker and page-text windows as dock views of their own, beside the desk's frame.

#include "quotes/hongkong/SingleViews.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hongkong/Resource.h"

namespace tt::quotes::hongkong {
namespace {

// Both numbers are cases in the command switches below, so they have to differ from each other
// and, in the tracking view, from BrokerCmd::TrackSeat.
constexpr UINT kCopy = 32660, kClose = 32212;

// The broker list finds the tracking view by the id in the first row, DeskView::BrokerTracking,
// when a double click sends it a seat.
const DeskDockViewRows kViews{
    {DeskView::BrokerTracking, "港股经纪跟踪", RuntimeClassOf<CHKBrokerDebugView>()},
    {DeskView::HotBrokers, "港股经纪活跃排行", RuntimeClassOf<CHKBrokerHotView>()},
    {DeskView::PageTextIndex, "港股PageText", RuntimeClassOf<CHKPageTextIndexView>()},
};

/// Names the view's own settings file in the user's documents and reads what it holds.
void UseSettingsFile(CVQView& view, std::string_view name)
{
    // The name has to be set before the read, which takes its values from that file.
    view.SetSaveDataFileName(GetUserDocumentPath() + std::string(name), "设置文件");
    view.ReadRegistSaveData();
}

}  // namespace

int CHKBrokerDebugView::OnCreate()
{
    if (CVQView::OnCreate() == -1)
        return -1;
    UseSettingsFile(*this, "\\HKBrokerView.set");
    RegisterAccelerator(VK_ESCAPE, Modifier::None, kClose, DeskText("关闭"));
    return m_window.CreateDocked(DeskText("经纪跟踪"), *this) ? 0 : -1;
}

void CHKBrokerDebugView::OnSetFocus(CWnd* previous)
{
    CVQView::OnSetFocus(previous);
    m_window.SetFocus();
}

// A null or empty seat code moves nothing, yet the command still counts as handled and does not
// reach the base view.
bool CHKBrokerDebugView::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case BrokerCmd::TrackSeat:
        if (const auto* seat = argument.As<const char*>(); seat && *seat)
            m_window.TrackSeat(seat);
        return true;
    case kClose: HideVQView(*this); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

int CHKBrokerHotView::OnCreate()
{
    if (CVQView::OnCreate() == -1)
        return -1;
    UseSettingsFile(*this, "\\HKBorker.set");
    return m_window.CreateDocked(DeskText("申报排行"), *this) ? 0 : -1;
}

void CHKBrokerHotView::OnShowWindow(bool shown)
{
    CVQView::OnShowWindow(shown);
    // The ranking follows the broker index only while it can be seen.
    if (m_window.GetSafeHwnd())
        m_window.ShowWindow(shown);
}

// Focus returns to the buy ranking only if that list already has it; in every other case the sell
// ranking gets it.
void CHKBrokerHotView::OnSetFocus(CWnd* previous)
{
    CVQView::OnSetFocus(previous);
    CVQWndHKBrokerList& second = m_window.BuyRanking();
    (second.HasFocus() ? second : m_window.SellRanking()).SetFocus();
}

// Goes through the system clipboard, so a call replaces what the user had there. The copy command
// then puts the joined text in its place.
std::string CHKBrokerHotView::CopiedText()
{
    const auto linesOf = [](CVQWndHKBrokerList& list) {
        // Cleared first, so that a list that copies nothing does not hand back the text of the
        // other list or of an earlier copy.
        CopyTextToSysClipboard("");
        list.CopyDataToClipboard(0, -1);
        return GetTextFromSysClipboard();
    };
    return linesOf(m_window.SellRanking()) + "\r\n" + linesOf(m_window.BuyRanking());
}

bool CHKBrokerHotView::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case kCopy: CopyTextToSysClipboard(CopiedText()); return true;
    case kClose: HideVQView(*this); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

int CHKPageTextIndexView::OnCreate()
{
    if (CVQView::OnCreate() == -1)
        return -1;
    UseSettingsFile(*this, "\\HKPageTextView.set");
    if (!m_window.CreateDocked("Page Text", *this))
        return -1;
    // Started only once the window exists. The two values are equal by chance of meaning: the
    // first is the timer's id, which OnTimer compares, the second the period of 1000 milliseconds.
    SetTimer(kRefreshTimer, 1000);
    return 0;
}

void CHKPageTextIndexView::OnSetFocus(CWnd* previous)
{
    CVQView::OnSetFocus(previous);
    if (m_window.GetSafeHwnd())
        m_window.SetFocus();
}

void CHKPageTextIndexView::OnTimer(UINT id)
{
    // Ticks of other timers and ticks without a live window are ignored.
    if (id == kRefreshTimer && m_window.GetSafeHwnd())
        m_window.TimerReflash();
}

}  // namespace tt::quotes::hongkong
