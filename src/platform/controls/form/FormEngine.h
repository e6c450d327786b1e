#pragma once

#include "frameworkapi/controls/Form.h"
#include "platform/controls/form/ControlBinding.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace tt {

/// A control of a form.
struct FormField {
    WndRef<CWnd> window;
    OwnedWnd<CWnd> owned;
    std::string label;  ///< the untranslated text of a label or button
    platform::ControlBinding binding;
    std::function<void()> changed;
    std::function<bool()> enabledIf;
    std::function<bool()> visibleIf;
    bool madeBefore = false;  ///< the caller's window, made before the form
};

/// A row or a column of a form, with the object by which its author fills it.
struct FormNode {
    FormNode(FormEngine& engine, FormNode* holder);

    /// Lets this node, and the columns around it, take the spare height.
    void Grow();

    Form form;
    FormRow row;
    FormNode* parent;
    int line = 0;  ///< in the parent's grid
    bool grows = false;

    // A column
    QWidget* widget = nullptr;
    QGridLayout* grid = nullptr;
    QHBoxLayout* openColumns = nullptr;  ///< where a further `Column` goes
    int lineCount = 0;
    bool isTable = false;
    std::function<bool()> enabledIf;
    std::function<bool()> visibleIf;

    // A row
    QHBoxLayout* box = nullptr;  ///< null in a table
    int cellCount = 0;
    FormField* last = nullptr;
    FormField* check = nullptr;  ///< the row's check box, whose sentence its labels end
};

/// Owns a form's controls and keeps them in step with their variables.
class FormEngine : public std::enable_shared_from_this<FormEngine> {
public:
    explicit FormEngine(FormWnd& window);

    /// Lays a column over the whole window.
    Form& Begin();
    /// Ends the description and shows the values.
    void Finish();
    /// Shows the variables and asks the conditions again.
    void Update();
    /// Puts the variables back as they were when the form opened.
    void Restore();
    void FocusFirst();
    CWnd* Find(std::string_view text) const;
    std::string Translated(std::string_view text) const;

    /// A column with `widget` as its body, not yet placed.
    FormNode& AddColumn(FormNode* parent, QWidget* widget);
    FormNode& AddRow(FormNode& column);
    /// Creates a window in the form, without placing it.
    FormField& AddField(CWnd& window);
    /// Puts a field at the end of a row.
    void Place(FormNode& row, FormField& field, bool takesWidth = false);

    /// A new control at the end of a row.
    template <class Control, class... Arguments>
    Control& Add(FormNode& row, Arguments... arguments)
    {
        auto& control = Make<Control>(arguments...);
        Place(row, m_fields.back(), std::is_same_v<Control, CEdit> || std::is_same_v<Control, CTextBox>);
        return control;
    }

    /// A new control that is not placed yet.
    template <class Control, class... Arguments>
    Control& Make(Arguments... arguments)
    {
        auto owned = MakeWnd<Control>(arguments...);
        Control& control = *owned;
        AddField(control).owned = std::move(owned);
        return control;
    }

    FormField& LastField() { return m_fields.back(); }

    FormField* focus = nullptr;

private:
    void Changed(FormField& field);
    /// Gives each field whose window was made before the form its turn for Tab after the fields before it, in place
    /// of the turn that it took when it was made.
    void GiveTabTurns();

    FormWnd& m_window;
    std::deque<FormNode> m_nodes;
    std::deque<FormField> m_fields;
};

}  // namespace tt
