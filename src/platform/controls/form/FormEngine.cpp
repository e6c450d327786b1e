/*
 * Builds a form's controls from its description and keeps them in step with their variables.
 * Creating the window makes an engine, which Compose fills through Form and FormRow; Finish then
 * settles spare height and Tab order and shows the values. Later a change in a control reaches
 * Changed, which reads it into the variable, runs the handlers and calls Update to show the
 * variables and ask the conditions again. Nodes and fields are referred to by address while more
 * are added, which the deques allow when growing at the end.
 */
#include "platform/controls/form/FormEngine.h"

#include "frameworkapi/framework/Language.h"
#include "platform/controls/widgets/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace tt {

using namespace platform;

namespace {

constexpr int kMargin = 10;
constexpr int kSpacing = 6;

/// "名称(&N):" passes its Alt key on to the control that follows it.
void PassAltKey(QWidget* label, QWidget* control)
{
    if (auto* text = qobject_cast<QLabel*>(label); text && text->text().contains("(&"))
        text->setBuddy(control);
}

}  // namespace

FormNode::FormNode(FormEngine& engine, FormNode* holder) : form(engine, *this), row(engine, *this), parent(holder) {}

void FormNode::Grow()
{
    // A stretched line helps only if the grid around it has height to give, so the line of each
    // enclosing column is stretched as well, up to the root, which has no parent. Setting grows
    // keeps Finish from adding an empty stretched line that would compete.
    for (FormNode* node = this; node->parent; node = node->parent) {
        node->parent->grid->setRowStretch(node->line, 1);
        node->parent->grows = true;
    }
}

FormEngine::FormEngine(FormWnd& window) : m_window(window) {}

Form& FormEngine::Begin()
{
    FormNode& root = AddColumn(nullptr, WidgetOf(&m_window));
    root.grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    return root.form;
}

void FormEngine::Finish()
{
    for (const FormNode& node : m_nodes) {
        if (node.grid && !node.grows)
            node.grid->setRowStretch(std::max(node.lineCount, 1), 1);
    }
    GiveTabTurns();
    Update();
}

FormNode& FormEngine::AddColumn(FormNode* parent, QWidget* widget)
{
    FormNode& column = m_nodes.emplace_back(*this, parent);
    column.widget = widget;
    column.grid = new QGridLayout(widget);
    column.grid->setSpacing(kSpacing);
    // Column 0 holds the captions, so the spare width goes to the controls in column 1.
    column.grid->setColumnStretch(1, 1);
    if (!widget->inherits("QGroupBox"))
        column.grid->setContentsMargins({});
    return column;
}

FormNode& FormEngine::AddRow(FormNode& column)
{
    FormNode& row = m_nodes.emplace_back(*this, &column);
    row.line = column.lineCount++;
    column.openColumns = nullptr;
    return row;
}

FormField& FormEngine::AddField(CWnd& window)
{
    CreateInside(window, m_window);
    FormField& field = m_fields.emplace_back();
    field.window = &window;
    // The control stores this link and the engine may own the control, so a shared pointer here
    // would keep both alive for good. Locking also keeps the engine, and with it the field, alive
    // while Changed runs, even if a handler closes the form.
    const auto link = [engine = weak_from_this(), &field] {
        if (const auto alive = engine.lock())
            alive->Changed(field);
    };
    // The caller's control keeps the caller's handler, but not the link to an earlier opening of the form.
    auto* control = dynamic_cast<CControl*>(&window);
    // Each link made here has the same lambda type, whichever engine it belongs to, so comparing
    // types tells an old link from a caller's handler.
    if (control && (!control->onChange || control->onChange.target_type() == typeid(link)))
        control->onChange = link;
    return field;
}

void FormEngine::Place(FormNode& row, FormField& field, bool takesWidth)
{
    QWidget* widget = WidgetOf(field.window);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (row.box)  // before the spring at its end
        row.box->insertWidget(row.box->count() - 1, widget, takesWidth ? 1 : 0);
    else
        row.parent->grid->addWidget(widget, row.line, row.cellCount++);
    if (row.last)
        PassAltKey(WidgetOf(row.last->window), widget);
    // From here on, the words of FormRow that refine a control, such as OnChange or EnabledIf,
    // apply to this field.
    row.last = &field;
}

void FormEngine::GiveTabTurns()
{
    // The widget that takes the focus for a window, through the proxies of a window that hosts a control.
    const auto taker = [](const CWnd* window) {
        QWidget* widget = WidgetOf(window);
        while (widget && widget->focusProxy())
            widget = widget->focusProxy();
        return widget && widget->focusPolicy() != Qt::NoFocus ? widget : nullptr;
    };
    // Once every control exists: before that, the controls still to come would follow it on the way round.
    QWidget* before = nullptr;
    for (const FormField& field : m_fields) {
        QWidget* own = taker(field.window.get());
        // With A, the caller's own W and then B, this puts W right after A. Labels and other
        // fields that take no focus leave the previous stop as it is.
        if (own && before && field.madeBefore)
            QWidget::setTabOrder(before, own);
        before = own ? own : before;
    }
}

void FormEngine::Changed(FormField& field)
{
    // A handler may destroy the window, and m_window is a plain reference, so it is used
    // afterwards only if this one still holds. Reading comes first, so that the handler finds the
    // new value in the variable.
    const WndRef<FormWnd> window = &m_window;
    Notify(field.binding.read);
    Notify(field.changed);
    if (window.get() && field.binding.read)
        m_window.OnDataChanged();
    if (window.get())
        Update();
}

void FormEngine::Update()
{
    // Whatever goes is hidden before anything comes: showing a widget lays out its window at once, which widens
    // to hold the one that takes its place and the one still there, and a window does not shrink back by itself.
    std::vector<CWnd*> shownFields;
    std::vector<QWidget*> shownNodes;
    for (const FormField& field : m_fields) {
        // A caller's window may be destroyed before the form is.
        if (!field.window.get())
            continue;
        Notify(field.binding.show);
        if (field.enabledIf)
            field.window->EnableWindow(field.enabledIf());
        if (field.visibleIf && field.visibleIf())
            shownFields.push_back(field.window.get());
        else if (field.visibleIf)
            field.window->ShowWindow(false);
    }
    for (const FormNode& node : m_nodes) {
        if (node.enabledIf)
            node.widget->setEnabled(node.enabledIf());
        if (node.visibleIf && node.visibleIf())
            shownNodes.push_back(node.widget);
        else if (node.visibleIf)
            node.widget->setVisible(false);
    }
    for (CWnd* window : shownFields)
        window->ShowWindow(true);
    for (QWidget* widget : shownNodes)
        widget->setVisible(true);
}

void FormEngine::Restore()
{
    // Backwards, so that a variable bound twice ends with its oldest value.
    for (const FormField& field : std::views::reverse(m_fields))
        Notify(field.binding.restore);
}

void FormEngine::FocusFirst()
{
    const auto takesFocus = [this](const FormField& field) {
        const QWidget* widget = WidgetOf(field.window);
        // Open calls this before the dialog is shown, when isVisible would be false for each
        // control; isVisibleTo asks whether it would show along with the window.
        return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
               widget->isVisibleTo(WidgetOf(&m_window)) && !widget->property("readOnly").toBool();
    };
    const auto first = std::ranges::find_if(m_fields, takesFocus);
    const FormField* chosen = focus ? focus : first == m_fields.end() ? nullptr : &*first;
    if (chosen && chosen->window.get()) {
        chosen->window->SetFocus();
        SelectAllText(*chosen->window.get());
    }
}

CWnd* FormEngine::Find(std::string_view text) const
{
    auto found = std::ranges::find(m_fields, text, &FormField::label);
    // The text of a label stands for the control added after it, while the text of a button finds
    // the button itself. A label that is the last field gives null.
    if (found != m_fields.end() && dynamic_cast<CStatic*>(found->window.get()))
        ++found;
    return found == m_fields.end() ? nullptr : found->window.get();
}

std::string FormEngine::Translated(std::string_view text) const
{
    return GetVFCLanguageString(m_window.m_languageGroup, text);
}

FormWnd::FormWnd(std::function<void(Form&)> describe) : m_describe(std::move(describe)) {}

FormWnd::~FormWnd() = default;

int FormWnd::OnCreate()
{
    WidgetOf(this)->setFocusPolicy(Qt::NoFocus);
    // Each creation starts with an empty engine, so reopening describes the form anew. It must be
    // in a shared pointer before Compose, because AddField calls weak_from_this.
    m_engine = std::make_shared<FormEngine>(*this);
    Compose(m_engine->Begin());
    m_engine->Finish();
    return CVQWnd::OnCreate();
}

void FormWnd::Compose(Form& form)
{
    OnInitDialog(form);
}

void FormWnd::OnInitDialog(Form& form)
{
    if (m_describe)
        m_describe(form);
}

void FormWnd::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), DialogBackground(*this));
}

void FormWnd::UpdateData()
{
    // Before the window exists this does nothing, so callers may set their variables first; Finish
    // shows them.
    if (GetSafeHwnd() && m_engine)
        m_engine->Update();
}

void FormWnd::RegisterLanguageKeyID(int languageGroup)
{
    m_languageGroup = languageGroup;
}

CSize FormWnd::GetPreferredSize() const
{
    const QWidget* widget = WidgetOf(this);
    if (!widget || !widget->layout())
        return {};
    const QSize hint = widget->layout()->totalSizeHint();
    const int width = hint.width();
    // Wrapped text gets taller as it gets narrower, so the height is asked for the very width
    // returned.
    return {width,
            widget->layout()->hasHeightForWidth() ? widget->layout()->totalHeightForWidth(width) : hint.height()};
}

CWnd* FormWnd::FindControl(std::string_view text) const
{
    return m_engine ? m_engine->Find(text) : nullptr;
}

bool FormWnd::FocusNextControl(bool forward)
{
    QWidget* form = WidgetOf(this);
    QWidget* from = QApplication::focusWidget();
    if (!form || !from || !form->isAncestorOf(from))
        return false;
    const auto takesTab = [form](const QWidget& widget) {
        // A widget with a focus proxy is passed over, since the proxy has its own place in the
        // chain.
        return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget.focusProxy() && widget.isEnabled() &&
               form->isAncestorOf(&widget) && widget.isVisibleTo(form);
    };
    for (QWidget* next = from;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        // The chain is a ring, so coming back to the start means that no other control takes Tab.
        // The focus stays, and the result is still true.
        if (next == from)
            return true;
        if (takesTab(*next)) {
            // As after Tab, the control shows that it has the focus, and a box has its text selected.
            next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

std::optional<std::size_t> FocusRing::Focused() const
{
    const auto found = std::ranges::find_if(m_stops, [](const CWnd* stop) { return stop && stop->HasFocus(); });
    return found == m_stops.end() ? std::nullopt : std::optional<std::size_t>(found - m_stops.begin());
}

bool FocusRing::FocusOn(std::size_t stop) const
{
    m_stops.at(stop)->SetFocus();
    SelectAllText(*m_stops[stop]);
    return true;
}

bool FocusRing::Move(bool forward) const
{
    const auto from = Focused();
    if (!from)
        return false;
    const std::size_t count = m_stops.size();
    for (std::size_t step = 1; step < count; ++step) {
        // With 4 stops and the focus on 1, forward tries 2, 3, 0 and backward tries 0, 3, 2.
        // Adding count - step instead of subtracting step keeps the unsigned sum from dropping
        // below zero.
        const std::size_t next = (*from + (forward ? step : count - step)) % count;
        const CWnd* stop = m_stops[next];
        if (stop && stop->IsWindowEnabled() && stop->IsWindowVisible())
            return FocusOn(next);
    }
    // No other stop can take the focus, so it stays; false is returned only when no stop had it.
    return true;
}

}  // namespace tt
