#pragma once

#include "frameworkapi/controls/Controls.h"

namespace tt::platform {

/// Ties a control to a variable.
struct ControlBinding {
    std::function<void()> show;     ///< variable to control; leaves alone what is being typed
    std::function<void()> read;     ///< control to variable
    std::function<void()> restore;  ///< gives the variable the value that it had when it was bound
};

/// Any control to a number, by a pair of functions.
inline ControlBinding BindNumber(NumberRef value, std::function<void(double)> show, std::function<double()> read)
{
    return {[=] { value ? show(value.Get()) : void(); }, [=] { value.Set(read()); },
            [value, first = value.Get()] { value.Set(first); }};
}

/// A control's window text.
inline ControlBinding BindText(CWnd& control, TextRef value)
{
    const auto show = [&control, value] {
        if (value && control.GetWindowText() != value.Get())
            control.SetWindowText(value.Get());
    };
    return {show, [&control, value] { value.Set(control.GetWindowText()); },
            [value, first = value.Get()] { value.Set(first); }};
}

/// The value of a number box or a date picker.
template <class Control>
ControlBinding BindValue(Control& control, NumberRef value)
{
    using Value = decltype(control.GetValue());
    return BindNumber(
        value, [&control](double shown) { control.SetValue(static_cast<Value>(shown)); },
        [&control] { return static_cast<double>(control.GetValue()); });
}

/// The selection of a combo box or a row of tabs, counted from `first`.
template <class Control>
ControlBinding BindSelection(Control& control, NumberRef index, int first = 0)
{
    return BindNumber(
        index, [&control, first](double shown) { control.SetCurSel(ToPixel(shown) - first); },
        [&control, index, first] { return control.GetCurSel() < 0 ? index.Get() : control.GetCurSel() + first; });
}

/// Selects the text of any kind of edit box.
inline void SelectAllText(CWnd& window)
{
    if (auto* edit = dynamic_cast<CEdit*>(&window))
        edit->SelectAll();
    else if (auto* number = dynamic_cast<CNumberEdit*>(&window))
        number->SelectAll();
    else if (auto* hosted = dynamic_cast<CVQEdit*>(&window))
        hosted->GetEdit().SelectAll();
}

}  // namespace tt::platform
