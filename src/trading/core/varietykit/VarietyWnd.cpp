// The window that hosts embed: the strip of buttons over the list, and the exports that act on the current list.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/core/varietykit/Classifiers.h"
#include "trading/core/varietykit/SettingDialog.h"
#include "trading/core/varietykit/VarietyList.h"
#include "trading/core/varietykit/api/VarietyKit.h"

namespace tt::varietykit {
namespace {

constexpr int kListId = 1;
constexpr int kItemHeight = 20;
constexpr COLORREF kStripBack = 0xF3EEDB, kStripText = 0;

IClassifyMgr* Current()
{
    return CClassifyMgr::GetInstance().GetCurClassify();
}

}  // namespace

CVQWnd_VarietyKit::CVQWnd_VarietyKit() : m_list(std::make_unique<CVQList_VarietyKit>()) {}

CVQWnd_VarietyKit::~CVQWnd_VarietyKit()
{
    // The window goes while the group and the list still exist; members are destroyed only after
    // this body has run, and the base destructor comes later still.
    DestroyWindow();
}

int CVQWnd_VarietyKit::OnCreate()
{
    if (CVQWnd::OnCreate() < 0 || !Current())
        return -1;
    m_group = std::make_unique<CVQCtrlGroup>(*this);
    m_items[0] = &m_group->AddLabel("常用品种涨幅排行").SetTextColor(kStripText);
    m_items[1] = &m_group->AddButton("增加(Insert)", kInsert);
    m_items[2] = &m_group->AddButton("删除(Delete)", kDelete);
    // The box works on m_autoAdd through its address, and InsertClassItem reads that member, so
    // ticking it needs no action in OnStripCommand.
    m_items[3] = &m_group->AddCheck("委托后自动增加", &m_autoAdd, kAutoAdd).SetTextColor(kStripText);
    if (!m_list->Create("", this, kListId))
        return -1;
    m_list->Show(true);
    Current()->RegObserver(GetSafeHwnd());
    return 0;
}

void CVQWnd_VarietyKit::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    LayoutCtrls(size);
}

void CVQWnd_VarietyKit::LayoutCtrls(CSize size)
{
    // A size can arrive before OnCreate has made the group; the item pointers are still null then.
    if (!m_group)
        return;
    const int right = size.cx;
    m_items[0]->Place({10, 1, 110 + 40, 1 + kItemHeight});
    // The buttons keep their distance from the right edge: at a width of 800 they take 400 to 500
    // and 520 to 620, and the check box 640 to 800.
    m_items[1]->Place({right - 400, 1, right - 300, 1 + kItemHeight});
    m_items[2]->Place({right - 280, 1, right - 180, 1 + kItemHeight});
    m_items[3]->Place({right - 160, 1, right, 1 + kItemHeight});
    m_list->MoveWindow({1, 22, right - 1, size.cy - 1});
}

void CVQWnd_VarietyKit::OnDraw(CDC& dc)
{
    CVQDraw::draw_GradientFillWE(dc, GetClientRect(), kStripBack, kStripBack);
    if (m_group)
        m_group->OnDraw(dc);
}

LRESULT CVQWnd_VarietyKit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The buttons report themselves here; the classifier's notices are the list's to act on.
    if (message == WM_CTRLGROUP_COMMAND)
        return OnStripCommand(static_cast<UINT>(wParam));
    return CVQWnd::OnMessage(message, wParam, lParam);
}

bool CVQWnd_VarietyKit::OnCommand(UINT id, LPARAM argument)
{
    // Only the answer 1 counts as handled: an insert without a classifier answers -1 and yields
    // false.
    if (id == kInsert || id == kDelete)
        return OnStripCommand(id) == 1;
    return CVQWnd::OnCommand(id, argument);
}

int CVQWnd_VarietyKit::OnStripCommand(UINT id)
{
    switch (id) {
    case kInsert:
        if (!Current())
            return -1;
        EditVarieties();
        return 1;
    case kDelete: DeleteCursorVariety(); return 1;
    default: return 1;
    }
}

void CVQWnd_VarietyKit::EditVarieties()
{
    // Not checked for null here: OnStripCommand, which calls this, has done so.
    IClassifyMgr* classifier = Current();
    const auto stored = classifier->StoredItems();
    CVQDlg_SettingClass dialog({stored.begin(), stored.end()});
    if (dialog.DoModal(this) == IDOK) {
        const auto chosen = dialog.GetTargetItems();
        // False replaces the whole list with the choice, where InsertClassItem passes true to
        // append. A cancelled dialog leaves the list alone.
        classifier->SetItems(chosen, false);
    }
    m_list->SetFocus();
}

void CVQWnd_VarietyKit::DeleteCursorVariety()
{
    const SVarietyKit* variety = m_list->CursorVariety();
    if (variety && Current()) {
        // Copied: deleting replaces the list's rows.
        const std::string code = variety->code.str();
        Current()->DeleteItem(code);
    }
}

void CVQWnd_VarietyKit::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_group)
        m_group->OnLButtonDown(point);
    if (GetParent())
        GetParent()->PostMessage(WM_LBUTTONDOWN, 0, 0);
    CVQWnd::OnLButtonDown(flags, point);
}

void CVQWnd_VarietyKit::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double-click on the delete button is two quick presses of it, so the host is not told.
    // Those posted by the list carry the point (0, 0), which lies above the strip items, as they
    // start at y 1, and so pass on to the host.
    if (!m_items[2] || !m_items[2]->GetRect().PtInRect(point))
        if (GetParent())
            GetParent()->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
    CVQWnd::OnLButtonDblClk(flags, point);
}

void CVQWnd_VarietyKit::OnMouseMove(UINT flags, CPoint point)
{
    if (m_group)
        m_group->OnMouseMove(point);
    CVQWnd::OnMouseMove(flags, point);
}

bool CVQWnd_VarietyKit::PreTranslateMessage(MSG& message)
{
    // A hidden window leaves both keys to others. When visible it takes them ahead of the group
    // and the base class, and SendMessage finishes the whole command, the modal dialog included,
    // before the key is reported as used up.
    if (IsWindowVisible()) {
        if (message.IsKeyDown(VK_INSERT)) {
            SendMessage(WM_CTRLGROUP_COMMAND, kInsert, 0);
            return true;
        }
        if (message.IsKeyDown(VK_DELETE)) {
            SendMessage(WM_CTRLGROUP_COMMAND, kDelete, 0);
            return true;
        }
    }
    if (m_group && m_group->PreTranslateMessage(message))
        return true;
    return CVQWnd::PreTranslateMessage(message);
}

bool CVQWnd_VarietyKit::InsertClassItem(const SVarietyKit* records, int count)
{
    // The count is checked before the cast below, since a negative one would turn into a huge
    // size.
    if (!m_autoAdd || !Current() || !records || count <= 0)
        return false;
    return Current()->SetItems({records, static_cast<std::size_t>(count)}, true);
}

bool CVQWnd_VarietyKit::DeleteClassItem(const char* code)
{
    return code && Current() && Current()->DeleteItem(code);
}

bool CVQWnd_VarietyKit::SetCurIClassifyMgr(int key)
{
    CClassifyMgr& manager = CClassifyMgr::GetInstance();
    // The key is switched first, because Reload further down shows whichever classifier is
    // current.
    manager.SetCurKey(key);
    IClassifyMgr* classifier = manager.GetClassify(key);
    if (!classifier)
        return false;
    // Before the window exists there is no handle to register; OnCreate then registers with the
    // classifier that is current at that time.
    if (GetSafeHwnd())
        classifier->RegObserver(GetSafeHwnd());
    const bool loaded = classifier->Load();
    // A list without a file yet is shown empty, not the previous key's.
    m_list->Reload();
    return loaded;
}

int CVQWnd_VarietyKit::ReUploadStockCode()
{
    if (!m_list->GetSafeHwnd())
        return 0;
    int answer = 0;
    for (const int key : {CLASSIFY_STOCK, CLASSIFY_FUTURES, CLASSIFY_OPTION}) {
        IClassifyMgr* classifier = CClassifyMgr::GetInstance().GetClassify(key);
        // The round ends at the first missing classifier, and the answer so far is returned: with
        // futures missing, the stock list's.
        if (!classifier)
            break;
        answer = classifier->SubscribeAll();
    }
    return answer;
}

bool CVQWnd_VarietyKit::RegistObserWnd(HWND window)
{
    return m_list->RegistObserWnd(window);
}

bool CVQWnd_VarietyKit::UnRegistObserWnd(HWND window)
{
    return m_list->UnRegistObserWnd(window);
}

const SVarietyKit* CVQWnd_VarietyKit::GetCurClassItem(int direction)
{
    const int count = m_list->GetLineCount();
    int line = m_list->GetCursorLine();
    if (!Current() || line < 0 || count == 0)
        return nullptr;
    if (direction == 1)
        line = line + 1 < count ? line + 1 : 0;
    else if (direction == -1)
        line = line > 0 ? line - 1 : count - 1;
    m_list->SetCursorLine(line);
    // Points into the list's rows, which the next Reload replaces, so callers must not keep it.
    return m_list->VarietyOnLine(line);
}

const SVarietyKit* CVQWnd_VarietyKit::GetItemSelected()
{
    return Current() ? m_list->CursorVariety() : nullptr;
}

bool CVQWnd_VarietyKit::SetItemSelected(const char* code)
{
    const SVarietyKit* cursor = m_list->CursorVariety();
    if (!code || !Current() || !cursor)
        return false;
    if (cursor->code == std::string_view(code))
        return false;
    return Current()->SelectByCode(code);
}

void CVQWnd_VarietyKit::SetListFocus()
{
    m_list->SetFocus();
}

}  // namespace tt::varietykit
