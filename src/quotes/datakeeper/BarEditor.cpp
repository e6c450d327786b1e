#include "quotes/datakeeper/BarEditor.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/datakeeper/JobPage.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Quotes.h"
#include "tools/cliprecords/api/ClipRecords.h"

#include <algorithm>

namespace tt::datakeeper {
namespace {

/// The first read's room; a history that fills it is read again with twice the room, so that the editor holds every
/// stored bar and a save can never shorten it.
constexpr std::size_t kFirstRead = 8192;

const VQPROPERTY_FORMAT kPrice{.minimum = 0, .maximum = 1e7, .decimals = 3, .step = 0.01};
const VQPROPERTY_FORMAT kQuantity{.minimum = 0, .maximum = 1e15};

#pragma pack(push, 1)
/// A bar as the table import makes it from the columns of `kClipColumns`.
struct ClipBar {
    std::int32_t sequence;
    std::int32_t date;
    std::int32_t time;  ///< hhmmss
    double open, high, low, close, average, volume, amount;
    std::int32_t trades, openInterest;
    double buyShare, settlement, netValue;
    std::int32_t advancers, decliners, unchanged;
};
#pragma pack(pop)
static_assert(sizeof(ClipBar) == 112);

constexpr std::string_view kClipColumns =
    "序号:n|日期:t|时间:h|开盘:d4|最高:d4|最低:d4|收盘:d4|均价:d4|成交量:d2|金额:d2|"
    "笔数:n|持仓量:n|买比:d4|前结算价:d4|利息/净值:d4|涨:n|跌:n|平:n|";

analysisdata BarOf(const ClipBar& row)
{
    return {.date = row.date,
            .time = row.time / 10000 * 3600 + row.time / 100 % 100 * 60 + row.time % 100,
            .open = row.open,
            .high = row.high,
            .low = row.low,
            .close = row.close,
            .average = row.average,
            .volume = row.volume,
            .amount = row.amount,
            .tradeCount = row.trades,
            .openInterest = row.openInterest,
            .buyShare = static_cast<float>(row.buyShare),
            .advancers = static_cast<std::uint16_t>(row.advancers),
            .decliners = static_cast<std::uint16_t>(row.decliners),
            .unchanged = static_cast<std::uint16_t>(row.unchanged),
            .indexAverage = static_cast<float>(row.settlement),
            .netValue = static_cast<float>(row.netValue)};
}

/// All stored bars of the security, as stored: in shares and yuan, without today's bar of the live quotes.
std::vector<analysisdata> ReadStoredBars(const VQStockCode_Packet& security, int period)
{
    stock_hq quote = quotes::GetQuoteByCode(security.code.str(), security.market.str()).value_or(stock_hq{});
    quote.position = security.position;
    quote.code = security.code;
    quote.name = security.name;
    quote.market = security.market;
    quote.type = security.type;
    quote.decimals = security.decimals;
    quote.lotSize = security.lotSize;
    std::vector<analysisdata> bars(kFirstRead);
    for (;;) {
        Mb1900KDataPacket packet{.quote = &quote, .period = {period}, .rawUnits = true, .withToday = false};
        packet.bars = bars;
        const int count = quotes::ReadKData(quotes::KDataRead::Whole, packet);
        if (count < static_cast<int>(bars.size())) {
            bars.resize(std::max(count, 0));
            return bars;
        }
        bars.resize(bars.size() * 2);
    }
}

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
    m_bars = ReadStoredBars(security, period);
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
        .Button("修改", [this] { ApplyEdits(); })
        .Button("从剪贴板导入", [this] { ImportFromClipboard(); });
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
    m_changed.insert({bar.date, bar.time});
    m_list.SetListDataPointer(m_bars);
    m_list.SetCursorLine(m_list.GetListRecord(m_cursor));
    UpdateData();
}

bool CVQDialog_KDataEdit::Save()
{
    if (m_changed.empty())
        return true;
    std::vector<analysisdata> changed;
    for (const analysisdata& bar : m_bars) {
        if (m_changed.contains({bar.date, bar.time}))
            changed.push_back(bar);
    }
    const std::string code = m_security.code.str(), market = m_security.market.str();
    const bool written = m_period == Period::Minute30 ? quotes::WriteMinute30Bars(code, market, changed)
                                                      : quotes::WriteDayBars(code, market, changed);
    if (written)
        m_changed.clear();
    else
        VQMessageBox(this, "数据保存失败！", "提示", MB_OK | MB_ICONWARNING);
    return written;
}

int CVQDialog_KDataEdit::ImportFromClipboard()
{
    const auto result = cliprecords::RunClipRecordsDialog(
        {.mode = cliprecords::ClipMode::Convert, .format = std::string(kClipColumns), .languageGroup = kLanguageGroup},
        this);
    if (!result)
        return 0;
    std::vector<analysisdata> bars;
    for (const ClipBar& row : result->RowsAs<ClipBar>()) {
        if (row.open > 0 || row.close > 0)
            bars.push_back(BarOf(row));
    }
    const int count = static_cast<int>(bars.size());
    Merge(std::move(bars));
    return count;
}

void CVQDialog_KDataEdit::Merge(std::vector<analysisdata> bars)
{
    if (bars.empty())
        return;
    const auto key = [](const analysisdata& bar) { return BarKey{bar.date, bar.time}; };
    const std::optional<BarKey> shown = m_cursor >= 0 ? std::optional(key(m_bars[m_cursor])) : std::nullopt;
    for (analysisdata& bar : bars) {
        m_changed.insert(key(bar));
        const auto at = std::ranges::lower_bound(m_bars, key(bar), {}, key);
        if (at != m_bars.end() && key(*at) == key(bar))
            *at = bar;
        else
            m_bars.insert(at, bar);
    }
    m_cursor = shown ? static_cast<int>(std::ranges::lower_bound(m_bars, *shown, {}, key) - m_bars.begin()) : 0;
    if (GetSafeHwnd()) {
        m_list.SetListDataPointer(m_bars);
        UpdateData();
    }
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
