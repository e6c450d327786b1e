#include "quotes/hongkong/panels/FloatMonitor.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hub/api/ClassMenus.h"

namespace tt::quotes::hongkong {

namespace {

/// The desk makes the monitor by this class.
const bool kRegistered = [] {
    Desk().floatingMonitorClass = RuntimeClassOf<CWndHKFloatMonitor>();
    return true;
}();

constexpr std::string_view kSettingsFile = "\\HKFloatMonitor.set";
/// The user's settings of the advert under the strip.
constexpr std::string_view kAdvertSetting = "HKFloatAD_URL", kAdvertHeightSetting = "HKFloatAD_Height";
constexpr std::size_t kMostCodes = 1024;
constexpr int kFontHeight = 12;

namespace Block {
inline constexpr int Settings = 0, Codes = 1, Rect = 10;
}

/// The place kept whole on the screen that holds it: one left on a larger screen, or on one that is gone, comes back
/// where it can be seen and dragged.
CRect KeptOnScreen(const CRect& place)
{
    const CRect screen = GetWorkArea(place.TopLeft());
    const int width = std::min(place.Width(), screen.Width());
    const int height = std::min(place.Height(), screen.Height());
    return CRect::At({std::clamp(place.left, screen.left, screen.right - width),
                      std::clamp(place.top, screen.top, screen.bottom - height)},
                     {width, height});
}

}  // namespace

charts::VQSTOCKMONITOR_SET FloatMonitorDefaults()
{
    using Set = charts::VQSTOCKMONITOR_SET;
    Set set;
    set.barId = 2;
    set.name = "123";
    set.fixedNameLength = 1;
    set.nameLength = 8;
    set.mode = Set::Roll;
    set.marqueeStep = 1;
    set.marqueeMilliseconds = 20;
    set.border = 1;
    set.back = 0x000000;
    set.nameColor = 0xFFFF00;
    set.separator = 0x606060;
    set.rise = 0x00FF00;
    set.fall = 0x0000FF;
    set.level = 0xFFC8C8;
    set.volume = 0xFFFF00;
    set.amount = 0xFFFFFF;
    // Indexes show their name, price, arrow, change and its percentage; securities and futures their volume too.
    set.items = {};
    std::fill_n(set.items[Set::Indexes].begin(), Set::Amount, 1);
    std::fill_n(set.items[Set::Securities].begin(), Set::Volume + 1, 1);
    std::fill_n(set.items[Set::Futures].begin(), Set::Volume + 1, 1);
    return set;
}

CWndHKFloatMonitor::CWndHKFloatMonitor() = default;

// A window of its own, above the desk and kept there, that does not take the keys from the view the user works in.
bool CWndHKFloatMonitor::CreateFloat(CWnd* owner, CPoint firstPlace)
{
    m_firstPlace = firstPlace;
    if (!CWnd::Create(owner, CRect::At(firstPlace, {kFirstWidth, kStripHeight}), WS_POPUP | WS_TOPMOST | WS_NOACTIVATE))
        return false;
    SetWindowText("Float Stock Monitor");
    return true;
}

void CWndHKFloatMonitor::FollowDesk(CPoint firstPlace)
{
    if (!GetSafeHwnd())
        return;
    m_firstPlace = firstPlace;
    const CRect place = GetRectInParent();
    MoveWindow(KeptOnScreen(m_rect.IsRectEmpty() ? CRect::At(firstPlace, place.Size()) : place));
}

int CWndHKFloatMonitor::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    m_advert = CutText(GetPrivateProfileString_UserDef(kAdvertSetting), 127);
    m_advertHeight = GetPrivateProfileInt_UserDef(kAdvertHeightSetting, 0);
    if (m_advertHeight < 12 || m_advert.empty())
        m_advertHeight = 0;
    if (!m_strip.Create("", this, 0xFFFF))
        return -1;
    m_strip.ShowWindow();

    SetSaveDataFileName(GetUserDocumentPath() + std::string(kSettingsFile));
    RegisterSaveData(Block::Settings, m_settings);
    RegisterSaveDataAddress(Block::Codes, m_codes, kMostCodes);
    RegisterSaveData(Block::Rect, m_rect);
    ReadRegistSaveData();
    CRect place = m_rect.IsRectEmpty() ? CRect::At(m_firstPlace, {kFirstWidth, kStripHeight}) : m_rect;
    if (place.Width() < kNarrowest)
        place.right = place.left + kNarrowest;
    MoveWindow(KeptOnScreen(CRect::At(place.TopLeft(), {place.Width(), m_advertHeight + kStripHeight})));
    ShowCodes();
    return 0;
}

void CWndHKFloatMonitor::OnDestroy()
{
    Save();
    CVQWnd::OnDestroy();
}

void CWndHKFloatMonitor::TakeDeskSettings(const DeskSettings& settings)
{
    m_view = settings.view;
    // The monitor starts with the security that the desk showed when it was first opened.
    if (std::exchange(m_tookFirstSecurity, true) || !settings.quote || settings.quote->market.view() != "HK")
        return;
    AddCode(settings.quote->code.view(), settings.quote->market.view());
}

void CWndHKFloatMonitor::AddCode(std::string_view code, std::string_view market)
{
    const VQSTOCKCODETABLE_SAVE entry{code, market};
    if (std::ranges::find(m_codes, entry) != m_codes.end() || m_codes.size() >= kMostCodes)
        return;
    m_codes.push_back(entry);
    ShowCodes();
    Save();
}

void CWndHKFloatMonitor::ShowCodes()
{
    if (m_strip.GetSafeHwnd())
        m_settings.mode = m_strip.Set().mode;
    m_strip.SetMonitorCode(m_settings, m_codes, true);
    m_strip.SetMonitorFontSize(kFontHeight);
}

void CWndHKFloatMonitor::Save()
{
    if (!GetSafeHwnd())
        return;
    m_settings.mode = m_strip.Set().mode;
    SaveRegistSaveDataBehind(*this);
}

void CWndHKFloatMonitor::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    m_strip.MoveWindow({kStripLeft, 2, size.cx - 4, size.cy - m_advertHeight - 2});
}

void CWndHKFloatMonitor::OnShowWindow(bool shown)
{
    if (shown)
        BringWindowToTop();
}

// Without a web view the advert area shows its address, which a click opens in the browser.
CRect CWndHKFloatMonitor::AdvertArea() const
{
    if (m_advertHeight < kSmallestAdvert)
        return {};
    const CRect client = GetClientRect();
    return {client.left + 4, client.bottom - m_advertHeight, client.right - 4, client.bottom - 2};
}

void CWndHKFloatMonitor::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const FrameColors frame = GetFrameColor();
    dc.FillSolidRect(client, frame.face);
    // The mark by which the window is dragged.
    CDC mark = dc;
    mark.SelectObject(CFont(16, FontStyle::Bold));
    mark.TextOut(6, (kStripHeight - 16) / 2, "港", frame.text);
    if (const CRect advert = AdvertArea(); !advert.IsRectEmpty()) {
        dc.FillSolidRect(advert, frame.gradientBottom);
        dc.DrawText(m_advert, advert.Deflated(4, 0), DT_CELL_LEFT | DT_END_ELLIPSIS, frame.text);
    }
    dc.Draw3dRect(client, frame.gradientTop, frame.gradientBottom);
}

CWndHKFloatMonitor::Drag CWndHKFloatMonitor::DragAt(CPoint point) const
{
    if (point.x < kLeftEdge)
        return Drag::LeftEdge;
    if (point.x >= GetClientRect().right - kRightEdge)
        return Drag::RightEdge;
    return Drag::Move;
}

void CWndHKFloatMonitor::OnMouseMove(UINT, CPoint point)
{
    const Drag drag = DragAt(point);
    SetVQCursor(drag != Drag::Move ? Cursor::SizeWE : Cursor::Move);
}

void CWndHKFloatMonitor::OnLButtonDown(UINT, CPoint point)
{
    if (AdvertArea().PtInRect(point)) {
        RunIE(m_advert);
        return;
    }
    const Drag drag = DragAt(point);
    const CRect start = GetRectInParent();
    const CPoint grip = ClientToScreen(point);
    TrackDrag([&](CPoint moved) {
        const int dx = ClientToScreen(moved).x - grip.x, dy = ClientToScreen(moved).y - grip.y;
        CRect next = start;
        switch (drag) {
        case Drag::Move: next = start.Moved({dx, dy}); break;
        case Drag::LeftEdge: next.left += dx; break;
        case Drag::RightEdge: next.right += dx; break;
        }
        // A resize that would leave the strip too narrow to read is passed over.
        if (next.Width() < kNarrowest)
            return;
        MoveWindow(next);
        BringWindowToTop();
    });
    // Only a place that the user chose is kept; until then each start puts the monitor where its first place is on the
    // screen as it is now, which may be larger or smaller than the last one.
    if (const CRect end = GetRectInParent(); end != start)
        m_rect = end;
    Save();
}

bool CWndHKFloatMonitor::OnCommand(UINT id, LPARAM argument)
{
    if (id == charts::CVQMonitorInRebar::kSettings) {
        EditCodes();
        return true;
    }
    return CVQWnd::OnCommand(id, argument);
}

bool CWndHKFloatMonitor::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case charts::CVQMonitorInRebar::kSettings: EditCodes(); return true;
    case charts::CVQMonitorInRebar::kHide: Close(); return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

void CWndHKFloatMonitor::EditCodes()
{
    std::optional<std::vector<VQSTOCKCODETABLE_SAVE>> chosen = SelectStocks(m_codes, this, 0x4000);
    if (!chosen)
        return;
    m_codes = std::move(*chosen);
    if (m_codes.size() > kMostCodes)
        m_codes.resize(kMostCodes);
    ShowCodes();
    Save();
}

// The main view hides the monitor, so that its button follows.
void CWndHKFloatMonitor::Close()
{
    if (m_view)
        m_view->PostMessage(WM_VQPROCESSOR, DeskCmd::FloatingMonitor);
    else
        ShowWindow(false);
}

}  // namespace tt::quotes::hongkong
