/*
 * Lets the user choose between the newest days and a fixed range for one download row.
 * OnInitDialog brings the row's dates into order and copies them to members that the form edits;
 * OnOK writes those back. The row is held by reference, so it must outlive the dialog.
 */
#include "quotes/hub/service/history/views/DialogSetDate.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/views/DownloadDates.h"

namespace tt::quotes {
namespace {

// Dates are yyyymmdd numbers, so they compare in calendar order.
constexpr int kEarliestLatest = 20000101, kEarliestRange = 19900101;

std::string KindName(int kind)
{
    switch (kind) {
    case DownloadKind::Days: return DataUpdateText("日线数据");
    case DownloadKind::Minute30: return DataUpdateText("30分钟数据");
    case DownloadKind::Minutes: return DataUpdateText("1分钟数据");
    case DownloadKind::Ticks: return DataUpdateText("Tick数据");
    default: return {};
    }
}

}  // namespace

CDialog_SetDate::CDialog_SetDate(CVQWndDownloadList::DownloadItem& row)
    : CVQDialog(DataUpdateText("设置下载时间")), m_row(row)
{
    RegisterLanguageKeyID(TextGroup::DataUpdate);
}

void CDialog_SetDate::OnInitDialog(Form& form)
{
    if (!IsValidDate(m_row.latestTo))
        m_row.latestTo = Clock::Today();
    // Starts that are unset or too early are raised to the floor: 0 becomes 20000101 here and
    // 19900101 for the range.
    m_row.latestFrom = std::max(m_row.latestFrom, kEarliestLatest);
    m_row.rangeFrom = std::max(m_row.rangeFrom, kEarliestRange);
    // An unset or reversed end falls back to the newest day: with a start of 19900101, an end of 0
    // becomes latestTo.
    if (m_row.rangeTo < m_row.rangeFrom)
        m_row.rangeTo = m_row.latestTo;
    m_latest = m_row.latest;
    m_from = m_row.rangeFrom;
    // An end that passed the order test can still be impossible, such as 20240231; then today is
    // shown.
    m_to = IsValidDate(m_row.rangeTo) ? m_row.rangeTo : Clock::Today();

    // One day is shown as a single date, a longer span as from and to.
    const std::string latest = m_row.latestFrom == m_row.latestTo
                                   ? Format("%s : %s", DataUpdateText("最新数据"), DateText(m_row.latestTo))
                                   : Format("%s : %s %s %s", DataUpdateText("最新数据"), DateText(m_row.latestFrom),
                                            DataUpdateText("至"), DateText(m_row.latestTo));
    form.Row().Label(m_row.name + KindName(m_row.kind));
    form.Row().Radio(latest, &m_latest, 1);
    form.Row().Radio(DataUpdateText("指定日期"), &m_latest, 0);
    form.Row()
        .Date(&m_from)
        .EnabledIf([this] { return m_latest == 0; })
        .Label(DataUpdateText("至"))
        .Date(&m_to)
        .EnabledIf([this] { return m_latest == 0; });
}

bool CDialog_SetDate::OnOK()
{
    // The radio value 1 stands for the newest days, 0 for the range.
    m_row.latest = m_latest != 0;
    m_row.rangeFrom = m_from;
    m_row.rangeTo = m_to;
    return true;
}

}  // namespace tt::quotes
