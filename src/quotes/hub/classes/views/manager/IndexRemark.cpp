/*
 * Shows the remark of one member under a tool bar and lets the user edit, delete or copy it.
 * SetRemark takes in a member and its document, keeps a copy of the row and the document's id, and
 * brings title, text and buttons into line with them. Editing is passed to the member list, while
 * deleting is done here on the list's current document, after checking that it is still the one
 * shown.
 */
#include "quotes/hub/classes/views/manager/IndexRemark.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/views/lists/IndexList.h"
#include "quotes/hub/classes/views/manager/ClassToolBar.h"

namespace tt::quotes {
namespace {

// A COLORREF holds its bytes as blue, green, red from the top, so 0xFF0000 is blue.
constexpr COLORREF kTitleColour = 0xFF0000, kPaper = 0xFFFFFF, kInk = 0x000000;
constexpr int kMargin = 4;

}  // namespace

CVQWndIndexRemark::CVQWndIndexRemark(CVQWndIndexList& list) : m_list(list), m_title(ClassText("入选说明")) {}

int CVQWndIndexRemark::OnCreate()
{
    const int created = CVQWnd::OnCreate();
    if (!m_bar.Create(this, ClassText("分类工具")))
        return -1;
    m_bar.AddButtons({{.id = IndexRemarkCommand::Edit, .caption = ClassText("编辑")},
                      {.id = IndexRemarkCommand::Delete, .caption = ClassText("删除")},
                      {.id = IndexRemarkCommand::Copy, .caption = ClassText("拷贝")}});
    m_bar.SetToolBarTitleSet({.size = 16}, kTitleColour);
    m_bar.SetToolBarTitle(m_title);
    // Brings the new buttons into line with the present state; with no member set, Edit, Delete
    // and Copy are all disabled.
    EnableButtons();
    return created;
}

void CVQWndIndexRemark::OnSize(CSize size)
{
    // A size message can come before the bar has a window.
    if (m_bar.GetSafeHwnd())
        m_bar.MoveWindow({0, 0, size.cx, CVQWndToolBar::kHeight});
}

void CVQWndIndexRemark::OnDraw(CDC& dc)
{
    const CRect area = GetClientRect();
    dc.FillSolidRect(area, kPaper);
    const CRect text = area.Deflated(kMargin, CVQWndToolBar::kHeight + kMargin, kMargin, kMargin);
    dc.DrawText(m_text, text, DT_LEFT | DT_TOP | DT_WORDBREAK, kInk);
}

// Keeps no pointer to the row or the document, as either may go while the pane still shows the
// text. Without both of them the pane is empty and has the plain title.
void CVQWndIndexRemark::SetRemark(const IndexListRow* row, CPimStockClass* document)
{
    m_document = document ? document->info.Id() : GUID();
    // When this is true, m_row is set as well. EnableButtons and DeleteRemark rely on that when
    // they read m_row without a test of their own.
    m_editable = row && document && !document->IsBuiltIn();
    m_row = row && document ? std::optional(*row) : std::nullopt;
    m_title = m_row ? Format("[%s %s] %s", row->code, row->name, ClassText("入选说明")) : ClassText("入选说明");
    m_text = m_row ? std::string(document->info.GetRemarkText(row->remarkKey)) : std::string();
    if (m_bar.GetSafeHwnd())
        m_bar.SetToolBarTitle(m_title);
    EnableButtons();
    RedrawWindow();
}

void CVQWndIndexRemark::EnableButtons()
{
    if (!m_bar.GetSafeHwnd())
        return;
    m_bar.EnableButton(IndexRemarkCommand::Edit, m_editable);
    // A remark key of 0 leaves nothing to delete. The test of m_editable must stay first, because
    // m_row may be empty without it.
    m_bar.EnableButton(IndexRemarkCommand::Delete, m_editable && m_row->remarkKey != 0);
    m_bar.EnableButton(IndexRemarkCommand::Copy, !m_text.empty());
}

// The conditions behind the buttons are tested again here, so a command that arrives while its
// button is disabled is taken as handled but does nothing.
bool CVQWndIndexRemark::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case IndexRemarkCommand::Edit:
        if (m_editable)
            m_list.EditRemark();
        return true;
    case IndexRemarkCommand::Delete: DeleteRemark(); return true;
    case IndexRemarkCommand::Copy:
        if (!m_text.empty())
            CopyTextToSysClipboard(m_text);
        return true;
    default: return CVQWnd::OnCommand(id, argument);
    }
}

void CVQWndIndexRemark::DeleteRemark()
{
    if (!m_editable || m_row->remarkKey == 0 ||
        !AskYesNo(this, ClassText("确信删除这个入选说明吗?"), ClassText("删除")))
        return;
    // The list may have moved on while the question was open.
    CPimStockClass* document = m_list.Document();
    if (!document || document->info.Id() != m_document || document->IsBuiltIn())
        return;
    // Deleting means storing an empty remark for the entry. The pane is cleared next, and the list
    // reloaded last so that its rows follow the document.
    document->SetEntryRemark(m_row->type, m_row->entry, {});
    m_text.clear();
    RedrawWindow();
    m_list.Reload();
}

}  // namespace tt::quotes
