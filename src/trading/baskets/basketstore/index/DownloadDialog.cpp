/*
 * Walks the rows twice, first for day bars and then for today's trades, with one request out at a
 * time. StartDownload sends the first request; the notice that ends it reaches OnVQProcessor,
 * whose NextMember moves on to the next row, the next phase or the end. RequestMember passes over
 * rows that are unknown or already up to date, so one call may skip several. The walk's position
 * is m_phase together with m_member, and a notice counts only while m_downloading is set and its
 * number equals m_request.
 */
#include "trading/baskets/basketstore/index/DownloadDialog.h"

#include "base/Format.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/FeedCommands.h"

namespace tt::baskets {
namespace {

constexpr std::string_view kSpinner[] = {"＼", "｜", "／", "－", "＊"};
constexpr int kSpinnerInterval = 500;
constexpr CSize kProgressSize{440, 12};
constexpr std::string_view kNotConnected = "行情中断或者行情未连接。";

}  // namespace

CVQDialog_Modify::CVQDialog_Modify(std::vector<VQCOMBDETAIL> rows, std::string basketCode)
    : CVQDialog("下载数据并计算数据"), m_rows(std::move(rows)),
      m_title(basketCode.empty() ? std::string("计算全部组合") : Format("计算组合：%s", basketCode))
{
    // Cash and blank rows have no history to fetch; they go here, before Total() is asked, so that
    // the bar counts securities alone.
    std::erase_if(m_rows, [](const VQCOMBDETAIL& row) { return row.code.empty() || row.code.view() == kCashCode; });
}

CVQDialog_Modify::~CVQDialog_Modify()
{
    quotes::ReleaseRequest(m_request);
}

void CVQDialog_Modify::OnInitDialog(Form& form)
{
    SetButtons("直接计算", "取消");
    form.Row().Label(m_title);
    form.Row().Note(
        "为了确保计算结果的准确性，计算之前必须保证历史完整，下载数据能够保证数据的完整。\n如果样本股有调整，需要重新下载数据。");
    form.Row().Note("如果数据已经下载，可以直接计算，这样可以加快速度，提高效率。");
    form.Row().Label([this] { return m_status; }).Stretch();
    form.Row().Window(m_progress, kProgressSize);
    // A tick only advances the counter and redraws; the sign enters the text when a partial notice
    // rebuilds m_status.
    m_statusTimer.Start(kSpinnerInterval, [this] {
        ++m_spinner;
        UpdateData();
    });
}

void CVQDialog_Modify::OnInitButtons(FormRow& row)
{
    row.Button("下载数据并计算", [this] { StartDownload(); }).EnabledIf([this] { return !m_downloading; });
    CVQDialog::OnInitButtons(row);
}

bool CVQDialog_Modify::OnOK()
{
    // "直接计算" goes on without the download; so does a finished one.
    return true;
}

bool CVQDialog_Modify::PreTranslateMessage(MSG& message)
{
    // Keys would end the download by Enter or Escape half way.
    if (m_downloading && (message.message == WM_KEYDOWN || message.message == WM_CHAR))
        return true;
    return CVQDialog::PreTranslateMessage(message);
}

std::string_view CVQDialog_Modify::PhaseName() const
{
    return m_phase == Phase::DayBars ? "日线" : "Tick数据";
}

void CVQDialog_Modify::StartDownload()
{
    if (m_downloading)
        return;
    m_downloading = true;
    m_phase = Phase::DayBars;
    m_member = 0;
    if (!RequestMember())
        NextMember();
    UpdateData();
}

bool CVQDialog_Modify::RequestMember()
{
    for (; m_member < m_rows.size(); ++m_member) {
        const VQCOMBDETAIL& row = m_rows[m_member];
        const auto record = quotes::SearchHistoryCode(row.code.view(), row.market.view());
        if (!record)
            continue;
        m_record = *record;
        // An answer of kNothingToRequest would overwrite the number of the last real request,
        // which the next call and the release still need.
        const quotes::RequestId previous = m_request;
        m_request = m_phase == Phase::DayBars
                        ? quotes::RequestKDataList(GetSafeHwnd(), m_request, m_record, Period::Day)
                        : quotes::DownloadTodayMatches(GetSafeHwnd(), m_request, m_record, false);
        if (m_request == quotes::kNoRequest) {
            m_status = kNotConnected;
            LostFeed();
            // LostFeed has already restarted or ended the walk; true keeps the caller from moving
            // it a second time.
            return true;
        }
        ShowProgress();
        // Up to date already: the notice does not come.
        if (m_request == quotes::kNothingToRequest) {
            m_request = previous;
            continue;
        }
        return true;
    }
    return false;
}

void CVQDialog_Modify::ShowProgress()
{
    m_status = Format("正在下载%s: %s %s", PhaseName(), m_record.code, m_record.name);
    // Both phases share one bar: with 30 rows, the third one's trades stand at 2 + 1 + 30 = 33 of
    // 60.
    const int position =
        static_cast<int>(m_member) + 1 + (m_phase == Phase::Trades ? static_cast<int>(m_rows.size()) : 0);
    m_done = position;
    m_progress.SetPos(position, std::max(Total(), 1));
}

void CVQDialog_Modify::NextMember()
{
    while (true) {
        ++m_member;
        if (RequestMember())
            return;
        if (m_phase == Phase::Trades)
            break;
        m_phase = Phase::Trades;
        // The largest value wraps to 0 at the ++ above, so the second phase starts with the first
        // row.
        m_member = static_cast<std::size_t>(-1);
    }
    m_status = "下载完毕!";
    quotes::ReleaseRequest(m_request);
    m_downloading = false;
    UpdateData();
    EndDialog(IDOK);
}

void CVQDialog_Modify::LostFeed()
{
    // The phase ends as if its members were complete.
    m_member = m_rows.size();
    // Losing the feed during the trades ends the walk and leaves the dialog open; during the day
    // bars the trades are still tried, so the recursion through RequestMember ends at the second
    // loss.
    if (m_phase == Phase::Trades) {
        quotes::ReleaseRequest(m_request);
        m_downloading = false;
        return;
    }
    m_phase = Phase::Trades;
    m_member = 0;
    if (!RequestMember())
        NextMember();
}

bool CVQDialog_Modify::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    const quotes::AnswerNotice* notice = quotes::AnswerNotice::From(argument);
    if (!notice || !m_downloading || notice->request != m_request)
        return CVQDialog::OnVQProcessor(command, argument);
    if (command == quotes::FEED_NOTICE_PARTIAL) {
        m_status = Format("正在下载%s(%s): %s %s ", PhaseName(), kSpinner[m_spinner % std::size(kSpinner)],
                          m_record.code, m_record.name);
    } else if (command == quotes::FEED_NOTICE_DONE || command == quotes::FEED_NOTICE_NOT_FOUND) {
        NextMember();
    } else if (command == quotes::FEED_NOTICE_CLOSED) {
        m_status = kNotConnected;
        // Dropped first, so that LostFeed neither passes the closed number to the next request nor
        // releases it.
        m_request = quotes::kNoRequest;
        LostFeed();
    } else {
        return CVQDialog::OnVQProcessor(command, argument);
    }
    UpdateData();
    return true;
}

}  // namespace tt::baskets
