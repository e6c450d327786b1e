/*
 * Builds a view that lets the user choose an ETF and read the text of its list, with the time of
 * the list file beside it. The choice comes from the ETF catalogue and the text from the ETF
 * detail manager. Choosing an ETF either shows its list at once or leaves the pane empty until a
 * window message reports how a fetch ended. m_choice is the index bound to the combo box, while
 * m_shown is the index last selected, -1 before the first; both count into m_etfs. Account notices
 * pass the brokers' answers on to the catalogue and rebuild the choice.
 */
#include "trading/core/fundbaskets/BasketWnd.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/ui/DC.h"
#include "trading/core/fundbaskets/Accounts.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace tt::trading::fundbaskets {
namespace {

constexpr int kTextId = 1101;
constexpr UINT kRefreshId = 2006;
constexpr UINT kUpdateTimer = 1000;
constexpr int kUpdatePeriod = 1000;
constexpr int kBarHeight = 30, kLineHeight = 16;
constexpr COLORREF kTextColor = 0, kTextBack = 0xFFFFFF, kGrey = 0x7F7F7F;
constexpr std::string_view kNoTime = "清单更新时间：--:--:--";

const CFont& TextFont()
{
    static const CFont font(14, FontStyle::Regular, "宋体");
    return font;
}

/// The local time at which a file was last written, as "清单更新时间：" shows it.
std::optional<std::string> FileTimeText(const Path& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // A missing or unreadable file gives no time, which the caller shows as dashes.
    if (error)
        return std::nullopt;
    // The file clock need not share its epoch with the system clock, so the file's age is measured
    // on its own clock and then taken off the system time.
    const auto sinceWritten = std::filesystem::file_time_type::clock::now() - written;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::system_clock::now() -
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceWritten));
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0. Month and day are not padded, the time of day
    // is.
    return Format("%d-%d-%d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
}

}  // namespace

void CVQWnd_ETFText::SetText(std::string_view text)
{
    m_lines.clear();
    for (const std::string_view line : Split(text, "\r\n"))
        m_lines.emplace_back(line);
    // Back to the top, since the old position could lie past the end of a shorter text.
    m_firstLine = 0;
    Invalidate();
}

int CVQWnd_ETFText::VisibleLines() const
{
    // Four pixels go to the frame: a height of 100 gives 96 / 16 = 6 lines. The least is 1, even
    // in a window too low for a line.
    return std::max(1, (GetClientRect().Height() - 4) / kLineHeight);
}

void CVQWnd_ETFText::ScrollTo(int line)
{
    const int last = std::max(0, static_cast<int>(m_lines.size()) - VisibleLines());
    m_firstLine = std::clamp(line, 0, last);
    Invalidate();
}

void CVQWnd_ETFText::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    dc.FillSolidRect(area, kTextBack);
    // An etched frame: dark at the top left outside, light inside.
    dc.Draw3dRect(area, 0x808080, 0xFFFFFF);
    dc.Draw3dRect(area.Deflated(1, 1), 0x404040, 0xE0E0E0);
    dc.SelectObject(TextFont());
    int y = area.top + 3;
    // The test is on a line's top edge, so the last line may be drawn in part. VisibleLines()
    // counts whole lines only.
    for (std::size_t n = m_firstLine; n < m_lines.size() && y < area.bottom - 2; ++n, y += kLineHeight)
        dc.TextOut(area.left + 5, y, m_lines[n], kTextColor);
}

bool CVQWnd_ETFText::OnMouseWheel(UINT, int delta, CPoint)
{
    // One line for each wheel message, however large the delta.
    ScrollTo(m_firstLine + (delta < 0 ? 1 : -1));
    return true;
}

void CVQWnd_ETFText::OnKeyDown(UINT key)
{
    if (key == VK_DOWN || key == VK_UP)
        ScrollTo(m_firstLine + (key == VK_DOWN ? 1 : -1));
    else
        CVQWnd::OnKeyDown(key);
}

void CVQWnd_ETFText::OnLButtonDown(UINT, CPoint)
{
    // Keys go to the window with the focus, so a click lets the arrow keys scroll the text.
    SetFocus();
}

void CVQWnd_FundBaskets::CreateCtrl()
{
    m_text.Create("ETF清单内容", this, kTextId);
    m_text.Show();
    m_codeLabel = &m_group.AddLabel("ETF代码");
    m_codeBox = &m_group.AddCombo({}, &m_choice).OnChange([this] {
        // Brings the combo's selection into m_choice; UpdateData(false) elsewhere goes the other
        // way. Picking the ETF already selected loads nothing.
        m_group.UpdateData(true);
        if (m_choice != m_shown)
            SelectETF(m_choice);
    });
    m_refresh =
        &m_group.AddButton("刷新清单", kRefreshId).SetTextColor(TradeColor::Blue).OnChange([this] { RefreshList(); });
    m_updated = &m_group.AddLabel(kNoTime).SetTextColor(kGrey);
    Accounts().RegObj4Mgr(FUN_ACCOUNT_ETF_LIST, 0, GetSafeHwnd());
    Accounts().RegObserver(GetSafeHwnd());
    // Comes last because it fills the combo box made above.
    FillEtfChoice();
}

void CVQWnd_FundBaskets::ResetCtrlPos(const CRect& area)
{
    m_codeLabel->Place({area.left + 5, area.top + 6, area.left + 55, area.top + 24});
    // Wide enough for a code and a name of six characters ("159901 深100ETF"), which a narrower box cut.
    m_codeBox->Place({area.left + 60, area.top + 5, area.left + 240, area.top + 23});
    m_refresh->Place({area.left + 248, area.top + 5, area.left + 318, area.top + 25});
    m_updated->Place({area.right - 245, area.top + 5, area.right - 5, area.top + 23});
    m_text.MoveWindow({area.left, area.top + kBarHeight, area.right, area.bottom});
}

void CVQWnd_FundBaskets::FillEtfChoice()
{
    m_etfs = CFundBasketsMgr::GetInstance().GetAllETFs();
    std::vector<std::string> items;
    for (const VQStockCode_Packet& etf : m_etfs)
        items.push_back(Format("%s %s", etf.code, etf.name));
    m_codeBox->Control<CComboBox>().SetItems(items);
    // Before the first selection -1 becomes 0; with 10 ETFs an index of 12 becomes 9. Only the
    // choice is fitted to the new list: m_shown keeps its value, so code that indexes with it
    // checks the size first.
    m_choice = std::clamp(m_shown, 0, std::max(0, static_cast<int>(m_etfs.size()) - 1));
    m_group.UpdateData(false);
}

void CVQWnd_FundBaskets::ShowFirst()
{
    // The catalogue may still have been empty when CreateCtrl() filled the choice, so it is loaded
    // first and the choice filled again if need be.
    CFundBasketsMgr::GetInstance().LoadAllETFs();
    if (m_etfs.empty())
        FillEtfChoice();
    if (m_shown < 0 && !m_etfs.empty())
        SelectETF(0);
}

bool CVQWnd_FundBaskets::SelectETF(int index)
{
    // Set before the list is loaded, because ShowUpdateTime() reads m_shown. It also stays set on
    // failure, so that a list fetched later is shown as this ETF's.
    m_shown = m_choice = std::max(index, 0);
    if (!ShowETF(m_shown))
        return false;
    m_group.UpdateData(false);
    return true;
}

bool CVQWnd_FundBaskets::SelectETFByCode(std::string_view code)
{
    const auto found = std::ranges::find_if(m_etfs, [&](const VQStockCode_Packet& etf) { return etf.code == code; });
    // An unknown code leaves the view as it was and still counts as success.
    if (found == m_etfs.end())
        return true;
    return SelectETF(static_cast<int>(found - m_etfs.begin()));
}

bool CVQWnd_FundBaskets::ShowETF(int index)
{
    CETFDetailMgr* details = CETFDetailMgr::GetInstance();
    // Only the upper end is tested; SelectETF() has already raised a negative index to 0.
    if (index >= std::ssize(m_etfs) || !details)
        return false;
    const VQStockCode_Packet& etf = m_etfs[index];
    // Set before LoadBasket(), which may start the fetch whose end this view waits for.
    details->SetOwnerWindow(this);
    if (!details->LoadBasket(etf.code.view(), etf.market.view(), true)) {
        // A fetch may be under way; its end brings the list.
        m_text.SetText({});
        ClearUpdateTime();
        return false;
    }
    m_text.SetText(details->GetDetailText());
    SetTimer(kUpdateTimer, kUpdatePeriod);
    ShowUpdateTime();
    return true;
}

void CVQWnd_FundBaskets::RefreshList()
{
    CETFDetailMgr* details = CETFDetailMgr::GetInstance();
    // Nothing is deleted while a fetch is under way or when no valid ETF is selected.
    if (!details || m_shown < 0 || m_shown >= std::ssize(m_etfs) || details->IsBusy())
        return;
    const VQStockCode_Packet& etf = m_etfs[m_shown];
    details->SetOwnerWindow(this);
    // The file goes before the load, so that the old list is not found on disk again. The text on
    // screen stays until ShowFetched() replaces it.
    details->DeleteListFile(etf.code.view(), etf.market.view());
    if (details->LoadBasket(etf.code.view(), etf.market.view(), true))
        ShowUpdateTime();
    else
        ClearUpdateTime();
}

void CVQWnd_FundBaskets::ShowFetched(bool good)
{
    CETFDetailMgr* details = CETFDetailMgr::GetInstance();
    // A failed fetch clears only the time: the pane stays empty after a selection and keeps the
    // old text after a refresh.
    if (!good || !details)
        return ClearUpdateTime();
    m_text.SetText(details->GetDetailText());
    // The choice names the ETF whose list came, as it does when the list was on disk.
    m_group.UpdateData(false);
    ShowUpdateTime();
}

void CVQWnd_FundBaskets::ShowUpdateTime()
{
    if (m_shown < 0 || m_shown >= std::ssize(m_etfs))
        return ClearUpdateTime();
    const VQStockCode_Packet& etf = m_etfs[m_shown];
    // The key is checked before it becomes part of a path. A key that fails shows the dashes, just
    // as a missing file does.
    const auto time = IsSafeEtfKey(etf.code.view(), etf.market.view())
                          ? FileTimeText(DataPath(EtfListPath(etf.code.view(), etf.market.view())))
                          : std::nullopt;
    m_updated->SetText(time ? "清单更新时间：" + *time : std::string(kNoTime));
    Invalidate();
}

void CVQWnd_FundBaskets::ClearUpdateTime()
{
    m_updated->SetText(kNoTime);
    Invalidate();
}

void CVQWnd_FundBaskets::OnTimer(UINT id)
{
    if (id != kUpdateTimer)
        return CVQWnd_Base::OnTimer(id);
    // The file can change under a fetch started elsewhere: the time is read again while the view shows it.
    ShowUpdateTime();
}

void CVQWnd_FundBaskets::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam != FUN_ACCOUNT_ETF_LIST)
        return;
    // Only the accounts whose brokers have answered: another's list is not known yet.
    for (const ACCTINFO& account : Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK))
        if (const auto queries = Accounts().GetDataMgr(ACCT_TYPE_STOCK, account.nLinkId);
            queries && queries->Answered(FUN_ACCOUNT_ETF_LIST))
            CFundBasketsMgr::GetInstance().OnLinkETFAnswer(account.nLinkId, queries->Rows<tagAns_Fun1262>());
    // Without a current stock account the choice is left alone.
    if (Accounts().GetCurAcctInfoByType(ACCT_TYPE_STOCK))
        FillEtfChoice();
}

LRESULT CVQWnd_FundBaskets::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ETF_LIST_FETCHED) {
        // A wParam of 1 means that the list came; other values count as failure.
        ShowFetched(wParam == 1);
        return 0;
    }
    return CVQWnd_Base::OnMessage(message, wParam, lParam);
}

}  // namespace tt::trading::fundbaskets
