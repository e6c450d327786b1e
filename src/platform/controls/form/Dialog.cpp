/*
 * Runs forms as modal or modeless dialogs, and builds tabbed sheets and wizards on them. Creating
 * the window leads to Compose, which places what OnInitDialog describes above a row of buttons
 * that ends with those of OnInitButtons; the property sheet overrides both hooks. Buttons, Enter,
 * Escape and the close box lead to Accept or Reject, which ask OnOK or OnCancel and then end the
 * dialog the way it was opened. Handlers may destroy the dialog, so a WndRef is checked after they
 * return.
 */
#include "frameworkapi/controls/Dialog.h"

#include "platform/controls/form/FormEngine.h"
#include "platform/controls/widgets/Widgets.h"

#include <QAbstractButton>

namespace tt {

using namespace platform;

namespace {

// Least width that Open gives a dialog: a preferred width of 180 becomes 260, while 400 stays 400.
constexpr int kNarrowestDialog = 260;

}  // namespace

CVQDialog::CVQDialog(std::string caption, std::function<void(Form&)> describe)
    : FormWnd(std::move(describe)), m_caption(std::move(caption))
{
}

CVQDialog::~CVQDialog() = default;

bool CVQDialog::Open(CWnd* owner)
{
    // Drops the buttons that OnInitDialog added last time, since Create runs it again: with 1
    // lasting button and 2 added there, the list goes from 3 back to 1. The minimum keeps resize
    // from adding blank buttons.
    m_extraButtons.resize(m_lastingButtons = std::min(m_lastingButtons, m_extraButtons.size()));
    if (!CWnd::Create(owner ? owner : WindowOf(DialogParent(nullptr)), {}, WS_CAPTION | WS_THICKFRAME))
        return false;
    // A title set while the form was being described wins over the caption.
    if (GetWindowText().empty())
        SetWindowText(m_engine->Translated(m_caption));
    const CSize size = GetPreferredSize();
    MoveWindow(CRect::At({}, {std::max(size.cx, kNarrowestDialog), size.cy}));
    CenterWindow();
    m_engine->FocusFirst();
    return true;
}

int CVQDialog::DoModal(CWnd* owner)
{
    if (GetSafeHwnd() || !Open(owner))
        return IDCANCEL;
    m_modal = true;
    const WndRef<CVQDialog> self = this;
    const int result = RunModal();
    if (self.get())
        DestroyWindow();
    return result;
}

void CVQDialog::ShowModeless(CWnd* owner)
{
    if (!GetSafeHwnd()) {
        m_modal = false;
        Open(owner);
    }
    ShowWindow();
    BringWindowToTop();
}

// A modal dialog only leaves its loop here, and DoModal then destroys the window. A modeless one
// has no caller waiting, so its result is dropped.
void CVQDialog::EndDialog(int result)
{
    if (m_modal)
        EndModal(result);
    else
        DestroyWindow();
}

void CVQDialog::SetButtons(std::string ok, std::string cancel)
{
    m_okText = std::move(ok);
    m_cancelText = std::move(cancel);
}

void CVQDialog::AddButton(std::string text, std::function<void()> pressed, std::function<bool()> enabledIf)
{
    m_extraButtons.push_back({std::move(text), std::move(pressed), std::move(enabledIf)});
    // Those that `OnInitDialog` adds, it adds again at the next opening.
    if (!GetSafeHwnd())
        m_lastingButtons = m_extraButtons.size();
}

void CVQDialog::Compose(Form& form)
{
    m_okButton = m_cancelButton = nullptr;
    FormNode& content = form.AddBelow({});
    content.Grow();
    OnInitDialog(content.form);

    // Made after OnInitDialog, so that buttons added there are already in the list. They stand
    // left of the stretch, OK and Cancel right of it.
    FormRow& row = form.Row();
    for (const ExtraButton& button : m_extraButtons)
        row.Button(button.text, button.pressed).EnabledIf(button.enabledIf);
    OnInitButtons(row.Stretch());
}

void CVQDialog::OnInitButtons(FormRow& row)
{
    const auto canEnd = [this] { return CanEnd(); };
    if (!m_okText.empty()) {
        row.Button(m_okText, [this] { Accept(); }).EnabledIf(canEnd).Keep(m_okButton);
        m_okButton->SetDefault(true);
    }
    if (!m_cancelText.empty())
        row.Button(m_cancelText, [this] { Reject(); }).EnabledIf(canEnd).Keep(m_cancelButton);
}

bool CVQDialog::OnOK()
{
    return !onValidate || onValidate();
}

void CVQDialog::Accept()
{
    const WndRef<CVQDialog> self = this;
    if (OnOK() && self.get())
        EndDialog(IDOK);
}

// The variables are put back before EndDialog, while the engine still holds their old values. In a
// dialog with only one of the two buttons the changes stay, though the result is IDCANCEL.
void CVQDialog::Reject()
{
    const WndRef<CVQDialog> self = this;
    if (!OnCancel() || !self.get())
        return;
    // Without a cancel button, closing the dialog is no way to take changes back.
    if (!m_cancelText.empty() && !m_okText.empty())
        m_engine->Restore();
    EndDialog(IDCANCEL);
}

void CVQDialog::OnEnter()
{
    if (m_enterKey == EnterKey::MovesOn || m_enterKey == EnterKey::MovesOnWithDown)
        FocusNextControl();
    else if (m_enterKey == EnterKey::Confirms && !m_okText.empty())
        Accept();
}

void CVQDialog::OnClose()
{
    Reject();
}

bool CVQDialog::MoveFocusByKey(const MSG& message)
{
    const bool withDown = m_enterKey == EnterKey::MovesOnWithDown;
    const bool enter = message.IsKeyDown(VK_RETURN);
    const bool movesOn = m_enterKey == EnterKey::MovesOn || withDown;
    if (!movesOn || (!enter && !(withDown && message.IsKeyDown(VK_DOWN))) || QApplication::activePopupWidget() ||
        dynamic_cast<CTextBox*>(GetFocus()))
        return false;
    // With MovesOnWithDown, Enter on OK accepts, Down on OK moves on, and either key on Cancel
    // goes back to the first field instead of pressing it. Testing focus first matters because a
    // button that was not made is null and would equal a missing focus.
    const CWnd* focus = GetFocus();
    if (withDown && focus && focus == m_cancelButton)
        m_engine->FocusFirst();
    else if (enter && focus && focus == m_okButton)
        Accept();
    else if (enter)
        OnEnter();
    else
        FocusNextControl();
    return true;
}

bool CVQDialog::PreTranslateMessage(MSG& message)
{
    if (MoveFocusByKey(message))
        return true;
    const bool enter = message.IsKeyDown(VK_RETURN);
    CWnd* focus = GetFocus();
    if ((!enter && !message.IsKeyDown(VK_ESCAPE)) || QApplication::activePopupWidget() ||
        (enter && dynamic_cast<CTextBox*>(focus)))
        return false;

    // Enter presses a focused push button. Check boxes and radio buttons are checkable, so on them
    // Enter goes to OnEnter.
    auto* button = Body<QAbstractButton>(focus);
    if (!enter)
        Reject();
    else if (button && !button->isCheckable())
        button->click();
    else
        OnEnter();
    return true;
}

CVQPropertySheet::CVQPropertySheet(std::string caption, Mode mode, CSize pageSize)
    : CVQDialog(std::move(caption)), m_mode(mode), m_pageSize(pageSize)
{
}

// Only the page's address is kept, so the page must live as long as the sheet uses it.
void CVQPropertySheet::AddPage(CWnd& page, std::string caption, std::string description)
{
    m_pages.push_back({&page, std::move(caption), std::move(description)});
}

void CVQPropertySheet::SetActivePage(int page)
{
    // With 3 pages, 5 becomes 2 and -1 becomes 0; with no pages the result is 0, which Events
    // answers with null.
    page = std::max(0, std::min(page, static_cast<int>(m_pages.size()) - 1));
    if (m_pagesCreated) {
        TurnTo(page);
        return;
    }
    m_active = m_tab = page;
    UpdateData();
}

CVQSheetPage* CVQPropertySheet::Events(int page) const
{
    return page >= 0 && page < std::ssize(m_pages) ? dynamic_cast<CVQSheetPage*>(m_pages[page].window) : nullptr;
}

// A clicked tab has already changed m_tab, but m_active still names the old page. If page 0
// refuses to be left for page 2, m_tab goes back to 0 and UpdateData moves the tab strip back too.
// The entered page is told only after UpdateData has shown it.
void CVQPropertySheet::TurnTo(int page)
{
    const bool turns = page != m_active;
    if (CVQSheetPage* leaving = Events(m_active); turns && leaving && !leaving->OnKillActive())
        page = m_active;
    const bool turned = page != m_active;
    m_active = m_tab = page;
    UpdateData();
    if (CVQSheetPage* entered = Events(m_active); turned && entered)
        entered->OnSetActive();
}

void CVQPropertySheet::Lock(bool locked)
{
    m_locked = locked;
    UpdateData();
}

bool CVQPropertySheet::IsOnLastPage() const
{
    return m_active + 1 >= std::ssize(m_pages);
}

void CVQPropertySheet::OnInitDialog(Form& form)
{
    m_pagesCreated = false;
    if (m_pages.empty())
        return;
    if (m_mode == Mode::Tabs) {
        std::vector<std::string> captions;
        for (const Page& page : m_pages)
            captions.push_back(page.caption);
        form.Row().Tabs(captions, &m_tab).OnChange([this] { TurnTo(m_tab); }).EnabledIf([this] { return !m_locked; });
    } else {
        CStatic* heading = nullptr;
        form.Row().Label([this] { return m_pages[m_active].caption; }).Keep(heading);
        heading->SetControlFont(CFont(14, FontStyle::Bold));
        form.Row().Label([this] { return m_pages[m_active].description; });
        form.Separator();
    }

    FormRow& pages = form.Row();
    // The pages share one row and only the active one is visible. Each condition captures its own
    // copy of the index, as the counter moves on.
    for (int index = 0; const Page& page : m_pages)
        pages.Window(*page.window, m_pageSize).VisibleIf([this, own = index++] { return m_active == own; });
    m_pagesCreated = true;
    Notify(onPagesCreated);
    if (CVQSheetPage* first = Events(m_active))
        first->OnSetActive();
}

void CVQPropertySheet::OnInitButtons(FormRow& row)
{
    if (m_mode == Mode::Tabs) {
        CVQDialog::OnInitButtons(row);
        if (onApply)
            row.Button("应用(&A)", [this] { OnOK(); }).EnabledIf([this] { return !m_locked; });
        return;
    }
    row.Button("< 上一步(&B)", [this] { SetActivePage(m_active - 1); }).EnabledIf([this] { return m_active > 0; });
    row.Button("下一步(&N) >", [this] { OnEnter(); }).VisibleIf([this] { return !IsOnLastPage(); });
    row.Button("完成", [this] { Accept(); }).VisibleIf([this] { return IsOnLastPage(); });
    row.Button("取消", [this] { Reject(); });
}

void CVQPropertySheet::OnEnter()
{
    if (m_mode == Mode::Wizard && !IsOnLastPage())
        SetActivePage(m_active + 1);
    else
        Accept();
}

bool CVQPropertySheet::OnCancel()
{
    return !m_locked;
}

bool CVQPropertySheet::OnOK()
{
    // The page shown takes over its inputs, and may refuse, as when it is left for another.
    CVQSheetPage* shown = Events(m_active);
    // The page comes before the validator, which can then check what the page took over. The apply
    // button calls this too, without ending the dialog.
    if (m_locked || (shown && !shown->OnKillActive()) || !CVQDialog::OnOK())
        return false;
    Notify(onApply);
    return true;
}

}  // namespace tt
