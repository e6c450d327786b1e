#include "quotes/hub/alarms/AlarmDocument.h"

#include "quotes/hub/alarms/AlarmThreads.h"

#include "base/Log.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Application.h"

namespace tt::quotes::alarms {
namespace {

/// The alarm bars' ids in the frame, and their height: two rows.
constexpr int kFirstAlarmBarId = 300, kAlarmBarHeight = 2 * CVQAlarmInRebar::kRowHeight + 4;
/// The view's blocks: the trading dates and the watermarks of the system, stock and condition alarms, and the kept
/// alarms.
enum ViewBlock {
    TradingDatesBlock = 2,
    FirstWatermarkBlock = 3,
    HistoryBlock = 11,
};
/// The most raised alarms that the view keeps.
constexpr std::size_t kMostKept = 102'400;

/// The lines under the list, in reds that read on the view's dark ground.
constexpr COLORREF kDebugColor = 0x6060FF, kRiskPromptColor = 0x4040FF;

}  // namespace

CVQViewSysAlarm::CVQViewSysAlarm()
    : m_engine(
          [alive = std::weak_ptr<bool>(m_alive), waiting = m_raised, this](const RaisedAlarm& raised) {
              // Raised on a worker; the records belong to the window thread, which takes all that wait at once.
              bool first = false;
              {
                  const std::scoped_lock lock(waiting->mutex);
                  first = waiting->alarms.empty();
                  waiting->alarms.push_back(raised);
              }
              if (first) {
                  PostToUiThread([alive, this] {
                      if (alive.lock())
                          TakeRaisedAlarms();
                  });
              }
          },
          [alive = std::weak_ptr<bool>(m_alive), this](const AlarmDebugInfo& info) {
              PostToUiThread([alive, this, info] {
                  if (alive.lock())
                      ShowDebugInfo(info);
              });
          })
{
}

CVQViewSysAlarm::~CVQViewSysAlarm()
{
    m_alive.reset();
    Alarms().Unregister(m_engine);
}

CPimPLXAlarm* CVQViewSysAlarm::Document()
{
    return dynamic_cast<CPimPLXAlarm*>(GetVQDocument());
}

int CVQViewSysAlarm::OnCreate()
{
    RegisterSaveData(TradingDatesBlock, m_watermarks.dates);
    for (std::size_t family = 0; family < m_watermarks.seconds.size(); ++family)
        RegisterSaveData(FirstWatermarkBlock + static_cast<int>(family), m_watermarks.seconds[family]);
    RegisterSaveDataAddress(HistoryBlock, m_history, kMostKept);
    ReadRegistSaveData();
    m_engine.SetWatermarks(m_watermarks);
    m_records = RestoredHistory(m_history);
    m_history.clear();
    m_list = MakeWnd<CVQWndAlarmList>(*this);
    m_list->Create(this, GetClientRect());
    if (CPimPLXAlarm* document = Document()) {
        document->MirrorListLook(m_list->Look());
        m_barId = CreateFrameToolBarID(kFirstAlarmBarId);
        m_bar = dynamic_cast<CVQAlarmInRebar*>(
            LoadToolReBarToFrame(m_barId, document->GetFileName(), RuntimeClassOf<CVQAlarmInRebar>(), kAlarmBarHeight));
        if (m_bar.get())
            m_bar->SetAlarmView(this, &m_barSettings, m_barId);
        TakeContent(document->Content());
        // Put away in the last run: the framework brings every document's view back with it.
        if (!document->Content().showAlarmList) {
            m_restoringPutAway = true;
            PostToUiThread([alive = std::weak_ptr<bool>(m_alive), this] {
                if (!alive.lock())
                    return;
                HideVQView(*this);
                m_restoringPutAway = false;
            });
        }
    }
    RefreshList();
    Alarms().Register(m_engine);
    return 0;
}

CVQAlarmInRebar* CVQViewSysAlarm::AlarmBar() const
{
    return m_bar.get();
}

bool CVQViewSysAlarm::IsAlarmBarShown() const
{
    return m_barId && IsFrameBarShown(m_barId);
}

void CVQViewSysAlarm::ShowAlarmBar(bool show)
{
    if (!m_barId)
        return;
    ShowFrameBar(m_barId, show);
    if (CPimPLXAlarm* document = Document())
        document->KeepShown(&AlarmContent::showStatusBar, show);
}

void CVQViewSysAlarm::OnActivateVQView(bool active)
{
    // Brought forward by any way, from the window menu too, the list is shown again, and so after a restart.
    CPimPLXAlarm* document = Document();
    if (active && !m_restoringPutAway && document)
        document->KeepShown(&AlarmContent::showAlarmList, true);
}

void CVQViewSysAlarm::ShowList(bool show)
{
    // Put away, the document stays open and its alarms are still watched; the bar's menu and a pop-up alarm bring the
    // list back.
    if (show)
        ActiveVQView(*this);
    else
        HideVQView(*this);
    if (CPimPLXAlarm* document = Document())
        document->KeepShown(&AlarmContent::showAlarmList, show);
}

void CVQViewSysAlarm::OnDestroy()
{
    Alarms().Unregister(m_engine);
    CancelSubscriptions();
    if (m_barId)
        DestroyFrameBar(std::exchange(m_barId, 0));
    CVQView::OnDestroy();
}

void CVQViewSysAlarm::OnSize(CSize)
{
    Layout();
}

OwnedWnd<CStatic> CVQViewSysAlarm::MakeNote(COLORREF color)
{
    auto note = MakeWnd<CStatic>();
    note->Create(this);
    note->SetTextColor(color);
    note->ShowWindow(false);
    return note;
}

// Under the list, while they have a text: the document's risk prompt, and at the bottom the line of a failing formula.
void CVQViewSysAlarm::Layout()
{
    if (!m_list)
        return;
    const CRect client = GetClientRect();
    int bottom = client.Height();
    for (CStatic* note : {m_debugLine.get(), m_riskPrompt.get()}) {
        if (!note || note->GetWindowText().empty())
            continue;
        const int height = note->GetPreferredSize().cy + 2;
        bottom -= height;
        note->MoveWindow({2, bottom + 1, client.Width(), bottom + height});
    }
    m_list->MoveWindow({0, 0, client.Width(), std::max(0, bottom)});
}

void CVQViewSysAlarm::ShowNote(OwnedWnd<CStatic>& note, COLORREF color, const std::string& text)
{
    // Made with its first text: most views never show one.
    if (!note && (text.empty() || !m_list))
        return;
    if (!note)
        note = MakeNote(color);
    note->SetWindowText(text);
    note->SetTip(text);
    note->ShowWindow(!text.empty());
    Layout();
}

void CVQViewSysAlarm::ShowDebugInfo(const AlarmDebugInfo& info)
{
    m_debugText = alarms::DebugText(info);
    if (!m_debugText.empty())
        LogWarning("%s", m_debugText);
    ShowNote(m_debugLine, kDebugColor, m_debugText);
}

void CVQViewSysAlarm::TakeContent(const AlarmContent& content)
{
    {
        const auto lock = Alarms().Lock();
        m_engine.SetSettings(content.settings);
        m_engine.SetStockAlarms(content.stockAlarms);
        m_engine.SetConditionAlarms(content.conditionAlarms);
    }
    m_keeping = content.history;
    m_barSettings = content.bar;
    ShowNote(m_riskPrompt, kRiskPromptColor, content.showRiskPrompt ? content.riskPrompt : std::string());
    if (m_list)
        m_list->SetLook(content.listLook);
    if (m_barId) {
        ShowFrameBar(m_barId, content.showStatusBar != 0);
        if (CVQAlarmInRebar* bar = AlarmBar())
            bar->Invalidate();
    }
    PurgeRemovedAlarms(m_records, content);
    RefreshList();
    SubscribeAlarmData();
}

}  // namespace tt::quotes::alarms
