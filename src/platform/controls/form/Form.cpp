// The words in which forms are described.

#include "frameworkapi/controls/ListCtrl.h"
#include "platform/controls/form/FormEngine.h"
#include "platform/controls/widgets/Widgets.h"

#include <QGroupBox>
#include <QMouseEvent>

namespace tt {

using namespace platform;

namespace {

constexpr int kNarrowestEdit = 120;
constexpr int kNarrowestNote = 260;

class CanvasWnd : public CWnd {
public:
    explicit CanvasWnd(std::function<void(CDC&, const CRect&)> paint) : m_paint(std::move(paint)) {}

    void OnPaint(CDC& dc) override
    {
        // The background is filled first, so the callback need not cover the whole area.
        dc.FillSolidRect(GetClientRect(), DialogBackground(*this));
        m_paint(dc, GetClientRect());
    }

private:
    std::function<void(CDC&, const CRect&)> m_paint;
};

std::vector<std::string> Translated(const FormEngine& engine, std::vector<std::string> texts)
{
    for (std::string& text : texts)
        text = engine.Translated(text);
    return texts;
}

/// A click on a label that ends a check box's sentence ("在报警产生 [1] 次后停止报警") toggles the box, as a click on
/// the box's own text does.
class TogglesCheck : public QObject {
public:
    // The label becomes the parent and deletes this filter with itself. The box is held by a
    // WndRef because it may go first.
    TogglesCheck(QObject* label, CButton& box) : QObject(label), m_box(&box) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !m_box.get())
            return false;
        m_box->Click();
        return true;
    }

private:
    WndRef<CButton> m_box;
};

/// Gives the newest control its text.
void Caption(FormEngine& engine, CWnd& control, std::string_view text)
{
    // The untranslated text is kept so that Find works in whatever language is shown. This relies
    // on the control being the last field added.
    engine.LastField().label = text;
    control.SetWindowText(engine.Translated(text));
}

}  // namespace

FormRow::FormRow(FormEngine& engine, FormNode& node) : m_engine(engine), m_node(node) {}

// Valid only once the row holds a control: last is null until the first one is placed.
CWnd& FormRow::Last() const
{
    return *m_node.last->window.get();
}

// Replaces the whole binding of the row's newest control and shows the variable at once, so the
// control must be placed before.
FormRow& FormRow::Bind(const ControlBinding& binding)
{
    m_node.last->binding = binding;
    binding.show();
    return *this;
}

// What the control could not show as it was, it has mended, and the variable must agree with it.
FormRow& FormRow::BindMended(const ControlBinding& binding)
{
    Bind(binding);
    binding.read();
    return *this;
}

FormRow& FormRow::Label(std::string_view text)
{
    auto& label = m_engine.Add<CStatic>(m_node);
    Caption(m_engine, label, text);
    // Only labels that follow a check box in the same row toggle it; a label before it stays
    // plain.
    if (auto* box = m_node.check ? dynamic_cast<CButton*>(m_node.check->window.get()) : nullptr) {
        QWidget* widget = WidgetOf(&label);
        widget->installEventFilter(new TogglesCheck(widget, *box));
    }
    return *this;
}

FormRow& FormRow::Label(std::function<std::string()> text)
{
    auto& label = m_engine.Add<CStatic>(m_node);
    // There is no read function, so the text only goes outwards, and Update asks for it afresh
    // each time.
    m_node.last->binding.show = [&label, text] { label.SetWindowText(text()); };
    return *this;
}

FormRow& FormRow::Note(std::string_view text)
{
    auto& label = m_engine.Make<CStatic>();
    // Placed by hand because Add gives the row's spare width only to edits and text boxes, and a
    // wrapped note needs it as well.
    m_engine.Place(m_node, m_engine.LastField(), true);
    Caption(m_engine, label, text);
    label.SetWordWrap(true);
    WidgetOf(&label)->setMinimumWidth(kNarrowestNote);
    return *this;
}

FormRow& FormRow::Picture(const CBitmap& picture)
{
    m_engine.Add<CStatic>(m_node).SetPicture(picture);
    return *this;
}

FormRow& FormRow::Edit(TextRef value, int maxBytes)
{
    auto& edit = m_engine.Add<CEdit>(m_node);
    edit.LimitText(maxBytes);
    WidgetOf(&edit)->setMinimumWidth(kNarrowestEdit);
    return Bind(BindText(edit, value));
}

FormRow& FormRow::Password(TextRef value, int maxBytes)
{
    Edit(value, maxBytes);
    static_cast<CEdit&>(Last()).SetPassword(true);
    return *this;
}

FormRow& FormRow::TextBox(TextRef value, CSize size)
{
    auto& box = m_engine.Add<CTextBox>(m_node);
    WidgetOf(&box)->setMinimumSize(size.cx, size.cy);
    // With Ignored, the layout disregards the box's own size hint and gives it what space there
    // is, down to the minimum set above. Grow then lets the spare height reach this row.
    WidgetOf(&box)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_node.Grow();
    return Bind(BindText(box, value));
}

FormRow& FormRow::Number(NumberRef value, const VQPROPERTY_FORMAT& format)
{
    auto& edit = m_engine.Add<CNumberEdit>(m_node);
    edit.SetFormat(format);
    return BindMended(BindValue(edit, value));
}

FormRow& FormRow::Check(std::string_view text, NumberRef value)
{
    auto& box = m_engine.Add<CButton>(m_node, CButton::Kind::Check);
    Caption(m_engine, box, text);
    m_node.check = m_node.last;
    return Bind(BindNumber(
        value, [&box](double shown) { box.SetCheck(shown != 0); }, [&box] { return box.GetCheck(); }));
}

FormRow& FormRow::Bit(std::string_view text, NumberRef value, std::uint32_t mask)
{
    auto& box = m_engine.Add<CButton>(m_node, CButton::Kind::Check);
    Caption(m_engine, box, text);
    m_node.check = m_node.last;
    // Restoring sets the whole variable to the value it had when the box was described, not just
    // the bits of this mask.
    return Bind({[=, &box] { box.SetCheck(value.HasBits(mask)); }, [=, &box] { value.SetBits(mask, box.GetCheck()); },
                 [=, first = value.Get()] { value.Set(first); }});
}

FormRow& FormRow::Radio(std::string_view text, NumberRef value, OptionValue option)
{
    auto& button = m_engine.Add<CButton>(m_node, CButton::Kind::Radio);
    Caption(m_engine, button, text);
    // The buttons of a group share one variable: the one with option 2 is on while the variable is
    // 2. Reading returns the option without looking at the button's state, so it must run only
    // when this button is chosen.
    return Bind(BindNumber(
        value, [&button, option](double shown) { button.SetCheck(shown == option.value); },
        [option] { return option.value; }));
}

FormRow& FormRow::Combo(const std::vector<std::string>& choices, NumberRef index, int first)
{
    auto& combo = m_engine.Add<CComboBox>(m_node);
    combo.SetItems(Translated(m_engine, choices));
    return Bind(BindSelection(combo, index, first));
}

FormRow& FormRow::PenStyle(NumberRef style)
{
    auto& combo = m_engine.Add<CComboBox>(m_node);
    combo.SetPenStyleItems();
    return Bind(BindSelection(combo, style));
}

FormRow& FormRow::Date(NumberRef date)
{
    return BindMended(BindValue(m_engine.Add<CDateTimeCtrl>(m_node), date));
}

FormRow& FormRow::Time(NumberRef time)
{
    return BindMended(BindValue(m_engine.Add<CDateTimeCtrl>(m_node, CDateTimeCtrl::Kind::Time), time));
}

FormRow& FormRow::Color(NumberRef color)
{
    auto& button = m_engine.Add<CColorButton>(m_node);
    // Bindings carry doubles, and converting a negative double straight to an unsigned type is
    // undefined. By way of a signed 64-bit integer, -1 simply wraps round.
    return Bind(BindNumber(
        color, [&button](double shown) { button.SetColor(static_cast<COLORREF>(static_cast<std::int64_t>(shown))); },
        [&button] { return button.GetColor(); }));
}

FormRow& FormRow::Tabs(const std::vector<std::string>& captions, NumberRef index)
{
    auto& tabs = m_engine.Make<CTabCtrl>();
    m_engine.Place(m_node, m_engine.LastField(), true);
    tabs.SetItems(Translated(m_engine, captions));
    return Bind(BindSelection(tabs, index));
}

FormRow& FormRow::Button(std::string_view text, std::function<void()> pressed)
{
    Caption(m_engine, m_engine.Add<CButton>(m_node), text);
    // The press handler is stored as the change handler, so a later OnChange replaces it. As a
    // button reads nothing, a press does not call OnDataChanged, but Update still follows.
    return OnChange(std::move(pressed));
}

FormRow& FormRow::Canvas(CSize size, std::function<void(CDC&, const CRect&)> paint)
{
    auto& canvas = m_engine.Make<CanvasWnd>(paint);
    m_engine.Place(m_node, m_engine.LastField(), true);
    WidgetOf(&canvas)->setMinimumSize(size.cx, size.cy);
    WidgetOf(&canvas)->setFocusPolicy(Qt::NoFocus);
    // Each Update repaints the canvas, so the drawing follows the variables it is made from.
    m_node.last->binding.show = [&canvas] { canvas.Invalidate(); };
    return *this;
}

FormRow& FormRow::Window(CWnd& window, CSize size)
{
    // Must be asked before AddField, after which the window exists in either case. GiveTabTurns
    // needs the difference.
    const bool madeBefore = window.GetSafeHwnd() != 0;
    m_engine.Place(m_node, m_engine.AddField(window), true);
    m_engine.LastField().madeBefore = madeBefore;
    QWidget* widget = WidgetOf(&window);
    if (auto* hosted = dynamic_cast<CVQEdit*>(&window); hosted && size.cy == 0)
        widget->setFixedHeight(hosted->GetEdit().GetPreferredSize().cy);
    if (dynamic_cast<CVQListCtrl*>(&window))
        window.SetBorder(true);
    // A size of 0 by 0 gives a least width of 120 and no growth; 300 by 200 gives at least that
    // size and a row that takes spare height.
    widget->setMinimumWidth(size.cx > 0 ? size.cx : kNarrowestEdit);
    if (size.cy > 0) {
        widget->setMinimumHeight(size.cy);
        widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_node.Grow();
    }
    return *this;
}

FormRow& FormRow::Stretch()
{
    // Goes in before the spring that ends the row, so controls added later land to the right of
    // the stretch and are pushed to the edge. A table row has no box, and one cell is left empty
    // instead.
    if (m_node.box)
        m_node.box->insertStretch(m_node.box->count() - 1, 1);
    else
        ++m_node.cellCount;
    return *this;
}

FormRow& FormRow::Width(int pixels)
{
    WidgetOf(&Last())->setFixedWidth(pixels);
    return *this;
}

FormRow& FormRow::OnChange(std::function<void()> handler)
{
    m_node.last->changed = std::move(handler);
    return *this;
}

FormRow& FormRow::EnabledIf(std::function<bool()> condition)
{
    m_node.last->enabledIf = std::move(condition);
    return *this;
}

FormRow& FormRow::VisibleIf(std::function<bool()> condition)
{
    m_node.last->visibleIf = std::move(condition);
    return *this;
}

FormRow& FormRow::ReadOnly()
{
    WidgetOf(&Last())->setProperty("readOnly", true);
    // Restore then leaves the variable alone, even if other code has changed it while the form was
    // open.
    m_node.last->binding.restore = nullptr;
    return *this;
}

FormRow& FormRow::TabsInText()
{
    WidgetOf(&Last())->setProperty("tabChangesFocus", false);
    return *this;
}

FormRow& FormRow::Tip(std::string_view text)
{
    WidgetOf(&Last())->setToolTip(ToQString(m_engine.Translated(text)));
    return *this;
}

FormRow& FormRow::TextColor(COLORREF color)
{
    if (auto* control = dynamic_cast<CControl*>(&Last()))
        control->SetTextColor(color);
    return *this;
}

FormRow& FormRow::Focus()
{
    // FocusFirst takes this field without looking for the first suitable one; the last call in a
    // form wins.
    m_engine.focus = m_node.last;
    return *this;
}

Form::Form(FormEngine& engine, FormNode& node) : m_engine(engine), m_node(node) {}

FormRow& Form::Row(std::string_view caption)
{
    FormNode& row = m_engine.AddRow(m_node);
    // The caption must come before the box exists, so that it lands in grid cell 0 and raises
    // cellCount to 1. The box then starts in column 1 and spans 1 column; without a caption it
    // starts in column 0 and spans 2. Table rows get no box, so that each control has its own cell
    // and the columns line up.
    if (!caption.empty())
        row.row.Label(caption);
    if (!m_node.isTable) {
        row.box = new QHBoxLayout;
        m_node.grid->addLayout(row.box, row.line, row.cellCount, 1, 2 - row.cellCount);
        row.box->addStretch(0);
    }
    return row.row;
}

FormNode& Form::AddBelow(std::optional<std::string_view> frameCaption)
{
    QWidget* body = frameCaption ? new QGroupBox(ToQString(m_engine.Translated(*frameCaption))) : new QWidget;
    FormNode& column = m_engine.AddColumn(&m_node, body);
    column.line = m_node.lineCount++;
    // Ends the run of side-by-side columns, so that the next Column starts a new line below this
    // body.
    m_node.openColumns = nullptr;
    // A span of -1 reaches to the last column of the grid, as a table may have more than two.
    m_node.grid->addWidget(body, column.line, 0, 1, m_node.isTable ? -1 : 2);
    return column;
}

Form& Form::Group(std::string_view caption)
{
    return AddBelow(caption).form;
}

Form& Form::Section()
{
    return AddBelow({}).form;
}

Form& Form::Column(std::string_view caption)
{
    // Columns described one after another share one box on one line. A row or a body added between
    // them clears openColumns, which is why lineCount - 1 below is still the line of that box.
    if (!m_node.openColumns) {
        m_node.openColumns = new QHBoxLayout;
        m_node.grid->addLayout(m_node.openColumns, m_node.lineCount++, 0, 1, 2);
    }
    QWidget* body = caption.empty() ? new QWidget : new QGroupBox(ToQString(m_engine.Translated(caption)));
    FormNode& column = m_engine.AddColumn(&m_node, body);
    column.line = m_node.lineCount - 1;
    m_node.openColumns->addWidget(body);
    return column.form;
}

Form& Form::Table(const std::vector<std::string>& titles)
{
    FormNode& table = AddBelow({});
    table.isTable = true;
    // Takes back the stretch that AddColumn gives to column 1, which suits controls beside
    // captions but would favour one column of a table.
    table.grid->setColumnStretch(1, 0);
    if (!titles.empty()) {
        FormRow& heading = table.form.Row();
        for (const std::string& title : titles)
            heading.Label(title);
    }
    return table.form;
}

void Form::Separator()
{
    auto* line = new QFrame;
    line->setFrameStyle(int{QFrame::HLine} | QFrame::Sunken);
    // AddRow reserves the line number, so what follows goes below the separator.
    m_node.grid->addWidget(line, m_engine.AddRow(m_node).line, 0, 1, m_node.isTable ? -1 : 2);
}

Form& Form::VisibleIf(std::function<bool()> condition)
{
    // Applies to the column's body widget and so to everything inside it, while the fields inside
    // keep their own conditions.
    m_node.visibleIf = std::move(condition);
    return *this;
}

Form& Form::EnabledIf(std::function<bool()> condition)
{
    m_node.enabledIf = std::move(condition);
    return *this;
}

}  // namespace tt
