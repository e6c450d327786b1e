#include "charts/analysis/shell/documents/MonitorDocument.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/WindowClasses.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/MainFrame.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

using Settings = VQSTOCKMONITOR_SET;
using Stock = quotes::VQSTOCKCODETABLE_SAVE;
using Stocks = CPimDataMonitorStatus::Stocks;

enum Block { SettingsBlock, StocksBlock, IndexesBlock };
constexpr std::size_t kMostStocks = 1024, kMostIndexes = 64;
constexpr int kFirstDocumentId = 41800, kFirstBarId = 200, kStripHeight = 36;
constexpr VQPROPERTY_FORMAT kNameLength{4, 32}, kDwell{1, 10}, kStep{1, 64}, kSpeed{1, 2000};

void MakeUsable(CPimDataMonitorStatus::Content& content)
{
    Settings& settings = content.settings;
    if (settings.mode < Settings::SingleRow || settings.mode > Settings::Compact)
        settings.mode = Settings::TwoRows;
    settings.nameLength = static_cast<std::uint8_t>(kNameLength.Limit(settings.nameLength));
    settings.dwellSeconds = static_cast<int>(kDwell.Limit(settings.dwellSeconds));
    settings.marqueeStep = static_cast<int>(kStep.Limit(settings.marqueeStep));
    settings.marqueeMilliseconds = static_cast<int>(kSpeed.Limit(settings.marqueeMilliseconds));
    content.stocks.resize(std::min(content.stocks.size(), kMostStocks));
    content.marketIndexes.resize(std::min(content.marketIndexes.size(), kMostIndexes));

    // Older files keep a mark in the last byte of the market.
    for (Stock& stock : content.stocks)
        stock.market = stock.market.view().substr(0, 3);
}

std::string NameOf(const Stock& stock)
{
    return quotes::GetCodeInfo(stock.code, stock.market).name.str();
}

/// A list of securities, with a button that lets the user choose them.
void DescribeStocks(Form& form, std::string_view caption, Stocks& stocks, CVQSelectList& list, int height)
{
    form.Row().Label(caption).Stretch().Button("[设置]", [&] {
        if (auto chosen = quotes::SelectStocks(stocks, &list, 0)) {
            stocks = std::move(*chosen);
            list.SetListData(stocks);
        }
    });
    form.Row().Window(list, {360, height});
    list.SetHeadDef<Stock>({{"市场", 48, &Stock::market}, {"代码", 96, &Stock::code}, {"名称", 160, NameOf}});
    list.SetListItemOrder(true);
    list.SetListData(stocks);
}

void DescribeStyle(Form& form, Settings& settings)
{
    form.Row().Check("显示边框", &settings.border);
    form.Row().Check("证券名称使用固定字符长度:", &settings.fixedNameLength).Number(&settings.nameLength, kNameLength);

    Form& colors = form.Group("行情监视颜色").Table();
    colors.Row().Label("价格上涨颜色").Color(&settings.rise).Label("证券名称颜色").Color(&settings.nameColor);
    colors.Row().Label("价格下跌颜色").Color(&settings.fall).Label("背景颜色").Color(&settings.back);
    colors.Row().Label("价格持平颜色").Color(&settings.level).Label("分割线颜色").Color(&settings.separator);
    colors.Row().Label("成交量颜色").Color(&settings.volume).Label("成交金额颜色").Color(&settings.amount);

    Form& modes = form.Group("行情监视模式");
    modes.Row()
        .Radio("澄岚双行模式", &settings.mode, Settings::TwoRows)
        .Radio("单行模式", &settings.mode, Settings::SingleRow)
        .Radio("精简模式", &settings.mode, Settings::Compact);
    modes.Row()
        .Radio("走马灯模式", &settings.mode, Settings::Marquee)
        .Label("速度(毫秒):")
        .Number(&settings.marqueeMilliseconds, kSpeed)
        .Label("步长:")
        .Number(&settings.marqueeStep, kStep);
    modes.Row()
        .Radio("翻滚模式", &settings.mode, Settings::Roll)
        .Label("翻滚停留时间(秒):")
        .Number(&settings.dwellSeconds, kDwell);
}

void DescribeItems(Form& form, Settings& settings)
{
    constexpr std::string_view kItems[] = {"名称",   "成交价", "涨跌指示", "涨跌值",  "涨跌幅",
                                           "成交额", "成交量", "现量",     "买卖标志"};
    constexpr std::string_view kIndexCounts[] = {"涨家数", "跌家数", "平家数"};
    Form& table = form.Group("行情监视项目").Table({"指数", "证券", "期货"});
    for (int item = 0; item < Settings::ItemCount; ++item) {
        FormRow& row = table.Row();
        for (int kind = 0; kind < Settings::KindCount; ++kind) {
            const bool isCount = kind == Settings::Indexes && item >= Settings::Volume;
            row.Check(isCount ? kIndexCounts[item - Settings::Volume] : kItems[item], &settings.items[kind][item]);
        }
    }
}

}  // namespace

void CZelDataMonitorStatus::OnRegistFileType()
{
    RegistFileType({.documentClass = RuntimeClassOf<CPimDataMonitorStatus>(),
                    .extension = ".mnt",
                    .name = std::string(kMonitorDocuments),
                    .description = "双行显示的动态行情监视栏",
                    .kind = Settings::TwoRows,
                    .firstDocumentId = kFirstDocumentId});
}

void CPimDataMonitorStatus::OnInitVQDocument()
{
    RegisterSaveData(SettingsBlock, m_content.settings);
    RegisterSaveDataAddress(StocksBlock, m_content.stocks, kMostStocks);
    RegisterSaveDataAddress(IndexesBlock, m_content.marketIndexes, kMostIndexes);
}

bool CPimDataMonitorStatus::OnNewVQDocument(CWnd* parent)
{
    m_content.settings.name = GetFileName();
    m_content.stocks.clear();
    return Edit("新建“动态行情监视”向导 - " + GetFileName(), CVQPropertySheet::Mode::Wizard, parent) && PutUpStrip();
}

bool CPimDataMonitorStatus::OnOpenVQDocument()
{
    if (!ReadRegistSaveData())
        return false;
    MakeUsable(m_content);
    return PutUpStrip();
}

void CPimDataMonitorStatus::OnCloseVQDocument()
{
    quotes::SubscribeQuotes({}, m_subscriber, 0);
    if (m_strip)
        DestroyFrameBar(m_content.settings.barId);
}

bool CPimDataMonitorStatus::OnProperty()
{
    Edit("设置监视品种 - " + GetFileName(), CVQPropertySheet::Mode::Tabs, nullptr);
    return true;
}

bool CPimDataMonitorStatus::Edit(std::string caption, CVQPropertySheet::Mode mode, CWnd* parent)
{
    Content working = m_content;
    CVQSelectList stockList;
    CVQSelectList indexList;
    FormWnd stocks([&](Form& form) { DescribeStocks(form, "监视品种", working.stocks, stockList, 300); });
    FormWnd style([&](Form& form) { DescribeStyle(form, working.settings); });
    FormWnd items([&](Form& form) {
        DescribeItems(form, working.settings);
        DescribeStocks(form, "监视市场成交的指数", working.marketIndexes, indexList, 70);
        form.Row().Label("(说明: 成交量和涨跌平家是显示整个市场的数据)");
    });

    CVQPropertySheet sheet(std::move(caption), mode, {540, 480});
    const auto addPage = [&](FormWnd& page, std::string_view name, std::string_view tip) {
        page.RegisterLanguageKeyID(TextGroup::Monitor);
        sheet.AddPage(page, Tr(name, TextGroup::Monitor), Tr(tip, TextGroup::Monitor));
    };
    addPage(stocks, "监视品种", "选择您要监视的证券品种");
    addPage(style, "监视风格", "选择监视的界面风格");
    addPage(items, "监视项目", "选择监视的界面风格");
    sheet.onApply = [&] { SetContent(working); };
    return sheet.DoModal(parent) == IDOK;
}

bool CPimDataMonitorStatus::PutUpStrip()
{
    constexpr int kLastBarId = 9999;
    std::int32_t& barId = m_content.settings.barId;
    barId = CreateFrameToolBarID(std::clamp(barId, kFirstBarId, kLastBarId));
    m_strip = LoadToolReBarToFrame(barId, GetFileName(), MonitorStripClass(), kStripHeight);
    Resubscribe();
    return m_strip != nullptr;
}

void CPimDataMonitorStatus::Resubscribe()
{
    std::vector<SecurityKey> securities;
    for (const Stock& stock : m_content.stocks)
        securities.push_back({stock.market, stock.code});
    quotes::SubscribeQuotes(securities, m_subscriber, 0);
    if (m_strip)
        m_strip->OnVQProcessor(kShowDocument, this);
}

bool CPimDataMonitorStatus::ShowsMarketTotals(const Stock& stock) const
{
    return std::ranges::count(m_content.marketIndexes, stock) != 0;
}

void CPimDataMonitorStatus::SetContent(Content content)
{
    m_content = std::move(content);
    MakeUsable(m_content);
    SetModifiedFlag();
    Resubscribe();
}

void CPimDataMonitorStatus::AddDroppedStock(std::string_view code, std::string_view market)
{
    Content content = m_content;
    content.stocks.push_back({code, market});
    SetContent(std::move(content));
}

void CPimDataMonitorStatus::RemoveItem(std::size_t index)
{
    if (index >= m_content.stocks.size())
        return;
    Content content = m_content;
    content.stocks.erase(content.stocks.begin() + static_cast<std::ptrdiff_t>(index));
    SetContent(std::move(content));
}

}  // namespace tt::charts
