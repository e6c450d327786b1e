#pragma once

#include "frameworkapi/controls/Form.h"

namespace tt {

/// A dialog: a form over a row of buttons, "确定" and "取消" unless changed. Enter presses the first,
/// Escape the second. Cancelling puts the bound variables back as they were.
///
///     CVQDialog dialog("新建分类", [&](Form& form) { form.Row("名称:").Edit(&name, 31); });
///     if (dialog.DoModal(this) == IDOK) ...
class TT_API CVQDialog : public FormWnd {
public:
    /// What Enter does outside a button, for a dialog whose boxes are filled one after another.
    enum class EnterKey {
        Confirms,  ///< does what "确定" does
        MovesOn,   ///< on any control but "确定", moves the focus on as Tab does
        /// as `MovesOn`, and so does the Down arrow; on "取消" both go back to the control that had the focus first
        MovesOnWithDown,
        Ignored,  ///< does nothing
    };

    /// `describe`, if given, stands in for `OnInitDialog`.
    explicit CVQDialog(std::string caption, std::function<void(Form&)> describe = {});
    ~CVQDialog() override;

    /// Shows the dialog over `owner` until it ends, and returns what `EndDialog` was given.
    int DoModal(CWnd* owner = nullptr);
    /// Shows the dialog beside the other windows, or brings it to the front.
    void ShowModeless(CWnd* owner = nullptr);
    /// Closes the dialog.
    void EndDialog(int result);
    /// Does what "确定" does.
    void Accept();
    /// Does what "取消" does.
    void Reject();

    /// Renames the two buttons; an empty text leaves one out. Call it before or in `OnInitDialog`.
    void SetButtons(std::string ok, std::string cancel);
    /// Adds a button at their left. Call it before or in `OnInitDialog`.
    void AddButton(std::string text, std::function<void()> pressed, std::function<bool()> enabledIf = {});
    /// `EnterKey::Confirms` unless changed.
    void SetEnterKey(EnterKey keys) { m_enterKey = keys; }

    /// For a dialog that is used without deriving from it: false keeps it open after "确定".
    std::function<bool()> onValidate;

protected:
    /// "确定" was pressed; false keeps the dialog open.
    virtual bool OnOK();
    /// The dialog is being cancelled; false keeps it open.
    virtual bool OnCancel() { return true; }
    /// Whether "确定" and "取消" can end the dialog now; they are greyed while they cannot.
    virtual bool CanEnd() const { return true; }
    /// Adds the buttons to the last row.
    virtual void OnInitButtons(FormRow& row);
    /// Enter was pressed outside a button; as `SetEnterKey` chose unless overridden.
    virtual void OnEnter();
    /// "确定", while the dialog is open with it.
    const CButton* OkButton() const { return m_okButton; }

    void Compose(Form& form) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnClose() override;

private:
    struct ExtraButton {
        std::string text;
        std::function<void()> pressed;
        std::function<bool()> enabledIf;
    };
    bool Open(CWnd* owner);
    /// Enter or Down as `SetEnterKey` chose; false for a key that the focused control takes.
    bool MoveFocusByKey(const MSG& message);

    std::string m_caption;
    std::string m_okText = "确定";
    std::string m_cancelText = "取消";
    std::vector<ExtraButton> m_extraButtons;
    std::size_t m_lastingButtons = 0;
    bool m_modal = false;
    EnterKey m_enterKey = EnterKey::Confirms;
    CButton* m_okButton = nullptr;
    CButton* m_cancelButton = nullptr;
};

/// What a page of a `CVQPropertySheet` may hear besides its window's messages: the sheet turning to it and away.
class TT_API CVQSheetPage {
public:
    virtual ~CVQSheetPage() = default;
    /// The sheet turned to this page, also when it opened on it.
    virtual void OnSetActive() {}
    /// The sheet turns to another page or closes with "确定"; false keeps it on this page.
    virtual bool OnKillActive() { return true; }
};

/// Windows of the caller as the pages of a dialog: under tabs, or one after another as a wizard. A page that is also
/// a `CVQSheetPage` hears when it is turned to and away from.
/// The pages edit the caller's working copy; `onApply` takes it over.
class TT_API CVQPropertySheet : public CVQDialog {
public:
    enum class Mode { Tabs, Wizard };
    explicit CVQPropertySheet(std::string caption, Mode mode = Mode::Tabs, CSize pageSize = {520, 320});

    /// Adds a page before the sheet is shown. The sheet creates its window and destroys it on closing.
    void AddPage(CWnd& page, std::string caption, std::string description = {});
    /// Turns to a page, unless the page shown refuses to be left.
    void SetActivePage(int page);
    /// The page turned to.
    int GetActiveIndex() const { return m_active; }
    /// While locked, "确定", "取消", "应用" and the tabs are greyed, and Escape and closing do nothing: a page runs a
    /// job.
    void Lock(bool locked);
    bool IsLocked() const { return m_locked; }

    /// Runs for "确定", "完成" and "应用"; the last is offered when this is set.
    std::function<void()> onApply;
    /// Runs once the pages' windows exist.
    std::function<void()> onPagesCreated;

protected:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    bool OnOK() override;
    bool OnCancel() override;
    bool CanEnd() const override { return !m_locked; }
    void OnEnter() override;

private:
    struct Page {
        CWnd* window;
        std::string caption;
        std::string description;
    };
    bool IsOnLastPage() const;
    CVQSheetPage* Events(int page) const;
    void TurnTo(int page);

    std::vector<Page> m_pages;
    Mode m_mode;
    CSize m_pageSize;
    int m_active = 0;
    int m_tab = 0;  ///< the tab that the user clicked, until the page shown lets go
    bool m_pagesCreated = false;
    bool m_locked = false;
};

}  // namespace tt
