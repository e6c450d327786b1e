#pragma once

// The content of a dialog or page, described as rows and groups of controls bound to variables.
//
//     form.Row("登录方式:").Combo({"自动", "手动", "禁用"}, &m_mode);
//     form.Row("重新连接").Number(&m_retries, {0, 100}).Label("次失败后").Combo(kAfterFailure, &m_after);
//     auto& range = form.Group("时间");
//     range.Row().Radio("最新数据", &m_latest, 1);
//     range.Row().Radio("指定日期", &m_latest, 0).Date(&m_from).EnabledIf([this] { return !m_latest; });
//     form.Row().Window(m_list, {320, 200});
//
// An edit reaches its variable at once. After every edit and handler the form shows all variables
// again and asks the conditions again, so handlers only change variables.

#include "frameworkapi/controls/Controls.h"

#include <memory>
#include <optional>
#include <vector>

namespace tt {

class FormEngine;
struct FormNode;
namespace platform {
struct ControlBinding;
}

/// One row. Each call adds a control at its right; the calls from `Width` on apply to the last control.
class TT_API FormRow {
public:
    /// A text.
    FormRow& Label(std::string_view text);
    /// A text that follows the variables.
    FormRow& Label(std::function<std::string()> text);
    /// A paragraph that wraps at the row's width.
    FormRow& Note(std::string_view text);
    /// A picture.
    FormRow& Picture(const CBitmap& picture);
    /// A `CEdit`; `maxBytes` 0 sets no limit.
    FormRow& Edit(TextRef value, int maxBytes = 0);
    /// A `CEdit` that shows dots.
    FormRow& Password(TextRef value, int maxBytes = 0);
    /// A `CTextBox`.
    FormRow& TextBox(TextRef value, CSize size = {280, 100});
    /// A `CNumberEdit`.
    FormRow& Number(NumberRef value, const VQPROPERTY_FORMAT& format = {});
    /// A check box that stores 0 or 1.
    FormRow& Check(std::string_view text, NumberRef value);
    /// A check box for the bits of `mask`.
    FormRow& Bit(std::string_view text, NumberRef value, std::uint32_t mask);
    /// An option button that stores `option`.
    FormRow& Radio(std::string_view text, NumberRef value, OptionValue option);
    /// A `CComboBox` that stores `first` plus the index of the choice.
    FormRow& Combo(const std::vector<std::string>& choices, NumberRef index, int first = 0);
    /// A `CComboBox` of sample lines that stores a pen style.
    FormRow& PenStyle(NumberRef style);
    /// A `CDateTimeCtrl` that stores yyyymmdd. What is no date becomes today.
    FormRow& Date(NumberRef date);
    /// A `CDateTimeCtrl` that stores hhmmss.
    FormRow& Time(NumberRef time);
    /// A `CColorButton`.
    FormRow& Color(NumberRef color);
    /// A `CTabCtrl` that stores the index of the tab; show its pages with `Form::VisibleIf`.
    FormRow& Tabs(const std::vector<std::string>& captions, NumberRef index);
    /// A push button.
    FormRow& Button(std::string_view text, std::function<void()> pressed);
    /// An area that `paint` draws again whenever a variable may have changed: a preview.
    FormRow& Canvas(CSize size, std::function<void(CDC&, const CRect&)> paint);
    /// The caller's own window (a list, a tree, a progress bar, a code box), created here unless it
    /// exists. It takes the spare width, and the spare height too if `size` has one; 0 asks the control.
    FormRow& Window(CWnd& window, CSize size = {});
    /// Pushes the controls that follow to the right; in a table, leaves a cell empty.
    FormRow& Stretch();

    /// Fixes the width in pixels.
    FormRow& Width(int pixels);
    /// Runs `handler` after the user has changed the value.
    FormRow& OnChange(std::function<void()> handler);
    /// Enables the control while `condition` holds.
    FormRow& EnabledIf(std::function<bool()> condition);
    /// Shows the control while `condition` holds.
    FormRow& VisibleIf(std::function<bool()> condition);
    /// Makes an edit or text box read-only.
    FormRow& ReadOnly();
    /// Lets a text box take TAB as text, for texts whose fields TABs separate.
    FormRow& TabsInText();
    /// Sets the tool tip.
    FormRow& Tip(std::string_view text);
    /// Sets the colour of the text.
    FormRow& TextColor(COLORREF color);
    /// Gives the control the focus when the form opens.
    FormRow& Focus();
    /// Hands out the control, which lives as long as the form: `.Keep(m_accounts)` for a `CComboBox*`.
    template <class T>
    FormRow& Keep(T*& control)
    {
        control = &dynamic_cast<T&>(Last());
        return *this;
    }

private:
    friend struct FormNode;
    FormRow(FormEngine& engine, FormNode& node);
    CWnd& Last() const;
    FormRow& Bind(const platform::ControlBinding& binding);
    FormRow& BindMended(const platform::ControlBinding& binding);

    FormEngine& m_engine;
    FormNode& m_node;
};

/// A column of rows, groups and further columns. References to its parts stay valid.
class TT_API Form {
public:
    /// Adds a row. The captions of a column's rows are lined up.
    FormRow& Row(std::string_view caption = {});
    /// Adds a framed group and returns its column.
    Form& Group(std::string_view caption);
    /// Adds an unframed column, to be shown or enabled as a whole.
    Form& Section();
    /// Adds a column at the right of the previous one, if that was added by `Column` too; framed when
    /// it has a caption.
    Form& Column(std::string_view caption = {});
    /// Adds a column whose rows are lined up as a table, control under control.
    Form& Table(const std::vector<std::string>& titles = {});
    /// Adds a horizontal line.
    void Separator();
    /// Shows this column while `condition` holds.
    Form& VisibleIf(std::function<bool()> condition);
    /// Enables this column's controls while `condition` holds.
    Form& EnabledIf(std::function<bool()> condition);

private:
    friend struct FormNode;
    friend class CVQDialog;
    Form(FormEngine& engine, FormNode& node);
    FormNode& AddBelow(std::optional<std::string_view> frameCaption);

    FormEngine& m_engine;
    FormNode& m_node;
};

/// A child window whose content is a form: a page of a sheet, or a panel of a view.
class TT_API FormWnd : public CVQWnd {
public:
    /// `describe`, if given, stands in for `OnInitDialog`.
    explicit FormWnd(std::function<void(Form&)> describe = {});
    ~FormWnd() override;

    /// Shows the variables again, after code outside the form's handlers has changed them.
    void UpdateData();
    /// Shows the form's texts through this group of language texts. Call it before describing the form.
    void RegisterLanguageKeyID(int languageGroup);
    /// The size that shows the form whole.
    CSize GetPreferredSize() const;
    /// The control with this text, or else the one after the caption or label with it; null if none.
    CWnd* FindControl(std::string_view text) const;
    /// Moves the focus from the control that has it to the next one that takes it, as Tab does, or back as Shift+Tab
    /// does; false when the focus is not in the form.
    bool FocusNextControl(bool forward = true);

protected:
    /// Describes the form. Called when the window is created; the controls exist as soon as added.
    virtual void OnInitDialog(Form& form);
    /// The user changed any value of the form.
    virtual void OnDataChanged() {}

    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    /// Fills the window's outermost column.
    virtual void Compose(Form& form);

private:
    friend class CVQDialog;
    friend class FormEngine;
    std::function<void(Form&)> m_describe;
    std::shared_ptr<FormEngine> m_engine;
    int m_languageGroup = 0;
};

/// Controls that the keys of a window walk round in an order of its own, past those that are greyed or hidden.
class TT_API FocusRing {
public:
    explicit FocusRing(std::vector<CWnd*> stops = {}) : m_stops(std::move(stops)) {}

    /// The place of the stop that has the focus; none when the focus is elsewhere.
    std::optional<std::size_t> Focused() const;
    /// Gives a stop the focus, a box with its text selected; true, for a key that is thereby handled.
    bool FocusOn(std::size_t stop) const;
    /// From the stop that has the focus to the next one that takes it, or the one before; false when the focus is
    /// elsewhere.
    bool Move(bool forward) const;

private:
    std::vector<CWnd*> m_stops;
};

}  // namespace tt
