#pragma once

// The ordinary controls. Each is a child window: `Create` it, then place it with `MoveWindow`, or let
// a `Form` or a `CVQCtrlGroup` do both. Handlers run for what the user does, not for what code sets.

#include "frameworkapi/controls/Binding.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Bitmap.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tt {

class CFont;

/// What all ordinary controls share. Their text is the window text.
class TT_API CControl : public CWnd {
public:
    /// Creates the control, visible, in `parent`.
    bool Create(CWnd* parent, std::string_view text = {}, int id = 0);
    /// The size that shows the control's content whole.
    CSize GetPreferredSize() const;
    /// Sets the font.
    void SetControlFont(const CFont& font);
    /// Sets the colour of the text.
    void SetTextColor(COLORREF color);
    /// Sets the tool tip.
    void SetTip(std::string_view tip);

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

    /// The user changed the value.
    std::function<void()> onChange;
    /// The control got (true) or lost the keyboard focus.
    std::function<void(bool focused)> onFocus;

protected:
    /// The user changed the value; calls `onChange`.
    virtual void OnChange();
    /// Makes the window with the widget of this kind of control.
    virtual bool Attach(CWnd* parent, int id) = 0;

    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
};

/// A text, or a picture.
class TT_API CStatic : public CControl {
public:
    /// Shows a picture in place of the text.
    void SetPicture(const CBitmap& picture);
    /// Breaks long lines at the control's width.
    void SetWordWrap(bool on);

protected:
    bool Attach(CWnd* parent, int id) override;
};

/// A push button, a check box or an option button. A click runs `onChange`; without that handler a
/// button with an id sends it to its parent as a command. "&" marks the Alt key in the text.
class TT_API CButton : public CControl {
public:
    enum class Kind { Push, Check, Radio };
    explicit CButton(Kind kind = Kind::Push);

    /// Whether the box or option is set.
    bool GetCheck() const;
    /// Sets the box or option. Other options are not cleared: a `Form` does that by their variable.
    void SetCheck(bool checked);
    /// Marks a push button as the one that Enter presses.
    void SetDefault(bool on);
    /// Colours the face of a push button.
    void SetFaceColor(COLORREF color);
    /// Shows a picture before the text.
    void SetPicture(const CBitmap& picture);
    /// Makes a push button a picture and nothing else. `strip` holds `count` faces of one height, stacked: the
    /// first is shown normally, the second while the button is disabled, the third while it has the focus.
    void SetFaces(const CBitmap& strip, int count);
    /// Does what a click does, if the button is enabled.
    void Click();

protected:
    void OnChange() override;
    bool Attach(CWnd* parent, int id) override;

private:
    Kind m_kind;
};

/// A button that shows a colour and opens the colour chooser.
class TT_API CColorButton : public CControl {
public:
    /// The colour.
    COLORREF GetColor() const;
    /// Sets the colour.
    void SetColor(COLORREF color);

protected:
    bool Attach(CWnd* parent, int id) override;

private:
    COLORREF m_color = 0;
};

/// A box for one line of text.
class TT_API CEdit : public CControl {
public:
    /// Limits the text to so many bytes, as the field that will hold it does.
    void LimitText(int bytes);
    /// Shows dots in place of the characters.
    void SetPassword(bool on);
    /// Selects the whole text.
    void SelectAll();
    /// Selects the characters from `start` to before `end`, as many of them as there are.
    void SetSel(int start, int end);

protected:
    bool Attach(CWnd* parent, int id) override;
};

/// A framework window that is filled by an edit box, for boxes that are made from a window template
/// and take commands and drops. Its text and its focus are the box's.
class TT_API CVQEdit : public CVQWnd {
public:
    /// The box.
    CEdit& GetEdit() { return m_edit; }

    void SetWindowText(std::string_view text) override;
    std::string GetWindowText() const override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;

private:
    CEdit m_edit;
};

/// A box for several lines of text, which end in "\r\n".
class TT_API CTextBox : public CControl {
protected:
    bool Attach(CWnd* parent, int id) override;
};

/// A box for a number, with buttons that step it.
class TT_API CNumberEdit : public CControl {
public:
    /// Sets range, decimals and step.
    void SetFormat(const VQPROPERTY_FORMAT& format);
    /// The number as typed so far, rounded and brought into the range. A box of whole numbers (0 decimals) keeps a
    /// point typed into it, with what follows, as typed: such a text is no number of the box, which shows it in red
    /// and gives 0 until it is mended.
    double GetValue() const;
    /// False while a box of whole numbers holds a fraction, such as "19.90" typed into a share count.
    bool HoldsNumber() const;
    /// Shows a number.
    void SetValue(double value);
    /// Selects the whole text.
    void SelectAll();
    /// The text as it stands, and another put in its place as if the user had typed it.
    std::string GetText() const;
    void SetTypedText(std::string_view text);
    /// Where the caret stands, in characters from the start of the text; and putting it there.
    int GetCaret() const;
    void SetCaret(int position);

    /// The buttons, the arrow keys or the wheel stepped the number away from `before`. Runs after `onChange`.
    std::function<void(double before)> onStep;

protected:
    bool Attach(CWnd* parent, int id) override;

private:
    VQPROPERTY_FORMAT m_format;
};

/// A drop-down list.
class TT_API CComboBox : public CControl {
public:
    /// Replaces the items; none is selected.
    void SetItems(const std::vector<std::string>& items);
    /// Adds an item and returns its index.
    int AddString(std::string_view text, LPARAM data = 0, const CBitmap& picture = {});
    /// The number of items.
    int GetCount() const;
    /// The selected item, or -1.
    int GetCurSel() const;
    /// Selects an item, or none with -1.
    void SetCurSel(int index);
    /// The text of an item; empty when there is none.
    std::string GetLBText(int index) const;
    /// The data of an item; 0 when there is none.
    LPARAM GetItemData(int index) const;
    /// Lets the user type another text, which `GetWindowText` returns.
    void SetEditable(bool on);
    /// Replaces the items by sample lines of the pen styles, from solid (0) to dash-dot-dot (4).
    void SetPenStyleItems();

protected:
    bool Attach(CWnd* parent, int id) override;
};

/// A date picker with a calendar, or a time picker.
class TT_API CDateTimeCtrl : public CControl {
public:
    enum class Kind { Date, Time };
    explicit CDateTimeCtrl(Kind kind = Kind::Date);

    /// The date as yyyymmdd, or the time as hhmmss.
    int GetValue() const;
    /// Shows a date or time. What is no date becomes today, what is no time midnight.
    void SetValue(int value);

protected:
    bool Attach(CWnd* parent, int id) override;

private:
    Kind m_kind;
};

/// A progress bar; its window text, if any, stands in place of the percentage.
class TT_API CVQProgress : public CControl {
public:
    /// Shows `done` of `total`. May be called from any thread while the object lives.
    void SetPos(int done, int total);

protected:
    bool Attach(CWnd* parent, int id) override;
};

/// A row of tabs in a dialog.
class TT_API CTabCtrl : public CControl {
public:
    /// Replaces the tabs; the first is selected.
    void SetItems(const std::vector<std::string>& captions);
    /// The selected tab, or -1.
    int GetCurSel() const;
    /// Selects a tab.
    void SetCurSel(int index);

protected:
    bool Attach(CWnd* parent, int id) override;
};

}  // namespace tt
