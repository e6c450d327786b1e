/*
 * Shows the log in a docked list that follows the store by polling. The refresh timer and each
 * showing of the window lead to RefreshList, which fetches the rows only when the store's version
 * differs from the one last shown. The clear button and the destruction of the window both flush
 * the store. LogUsagePoint goes the other way: it writes an entry into the log, and the window
 * itself uses it to report that it was shown.
 */
#include "tools/logbook/LogWindow.h"

#include "base/Format.h"
#include "tools/logbook/LogStore.h"

namespace tt::logbook {
namespace {

constexpr UINT kRefreshTimer = 1119;
constexpr int kRefreshInterval = 1000;
constexpr UINT kTitleId = 1901, kClearId = 1902, kCloseId = 1903;
constexpr std::uint32_t kHomePage = 1;
/// The list shows this much of a text; the rest is in the trade log file.
constexpr std::size_t kShownTextLength = 480;

std::string_view ShownText(const LOGMODULE_ROW& row)
{
    // The cut is clamped to the text's length: 490 bytes lose their last 10, while 20 come back
    // whole.
    return row.text.view().substr(0, kShownTextLength);
}

}  // namespace

void LogUsagePoint(std::string_view function, std::string_view usagePointId)
{
    WriteLogEntry({.flags = LOG_SHOW | LOG_FORWARD,
                   .level = LOG_LEVEL_USAGE,
                   .source = kHomePage,
                   .text = Format("功能点:%s", function),
                   .id = usagePointId});
}

CVQList_LogInfo::CVQList_LogInfo()
{
    m_copyMenu = true;
    SetListItemOrder(true, 32);
    EnableSort(true);
    SetHeadDef<LOGMODULE_ROW>({
        {"时间", 72, &LOGMODULE_ROW::time, {.format = ListFormat::Time}},
        {"批号", 72, &LOGMODULE_ROW::id},
        {"消息", 648, ShownText},
        {"来源", 90, &LOGMODULE_ROW::source},
        {"日期", 72, &LOGMODULE_ROW::date, {.format = ListFormat::Date}},
    });
}

void CVQWnd_LogInfo::CreateCtrl()
{
    m_title = &m_group.AddLabel("系统日志").SetTextColor(trading::TradeColor::Red);
    m_clear = &m_group.AddButton("清空日志", kClearId).OnChange([this] { ClearLog(); });
    m_close = &m_group.AddButton("关闭", kCloseId).OnChange([this] { DestoryVQView(*this); });
    m_list.Create("", this);
    m_list.Show();
    SetTimer(kRefreshTimer, kRefreshInterval);
}

void CVQWnd_LogInfo::ResetCtrlPos(const CRect& area)
{
    CRect rest = area;
    CRect top = rest.CutTop(30).Deflated(4, 4), bottom = rest.CutBottom(40).Deflated(4, 9);
    m_title->Place(top.CutLeft(70));
    m_clear->Place(bottom.CutLeft(70));
    m_close->Place(bottom.CutRight(70));
    m_list.MoveWindow(rest);
}

void CVQWnd_LogInfo::RefreshList()
{
    // Until CreateCtrl has run there is no list to fill. Returning before the version is noted
    // lets the first refresh after creation still load the rows.
    if (!m_list.GetSafeHwnd())
        return;
    const CLog& log = CLog::Instance();
    // The version is read before the rows. A line that arrives between the two reads is then
    // fetched again on the next tick, where the opposite order could miss it.
    if (const std::uint64_t version = log.Version(); version != std::exchange(m_shownVersion, version)) {
        std::vector<LOGMODULE_ROW> rows = log.Rows();
        // Must come before the move below, which leaves `rows` without its content.
        m_clear->Enable(!rows.empty());
        m_list.SetListData(std::move(rows));
    }
}

void CVQWnd_LogInfo::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    if (!shown)
        return;
    RefreshList();
    LogUsagePoint("显示日志", "922600600005");
}

void CVQWnd_LogInfo::OnTimer(UINT id)
{
    // A hidden window skips the work; OnShowWindow catches up when it appears again.
    if (id == kRefreshTimer && IsWindowVisible())
        RefreshList();
}

void CVQWnd_LogInfo::ClearLog()
{
    CLog::Instance().Flush(true);
    RefreshList();
}

void CVQWnd_LogInfo::OnDestroy()
{
    CLog::Instance().Flush(true);
    CVQWnd_Base::OnDestroy();
}

int CVQView_LogInfo::OnCreate()
{
    return m_window.CreateDocked("", *this) ? 0 : -1;
}

}  // namespace tt::logbook
