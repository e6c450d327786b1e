#include "quotes/datakeeper/BarEditor.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/HistoryJobs.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

/// More than any security has: the editor reads the whole history, so that a save never shortens it.
constexpr int kAllBars = 1 << 22;

const VQPROPERTY_FORMAT kPrice{.minimum = 0, .maximum = 1e7, .decimals = 3, .step = 0.01};
const VQPROPERTY_FORMAT kQuantity{.minimum = 0, .maximum = 1e15};

}  // namespace

std::string EditorCaption(const VQStockCode_Packet& security, int period)
{
    return Format("%s%s%s", security.code, security.name,
                  period == Period::Minute30 ? "30分钟数据编辑" : "日线数据编辑");
}

CVQDialog_KDataEdit::CVQDialog_KDataEdit(const VQStockCode_Packet& security, int period, int date, int time)
    : CVQDialog(EditorCaption(security, period)), m_security(security), m_period(period)
{
    RegisterLanguageKeyID(kLanguageGroup);
    const std::string code = security.code.str(), market = security.market.str();
    m_bars = period == Period::Minute30 ? quotes::ReadMinute30Bars(code, market, kAllBars)
                                        : quotes::ReadDayBars(code, market, kAllBars);
    const auto at = std::ranges::find_if(m_bars, [&](const analysisdata& bar) {
        return bar.date == date && (period != Period::Minute30 || bar.time == time);
    });
    m_cursor = m_bars.empty() ? -1 : static_cast<int>(at == m_bars.end() ? m_bars.size() - 1 : at - m_bars.begin());
    Select(m_cursor);
}

void CVQDialog_KDataEdit::OnInitDialog(Form& form)
{
    using Bar = analysisdata;
    const auto price = [](double Bar::*field) {
        return [field](const Bar& bar) { return Format("%.3f", bar.*field); };
    };
    m_list.SetHeadDef<Bar>({
        {"日期", 90, [](const Bar& bar) { return DateText(bar.date, '-'); }},
        {"时间", 60, [](const Bar& bar) { return Format("%02d:%02d", bar.time / 3600, bar.time / 60 % 60); }},
        {"开盘", 70, price(&Bar::open)},
        {"最高", 70, price(&Bar::high)},
        {"最低", 70, price(&Bar::low)},
        {"收盘", 70, price(&Bar::close)},
        {"成交量", 90, [](const Bar& bar) { return Format("%.0f", bar.volume); }},
        {"成交额", 100, [](const Bar& bar) { return Format("%.0f", bar.amount); }},
    });
    m_list.EnableSort(false);
    m_list.SetListDataPointer(m_bars);
    form.Row().Window(m_list, {640, 260});
    m_list.onSelect = [this](int line) { Select(m_list.GetDataBufferRecord(line)); };
    Form& edits = form.Group("数据");
    edits.Row("开盘：")
        .Number(&fields.open, kPrice)
        .Label("最高：")
        .Number(&fields.high, kPrice)
        .Label("最低：")
        .Number(&fields.low, kPrice)
        .Label("收盘：")
        .Number(&fields.close, kPrice);
    edits.Row("成交量：")
        .Number(&fields.volume, kQuantity)
        .Label("成交额：")
        .Number(&fields.amount, kQuantity)
        .Stretch()
        .Button("修改", [this] { ApplyEdits(); });
    edits.EnabledIf([this] { return m_cursor >= 0; });
    if (m_cursor >= 0)
        m_list.SetCursorLine(m_list.GetListRecord(m_cursor));
}

void CVQDialog_KDataEdit::Select(int bar)
{
    if (bar < 0 || bar >= std::ssize(m_bars))
        return;
    m_cursor = bar;
    const analysisdata& shown = m_bars[bar];
    fields = {shown.date, shown.open, shown.high, shown.low, shown.close, shown.volume, shown.amount};
    if (GetSafeHwnd())
        UpdateData();
}

void CVQDialog_KDataEdit::ApplyEdits()
{
    if (m_cursor < 0)
        return;
    if (fields.high < std::max({fields.open, fields.close, fields.low}) ||
        fields.low > std::min({fields.open, fields.close, fields.high})) {
        VQMessageBox(this, "最高价不能低于开盘、收盘和最低价，最低价不能高于开盘、收盘和最高价！", "提示",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    analysisdata& bar = m_bars[m_cursor];
    bar.open = fields.open;
    bar.high = fields.high;
    bar.low = fields.low;
    bar.close = fields.close;
    bar.volume = fields.volume;
    bar.amount = fields.amount;
    m_changed.insert(m_cursor);
    m_list.SetListDataPointer(m_bars);
    m_list.SetCursorLine(m_list.GetListRecord(m_cursor));
    UpdateData();
}

bool CVQDialog_KDataEdit::Save()
{
    if (m_changed.empty())
        return true;
    std::vector<analysisdata> changed;
    for (const int bar : m_changed)
        changed.push_back(m_bars[bar]);
    const std::string code = m_security.code.str(), market = m_security.market.str();
    const bool written = m_period == Period::Minute30 ? quotes::WriteMinute30Bars(code, market, changed)
                                                      : quotes::WriteDayBars(code, market, changed);
    if (written)
        m_changed.clear();
    else
        VQMessageBox(this, "数据保存失败！", "提示", MB_OK | MB_ICONWARNING);
    return written;
}

bool CVQDialog_KDataEdit::AskToSave()
{
    // The edits count only once "修改" took them; a changed edit alone is taken here too.
    if (m_cursor >= 0) {
        const analysisdata& bar = m_bars[m_cursor];
        if (fields.open != bar.open || fields.high != bar.high || fields.low != bar.low || fields.close != bar.close ||
            fields.volume != bar.volume || fields.amount != bar.amount)
            ApplyEdits();
    }
    if (m_changed.empty())
        return false;
    if (!AskYesNo(this, "数据有修改，是否保存?", "提示"))
        return false;
    return Save();
}

bool CVQDialog_KDataEdit::OnOK()
{
    const bool saved = AskToSave();
    // Without a save the chart has nothing to reread: the run ends as cancelled.
    if (!saved) {
        EndDialog(IDCANCEL);
        return false;
    }
    return true;
}

bool CVQDialog_KDataEdit::OnCancel()
{
    if (AskToSave()) {
        EndDialog(IDOK);
        return false;
    }
    return true;
}

}  // namespace tt::datakeeper
