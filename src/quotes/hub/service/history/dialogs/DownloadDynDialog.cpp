#include "quotes/hub/service/history/dialogs/DownloadDynDialog.h"

#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

/// The securities of every market, the own lists, and the Hong Kong ones.
constexpr VQTradeData_StockClassType kAllSecurities{
    .id = SystemClassId(1), .position = SystemClassPosition(1), .markets = 7, .selectedMarkets = 7};
constexpr VQTradeData_StockClassType kOwnLists{
    .id = {0x737647BC, 0x88C5, 0x4CA8, {'*', 'S', 'y', 's', 't', 'e', 'm', 0xFC}},
    .position = -1,
    .markets = 11,
    .selectedMarkets = 11};
constexpr VQTradeData_StockClassType kSpotSecurities{
    .id = SystemClassId(5), .position = SystemClassPosition(1), .markets = 128, .selectedMarkets = 128};

}  // namespace

CDialog_DownLoadDyn::CDialog_DownLoadDyn() : DownloadRunDialog("补齐动态走势数据") {}

CDialog_DownLoadDyn::~CDialog_DownLoadDyn() = default;

void CDialog_DownLoadDyn::OnInitDialog(Form& form)
{
    int box = 0;
    for (int market = 0; market < kMarketCount && box < std::ssize(m_boxes); ++market) {
        if (market != Market::SL && market != Market::MI && GetMarketStatus(market) != 0) {
            m_boxMarkets[box] = market;
            m_boxes[box++] = 1;
        }
    }
    for (const auto& type : {kAllSecurities, kOwnLists})
        AddRange(type);
    if (GetMarketStatus(Market::SP) != 0)
        AddRange(kSpotSecurities);

    m_list.EnableCheck(true);
    m_list.EnableSort(false);
    m_list.SetHeadDef<Range>({{DataText("范围"), 180, &Range::name}});
    form.Row().Window(m_list, {220, 140});
    form.Row().Button(DataText("增加"), [this] { ChooseRange(); }).Button(DataText("删除"), [this] { RemoveRange(); });
    FormRow& markets = form.Row();
    for (int n = 0; n < std::ssize(m_boxes); ++n) {
        if (m_boxMarkets[n] >= 0)
            markets.Check(GetMarketName(m_boxMarkets[n], MarketNameKind::Full), &m_boxes[n]);
    }
    form.Row().Label([this] { return m_status; }).Width(360);
    form.Row().Window(m_progress);
    ShowRanges();
}

void CDialog_DownLoadDyn::AddRange(const VQTradeData_StockClassType& type)
{
    if (const auto name = FindClassName(type))
        m_ranges.push_back({type, *name});
}

void CDialog_DownLoadDyn::ShowRanges()
{
    m_list.SetListData(m_ranges);
    for (int n = 0; n < std::ssize(m_ranges); ++n)
        m_list.SetCheck(n, true);
}

void CDialog_DownLoadDyn::ChooseRange()
{
    if (const auto chosen = SelectClassTypeDialog(nullptr, DataText("选择类型"), 0)) {
        AddRange(*chosen);
        ShowRanges();
    }
}

void CDialog_DownLoadDyn::RemoveRange()
{
    const int record = m_list.GetDataBufferRecord(m_list.GetCursorLine());
    if (record >= 0 && record < std::ssize(m_ranges)) {
        m_ranges.erase(m_ranges.begin() + record);
        ShowRanges();
    }
}

bool CDialog_DownLoadDyn::OnOK()
{
    if (m_running) {
        m_run.Stop();
        Stop();
        return false;
    }
    ListStocks();
    m_running = RequestNext();
    if (!m_running)
        MessageBeep();
    UpdateData();
    return false;
}

void CDialog_DownLoadDyn::ListStocks()
{
    m_run.Stop();
    std::uint32_t markets = 0;
    for (int n = 0; n < std::ssize(m_boxes); ++n) {
        if (m_boxes[n] && m_boxMarkets[n] >= 0)
            markets |= MarketBit(m_boxMarkets[n]);
    }
    for (const int record : m_list.GetCheckedRecords())
        m_run.Add(m_ranges[record].type, markets);
}

bool CDialog_DownLoadDyn::RequestNext()
{
    if (!m_run.RequestNext(GetSafeHwnd()))
        return false;
    const VQStockCode_Packet& record = m_run.Current();
    m_progress.SetPos(m_run.Asked(), static_cast<int>(m_run.Stocks().size()));
    m_status = Format(DataText("正在下载：%s%s (%4.2f%%)"), record.code, record.name, m_run.Percent());
    UpdateData();
    return true;
}

bool CDialog_DownLoadDyn::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const AnswerNotice* notice = AnswerNotice::From(argument);
    if (command == FEED_NOTICE_PARTIAL)
        return true;
    if ((command != FEED_NOTICE_DONE && command != FEED_NOTICE_NOT_FOUND) || !notice)
        return CVQDialog::OnVQProcessor(command, argument);
    if (m_running && m_run.Answers(*notice) && !RequestNext()) {
        MessageBeep();
        Stop();
        m_status = DataText("下载完毕!");
    }
    return true;
}

}  // namespace tt::quotes
