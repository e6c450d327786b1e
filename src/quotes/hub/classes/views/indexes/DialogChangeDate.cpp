/*
 * Lets the user edit one dated change of a class's sample stocks: its date and the whole list as
 * it stands from then on. Each edit works on the dialog's own copy and ends in Refresh, which
 * compares that copy with an earlier change and refills the three lists. The class table is held
 * by reference and only read, so it must outlive the dialog.
 */
#include "quotes/hub/classes/views/indexes/DialogChangeDate.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/classes/model/SampleChanges.h"
#include "quotes/hub/classes/views/indexes/SampleStockList.h"
#include "quotes/hub/classes/views/selection/SelectStocks.h"

namespace tt::quotes {
namespace {

constexpr CSize kListSize{180, 260};

}  // namespace

CDialog_ChangeDate::CDialog_ChangeDate(const VQINDEX_ClassTable& table, std::optional<std::size_t> edited)
    : CVQDialog(ClassText("样本变更")), m_table(table), m_edited(edited), m_date(Clock::Today())
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    if (table.sampleChanges.empty())
        return;
    // With three changes and none edited this gives 2, the last one; its samples are taken over
    // while the date stays today.
    const std::size_t change = edited.value_or(table.sampleChanges.size() - 1);
    if (edited)
        m_date = table.sampleChanges.at(change).date;
    m_samples = SamplesOfChange(table, change);
}

void CDialog_ChangeDate::OnInitDialog(Form& form)
{
    form.Row(ClassText("变更生效日期:")).Date(&m_date).OnChange([this] { Refresh(); }).Label([this] {
        return m_lastChange;
    });
    FormRow& lists = form.Row();
    lists.Window(m_added, kListSize).Window(m_removed, kListSize).Window(m_current, kListSize);
    form.Row().Stretch().Button(ClassText("(&A)增加"), [this] { Add(); }).Button(ClassText("(&D)剔除"), [this] {
        Remove();
    });
    InitSampleStockList(m_added, kAddedSampleColour);
    InitSampleStockList(m_removed, kRemovedSampleColour);
    InitSampleStockList(m_current);
    Refresh();
}

void CDialog_ChangeDate::Refresh()
{
    // Compared with the last change before the date, which is not the one edited.
    std::optional<std::size_t> previous;
    // The last match in list order wins, so this counts on the changes being stored by date.
    // Editing the second of three without touching its date compares it with the first; moving it
    // past the third compares it with the third.
    for (std::size_t change = 0; change < m_table.sampleChanges.size(); ++change) {
        if (m_table.sampleChanges[change].date < m_date && change != m_edited)
            previous = change;
    }
    if (previous) {
        const int date = m_table.sampleChanges[*previous].date;
        m_lastChange = Format("%s %d.%02d.%02d", ClassText("上次变更日期:"), YearOf(date), MonthOf(date), DayOf(date));
    } else {
        m_lastChange = ClassText("初次输入");
    }
    FillSampleChangeLists(m_added, m_removed, m_table, previous, m_samples);
    SetSampleRows(m_current, m_samples, "当前样本股(%d个)");
    UpdateData();
}

void CDialog_ChangeDate::Add()
{
    CDialog_SelectStocks dialog(m_samples);
    if (dialog.DoModal(this) == IDOK) {
        m_samples = dialog.Chosen();
        Refresh();
    }
}

void CDialog_ChangeDate::Remove()
{
    // The record number is used as an index into m_samples, so the rows must keep that order.
    const int record = m_current.GetDataBufferRecord(m_current.GetCursorLine());
    if (record < 0 || record >= std::ssize(m_samples))
        return;
    m_samples.erase(m_samples.begin() + record);
    Refresh();
}

bool CDialog_ChangeDate::OnOK()
{
    for (std::size_t change = 0; change < m_table.sampleChanges.size(); ++change) {
        // An edited change may keep its own date. For a new one m_edited is empty and differs from
        // every index, so all dates count.
        if (m_table.sampleChanges[change].date == m_date && change != m_edited) {
            VQMessageBox(this, ClassText("变更日期已经存在!"), ClassText("错误"), MB_OK | MB_ICONQUESTION);
            return false;
        }
    }
    return true;
}

}  // namespace tt::quotes
