#include "charts/analysis/wizard/EditStockCode.h"

#include "base/Text.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::charts {
namespace {

constexpr CSize kDropDownSize{260, 240};
constexpr UINT kListKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
constexpr std::size_t kLongestPrefixes = 126;
/// How often an open list looks whether its box is still to be seen.
constexpr int kFollowMilliseconds = 100;

}  // namespace

int CVQEditStockCode::OnCreate()
{
    m_wizard.SetListStyle(0);
    m_wizard.m_search.securitiesOnly = true;
    m_wizard.onChoose = [this] { TakeChoice(); };
    if (CVQEdit::OnCreate() != 0 ||
        !m_wizard.Create(this, CRect::At({}, kDropDownSize), WS_POPUP | WS_BORDER | WS_TOPMOST | WS_NOACTIVATE))
        return -1;
    GetEdit().onChange = [this] { OnTextChanged(); };
    GetEdit().onFocus = [this](bool focused) {
        if (!focused) {
            HideDropDown();
            return;
        }
        // A code typed into the box replaces the one it shows. A click that brings the focus puts the caret where
        // it pressed once it is handled, so the code is selected again after it.
        GetEdit().SelectAll();
        Post([this] { GetEdit().SelectAll(); });
    };
    return 0;
}

void CVQEditStockCode::SetCode(const SecurityKey& security)
{
    HideDropDown();
    m_lastText = security.code;
    if (GetWindowText() != m_lastText)
        SetWindowText(m_lastText);
    m_current = security.market.empty() || security.code.empty() ? std::nullopt : std::optional(security);
    // A code put into the box while it has the keys is replaced by the next one typed, as on its focus.
    if (GetEdit().HasFocus())
        GetEdit().SelectAll();
}

std::optional<SecurityKey> CVQEditStockCode::GetCurrentStockCode()
{
    const std::string text = GetWindowText();
    if (m_current && m_current->code == text)
        return m_current;
    if (text.empty())
        return std::nullopt;
    if (!m_wizard.IsWindowVisible())
        m_wizard.OnChangeInput(text);
    const auto best = m_wizard.GetCurrentStockCode();
    return best ? std::optional(SecurityKey{best->market, best->code}) : std::nullopt;
}

bool CVQEditStockCode::OnVQProcessor(UINT command, CommandValue argument)
{
    SearchOptions& search = m_wizard.m_search;
    switch (command) {
    case OpenAlways:
        m_openAlways = argument.As<LPARAM>() != 0;
        search.todayOnly = search.todayOnly || m_openAlways;
        return true;
    case IncludeTypes:
        search.todayOnly = true;
        search.includeTypes = argument.As<std::uint32_t>();
        return true;
    case ExcludeTypes:
        search.todayOnly = true;
        search.excludeTypes = argument.As<std::uint32_t>();
        return true;
    case CodePrefixes: {
        const char* prefixes = argument.As<const char*>();
        search.codePrefixes = prefixes ? CutText(prefixes, kLongestPrefixes) : "";
        return true;
    }
    default: return StockCodeEdit::OnVQProcessor(command, argument);
    }
}

void CVQEditStockCode::OnTextChanged()
{
    const std::string text = GetWindowText();
    if (text == m_lastText)
        return;
    const std::size_t before = Characters(m_lastText).size(), now = Characters(text).size();
    m_lastText = text;
    m_current.reset();
    m_wizard.OnChangeInput(text);
    // Typing opens the list; a pasted text is only searched, unless the list is always to open.
    if (text.empty() || m_wizard.Matches().empty())
        HideDropDown();
    else if (now == before || now == before + 1 || m_openAlways)
        ShowDropDown();
}

void CVQEditStockCode::ShowDropDown()
{
    const CRect box = GetWindowRect();
    const CRect screen = GetWorkArea(box.TopLeft());
    const bool fitsBelow = box.bottom + kDropDownSize.cy <= screen.bottom;
    const CPoint corner{std::min(box.left, screen.right - kDropDownSize.cx),
                        fitsBelow ? box.bottom : box.top - kDropDownSize.cy};
    m_wizard.MoveWindow(CRect::At(corner, kDropDownSize));
    m_wizard.ShowWindow();
    // The list is a window of its own, over all others: it goes with its box however the box leaves the screen, also
    // where the box keeps the focus, as when the user turns to another program or the box's ticket is hidden.
    const bool active = IsApplicationActive();
    m_following.Start(kFollowMilliseconds, [this, active] {
        if (!m_wizard.IsWindowVisible() || !IsWindowVisible() || (active && !IsApplicationActive()))
            HideDropDown();
    });
}

void CVQEditStockCode::HideDropDown()
{
    m_following.Stop();
    m_wizard.ShowWindow(false);
}

void CVQEditStockCode::TakeChoice()
{
    if (const auto chosen = GetCurrentStockCode())
        SetCode(*chosen);
    HideDropDown();
    GetEdit().SelectAll();
    TellParent(CODE_EDIT_TAKEN);
}

bool CVQEditStockCode::TellParent(UINT notice)
{
    CWnd* parent = GetParent();
    return parent && parent->SendMessage(WM_VQPROCESSOR, notice, CommandValue(this).As<LPARAM>()) != 0;
}

bool CVQEditStockCode::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_LBUTTONDBLCLK && message.hwnd == GetEdit().GetSafeHwnd()) {
        m_wizard.OnChangeInput(GetWindowText());
        ShowDropDown();
    }
    if (message.message != WM_KEYDOWN)
        return false;
    if (!m_wizard.IsWindowVisible()) {
        // A code pasted or typed past the list is taken as it stands; Enter goes on to the parent's own use of it, a
        // dialog's default button for one, unless the parent took the code.
        if (!message.IsKeyDown(VK_RETURN))
            return false;
        GetEdit().SelectAll();
        return TellParent(CODE_EDIT_TAKEN);
    }

    if (message.IsKeyDown(VK_RETURN)) {
        TakeChoice();
    } else if (message.IsKeyDown(VK_ESCAPE)) {
        HideDropDown();
        TellParent(CODE_EDIT_CANCELLED);
    } else if (std::ranges::count(kListKeys, message.wParam)) {
        m_wizard.SendMessage(WM_KEYDOWN, message.wParam);
    } else {
        return false;
    }
    return true;
}

bool CVQEditStockCode::OnMouseWheel(UINT, int delta, CPoint)
{
    if (!m_wizard.IsWindowVisible())
        return false;
    constexpr int kLinesPerNotch = 3;
    m_wizard.SetFirstLine(std::max(m_wizard.GetFirstLine() - kLinesPerNotch * delta / WHEEL_DELTA, 0));
    return true;
}

void CVQEditStockCode::OnShowWindow(bool)
{
    HideDropDown();
}

DropEffect CVQEditStockCode::OnDragDropOver(const DragData& drag, CPoint)
{
    const bool isStock = drag.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    return isStock && drag.source != GetSafeHwnd() ? DropEffect::Move : DropEffect::None;
}

void CVQEditStockCode::OnDragDrop(const DragData& drag, CPoint)
{
    if (const auto* stock = drag.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock)) {
        SetCode({stock->market, stock->code});
        TellParent(CODE_EDIT_TAKEN);
    }
}

}  // namespace tt::charts
