/*
 * Builds a tool bar from buttons, separators and captioned controls, and finds them again by
 * command id. Making the buttons can be put off until the bar is first shown; calls that add or
 * look up entries first run what is waiting, so the order of the requests is kept. A clicked
 * button posts WM_COMMAND with its id to the chosen target or, without one, to the bar's parent.
 * The smaller control at the end keeps the pointer's place and redraws as it moves.
 */
#include "frameworkapi/controls/ToolBar.h"

#include "frameworkapi/ui/Menu.h"
#include "platform/controls/widgets/Widgets.h"

#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace tt {

using namespace platform;

namespace {

/// A bar that adds what waits for its first showing as it is shown, before it is laid out and painted.
class FrameToolBar final : public QToolBar {
public:
    // Holds one waiting step at most, and is emptied when that step is taken out to run.
    std::function<void()> beforeFirstShow;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The member is emptied before the call, because the step runs AddButtons, which looks for
        // waiting buttons itself and would otherwise start the same step again.
        if (const auto add = std::exchange(beforeFirstShow, nullptr))
            add();
        QToolBar::showEvent(event);
    }
};

}  // namespace

struct CVQToolBar::Impl {
    /// A button, a separator, or a control with its caption.
    struct Entry {
        // 0 for a separator.
        UINT id = 0;
        QAction* action = nullptr;
        // Set for a control put in by InsertControl and null for buttons and separators;
        // SetCaption tells them apart by it.
        QLabel* caption = nullptr;
    };

    /// Adds the buttons that wait for the bar's first showing, whose place is before anything added later.
    void AddWaitingButtons() const
    {
        if (bar)
            if (const auto add = std::exchange(bar->beforeFirstShow, nullptr))
                add();
    }

    // Finds the first entry with this id, after adding those that wait, or null. Entries may
    // outlast the bar, and their actions die with it, so nothing is returned once the bar is gone.
    // The pointer leads into the vector and holds good until the next entry is added.
    Entry* Find(UINT id)
    {
        AddWaitingButtons();
        const auto found = std::ranges::find(entries, id, &Entry::id);
        return found == entries.end() || !bar ? nullptr : &*found;
    }

    void SetCaption(const Entry& entry, std::string_view text) const
    {
        if (entry.caption) {
            entry.caption->setText(ToQString(text));
            return;
        }
        // The icon text is what the button shows. The action's own text stays, as Qt takes the
        // default tip from it.
        entry.action->setIconText(ToQString(text));
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(entry.action)))
            button->setToolButtonStyle(text.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }

    // Becomes null by itself when Qt deletes the bar, which is why the methods test it before they
    // use the title or the actions.
    QPointer<FrameToolBar> bar;
    QLabel* title = nullptr;
    QAction* titleAction = nullptr;
    std::vector<Entry> entries;
    // While this is 0, commands go to the bar's parent.
    HWND target = 0;
};

CVQToolBar::CVQToolBar() : m_impl(std::make_unique<Impl>()) {}

CVQToolBar::~CVQToolBar() = default;

bool CVQToolBar::Attach(CWnd* parent, int id)
{
    auto* bar = new FrameToolBar;
    bar->setIconSize({16, 16});
    bar->setAutoFillBackground(true);
    m_impl->bar = bar;
    // Entries of an earlier bar would point to actions that are not in this one.
    m_impl->entries.clear();
    m_impl->title = new QLabel;
    m_impl->title->setTextFormat(Qt::PlainText);
    m_impl->title->setContentsMargins(4, 0, 8, 0);
    m_impl->titleAction = bar->addWidget(m_impl->title);
    // Inside a QToolBar a widget is shown and hidden through its action, not through the widget
    // itself, so the action is kept beside the label.
    m_impl->titleAction->setVisible(false);
    return AttachControl(*this, bar, parent, id);
}

void CVQToolBar::AddButtons(const std::vector<ToolButton>& buttons)
{
    QToolBar* bar = m_impl->bar;
    if (!bar)
        return;
    // Buttons still waiting were asked for earlier, so they take their places before these.
    m_impl->AddWaitingButtons();
    for (const ToolButton& button : buttons) {
        if (button.id == 0) {
            m_impl->entries.push_back({0, bar->addSeparator()});
            continue;
        }
        // The tip names the action where there is one. SetCaption below then sets what the button
        // shows, so a button with a tip and no caption shows its icon alone.
        const std::string& name = button.tip.empty() ? button.caption : button.tip;
        QAction* action = bar->addAction(button.icon.IsNull() ? QIcon() : ToQIcon(button.icon), ToQString(name));
        action->setCheckable(button.checkable);
        // The target is worked out at the click, so a SetCommandTarget made after the buttons were
        // added still counts.
        QObject::connect(action, &QAction::triggered, WhileAlive(this, [this, id = button.id] {
                             const HWND target =
                                 m_impl->target || !GetParent() ? m_impl->target : GetParent()->GetSafeHwnd();
                             tt::PostMessage(target, WM_COMMAND, id);
                         }));
        m_impl->SetCaption(m_impl->entries.emplace_back(button.id, action), button.caption);
    }
}

void CVQToolBar::AddButtonsWhenShown(std::function<std::vector<ToolButton>()> make)
{
    if (!m_impl->bar)
        return;
    if (m_impl->bar->isVisible()) {
        AddButtons(make());
        return;
    }
    // There is room for one waiting step, so an earlier one is run now; storing over it would lose
    // its buttons.
    m_impl->AddWaitingButtons();
    m_impl->bar->beforeFirstShow = WhileAlive(this, [this, make = std::move(make)] { AddButtons(make()); });
}

// A width of 200 with a narrowest of 80 lets the control range from 80 to 200. With a narrowest of
// 0, or one not below the width, it is fixed at 200, and a width of 0 leaves the control's own
// size.
void CVQToolBar::InsertControl(UINT id, CControl& control, std::string_view caption, int width, int narrowest)
{
    if (!m_impl->bar)
        return;
    m_impl->AddWaitingButtons();
    // The control's widget exists only once it is created, so this comes before WidgetOf.
    CreateInside(control, *this);
    QWidget* widget = WidgetOf(&control);
    const bool narrows = width > 0 && narrowest > 0 && narrowest < width;
    if (narrows) {
        // It takes its width where the bar has room, and gives way before anything is hidden.
        widget->setMinimumWidth(narrowest);
        widget->setMaximumWidth(width);
        widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
    } else if (width > 0) {
        widget->setFixedWidth(width);
    }

    // Caption and control share one holder, and so one action: showing, hiding or enabling the
    // entry affects both.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    auto* label = new QLabel(ToQString(caption));
    label->setBuddy(widget);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->setContentsMargins(3, 0, 3, 0);
    row->setSpacing(3);
    row->addWidget(label);
    row->addWidget(widget);
    // Makes the holder take its limits from the row, so that the control's range reaches the bar's
    // layout.
    if (narrows)
        row->setSizeConstraint(QLayout::SetMinAndMaxSize);
    holder->setSizePolicy(narrows ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_impl->entries.push_back({id, m_impl->bar->addWidget(holder), label});
}

void CVQToolBar::SetCommandTarget(HWND target)
{
    m_impl->target = target;
}

void CVQToolBar::SetToolBarTitle(std::string_view title)
{
    if (!m_impl->bar)
        return;
    m_impl->title->setText(ToQString(title));
    m_impl->titleAction->setVisible(!title.empty());
}

void CVQToolBar::SetToolBarTitleSet(const FontSetting& font, COLORREF color)
{
    if (!m_impl->bar)
        return;
    QPalette palette = m_impl->title->palette();
    palette.setColor(m_impl->title->foregroundRole(), ToQColor(color));
    m_impl->title->setPalette(palette);
    m_impl->title->setFont(ToQFont(font.Font()));
}

void CVQToolBar::SetToolBarColors(COLORREF text, COLORREF back1, COLORREF back2)
{
    if (!m_impl->bar)
        return;
    const auto name = [](COLORREF color) { return ToQColor(color).name(); };
    // The title keeps its own colour, which its palette sets.
    m_impl->bar->setStyleSheet(QString("QToolBar{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 %2)}"
                                       "QToolButton{color:%3}")
                                   .arg(name(back1), name(back2), name(text)));
    // Captions are labels, which the sheet's QToolButton rule does not reach, so they get the text
    // colour through their palettes.
    for (const Impl::Entry& entry : m_impl->entries)
        if (entry.caption) {
            QPalette palette = entry.caption->palette();
            palette.setColor(entry.caption->foregroundRole(), ToQColor(text));
            entry.caption->setPalette(palette);
        }
}

// An empty caption takes the text away, while an empty tip leaves the present tip as it is.
void CVQToolBar::SetButtonText(UINT id, std::string_view caption, std::string_view tip)
{
    const Impl::Entry* entry = m_impl->Find(id);
    if (!entry)
        return;
    m_impl->SetCaption(*entry, caption);
    if (tip.empty())
        return;
    entry->action->setToolTip(ToQString(tip));
    // The caption's parent is the holder made in InsertControl, so the tip covers the whole entry.
    if (entry->caption)
        entry->caption->parentWidget()->setToolTip(ToQString(tip));
}

void CVQToolBar::EnableButton(UINT id, bool enable)
{
    if (const Impl::Entry* entry = m_impl->Find(id))
        entry->action->setEnabled(enable);
}

void CVQToolBar::ShowButton(UINT id, bool show)
{
    if (const Impl::Entry* entry = m_impl->Find(id))
        entry->action->setVisible(show);
}

// Separators are entries too and follow along. The title is not one, and keeps its own state.
void CVQToolBar::ShowAllButtons(bool show)
{
    if (!m_impl->bar)
        return;
    m_impl->AddWaitingButtons();
    for (const Impl::Entry& entry : m_impl->entries)
        entry.action->setVisible(show);
}

bool CVQToolBar::GetButtonCheck(UINT id) const
{
    const Impl::Entry* entry = m_impl->Find(id);
    return entry && entry->action->isChecked();
}

void CVQToolBar::SetButtonCheck(UINT id, bool checked)
{
    if (const Impl::Entry* entry = m_impl->Find(id)) {
        // Qt keeps a check only on a checkable action, so checking a plain button makes it
        // checkable, while unchecking leaves it plain. setChecked does not send triggered, so no
        // command is posted.
        entry->action->setCheckable(entry->action->isCheckable() || checked);
        entry->action->setChecked(checked);
    }
}

// In the bar's own coordinates. The result is empty for an unknown id, for a hidden button, and
// for one whose action is visible while its widget is hidden for lack of room.
CRect CVQToolBar::GetButtonRect(UINT id) const
{
    const Impl::Entry* entry = m_impl->Find(id);
    if (!entry || !entry->action->isVisible())
        return {};
    // What the bar has no room for waits behind its overflow button. A button shown just now is placed first.
    if (QLayout* layout = m_impl->bar->layout())
        layout->activate();
    const QWidget* widget = m_impl->bar->widgetForAction(entry->action);
    return widget && widget->isHidden() ? CRect{} : FromQRect(m_impl->bar->actionGeometry(entry->action));
}

void CVQToolBar::PopupVQToolBarMenu(CWnd& owner, UINT id, const CMenu& menu)
{
    menu.TrackPopupMenu(ClientToScreen(GetButtonRect(id).BottomLeft()), owner);
}

void CVQBarStatic::OnDraw(CDC& dc)
{
    Draw(dc, m_pointer);
}

void CVQBarStatic::OnMouseMove(UINT, CPoint point)
{
    m_pointer = point;
    Invalidate();
}

void CVQBarStatic::OnMouseOut()
{
    // A place outside the control stands for no pointer, so the next Draw finds nothing under it.
    m_pointer = {-1, -1};
    Invalidate();
}

}  // namespace tt
