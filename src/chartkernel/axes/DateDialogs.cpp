#include "base/Clock.h"
#include "chartkernel/api/ChartDialogs.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/BaseDateDialog.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

constexpr int kEarliestBaseDate = 19800101;
constexpr int kDefaultBaseDate = 20050101;

}  // namespace

CDialog_SetBaseDate::CDialog_SetBaseDate(const VQKChartParam_ExtItem& scale) : CVQDialog("设置基准日期"), m_scale(scale)
{
    RegisterLanguageKeyID(TextGroup::Words);
    if (m_scale.m_nBaseDateSet < kEarliestBaseDate)
        m_scale.m_nBaseDateSet = kDefaultBaseDate;
}

void CDialog_SetBaseDate::OnInitDialog(Form& form)
{
    BaseChoice* choice = &m_scale.m_cBaseChoice;
    auto& group = form.Group("设置百分比坐标的基准日期:");
    group.Row().Radio("(&1)指定日期:", choice, BaseChoice::Date).Date(&m_scale.m_nBaseDateSet);
    group.Row()
        .Radio("(&2)相对日期:", choice, BaseChoice::DaysBack)
        .Label("最近")
        .Number(&m_scale.m_nBaseDays)
        .Label("个市场交易日");
    group.Row().Radio("(&3)窗口开始日期", choice, BaseChoice::FirstVisible);
    group.Row().Radio("(&4)第一个交易日", choice, BaseChoice::FirstBar);
    group.Row().Radio("(&5)窗口最高值", choice, BaseChoice::HighestVisible);
    group.Row().Radio("(&6)窗口最低值", choice, BaseChoice::LowestVisible);
}

CDialog_SetCursorDate::CDialog_SetCursorDate()
    : CVQDialog("设置光标位置"), m_date(Clock::Today()), m_time(Clock::TimeOfDay())
{
    RegisterLanguageKeyID(TextGroup::Words);
}

void CDialog_SetCursorDate::SetCursorDate(int date, int seconds, bool historyMode)
{
    if (IsValidDate(date))
        m_date = date;
    if (seconds >= 0 && seconds < SecondsPerDay)
        m_time = SecondsToTime(seconds);
    m_historyMode = historyMode;
}

int CDialog_SetCursorDate::Seconds() const
{
    return TimeToSeconds(m_time);
}

void CDialog_SetCursorDate::OnInitDialog(Form& form)
{
    if (m_historyMode)
        SetWindowText(GetVFCLanguageString(TextGroup::Words, "选择历史行情日期"));
    form.Row("输入日期:").Date(&m_date).Focus();
    form.Row("时间:").Time(&m_time).EnabledIf([this] { return !m_historyMode; });
}

}  // namespace tt::chartkernel
