#include "chartkernel/lists/SimulateDialog.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

using Bar = VQKCHART_SIMULATEDATA;

constexpr double kLargestFigure = 2e9;

bool IsHoliday(int date)
{
    return IsWeekend(date) || IsFixedHoliday(date);
}

}  // namespace

int MoveSimulatedBar(std::vector<Bar>& bars, int index, int date, bool intraday)
{
    if (date == bars[index].date || !IsValidDate(date))
        return index;
    const int step = date < bars[index].date ? -1 : 1;
    while (IsHoliday(date))
        date = AddDays(date, step);

    const auto momentOf = [intraday](const Bar& bar) { return std::pair(bar.date, intraday ? bar.time : 0); };
    Bar moved = bars[index];
    moved.date = date;
    if (std::ranges::find(bars, momentOf(moved), momentOf) == bars.end()) {
        bars.erase(bars.begin() + index);
        const auto place = std::ranges::upper_bound(bars, momentOf(moved), {}, momentOf);
        index = static_cast<int>(place - bars.begin());
        bars.insert(place, moved);
        return index;
    }
    for (; momentOf(bars[index]) != momentOf(moved) && index + step >= 0 && index + step < std::ssize(bars);
         index += step) {
        Bar& from = bars[index];
        Bar& to = bars[index + step];
        std::swap(from, to);
        std::swap(from.date, to.date);
        std::swap(from.time, to.time);
    }
    return index;
}

CDialog_KDataSimulate::CDialog_KDataSimulate(std::vector<Bar> bars, int index, int decimals, bool intraday)
    : CVQDialog("数据模拟"), m_bars(std::move(bars)), m_index(index), m_bar(m_bars.at(index)),
      m_time(SecondsToTime(m_bar.time)), m_decimals(std::clamp(decimals, 0, 4)), m_intraday(intraday)
{
    RegisterLanguageKeyID(TextGroup::Words);
    SetButtons("关闭", {});
    SetEnterKey(EnterKey::MovesOn);
}

void CDialog_KDataSimulate::OnInitDialog(Form& form)
{
    const VQPROPERTY_FORMAT price{0, 999999, m_decimals, std::pow(10.0, -m_decimals)};
    const VQPROPERTY_FORMAT count{0, kLargestFigure};
    form.Row("日期:").Date(&m_bar.date).Time(&m_time).EnabledIf([] { return false; });
    Form& prices = form.Column();
    prices.Row("开盘:").Number(&m_bar.open, price).Focus();
    prices.Row("最高:").Number(&m_bar.high, price);
    prices.Row("最低:").Number(&m_bar.low, price);
    prices.Row("收盘:").Number(&m_bar.close, price);
    Form& trading = form.Column();
    trading.Row("成交量:").Number(&m_bar.volume, count).Label("股");
    trading.Row("金额:").Number(&m_bar.amount, count).Label("×10元");
    trading.Row("总笔数:").Number(&m_bar.tradeCount, count);
    trading.Row("买卖比:").Number(&m_bar.buyShare, {0, 1, 4, 0.01});
    form.Row().Label([this] { return AverageText(); });
}

std::string CDialog_KDataSimulate::AverageText() const
{
    const std::string label = GetVFCLanguageString(TextGroup::Words, "均价");
    return m_bar.volume > 0 && m_bar.amount > 0 ? Format("%s: %6.4f", label, m_bar.amount * 10.0 / m_bar.volume)
                                                : label + ':';
}

void CDialog_KDataSimulate::OnDataChanged()
{
    const int wantedDate = std::exchange(m_bar.date, m_bars[m_index].date);
    m_bars[m_index] = m_bar;
    m_index = MoveSimulatedBar(m_bars, m_index, wantedDate, m_intraday);
    m_bar = m_bars[m_index];
    if (onModified)
        onModified(m_bars, m_index);
}

}  // namespace tt::chartkernel
