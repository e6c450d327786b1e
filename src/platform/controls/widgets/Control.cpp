// What all controls share, and those that only show something.

#include "frameworkapi/controls/Controls.h"
#include "platform/controls/widgets/Widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>

namespace tt {

using namespace platform;

// Puts the framework's controls on top of Qt widgets: a call looks up the widget behind the
// window, with WidgetOf for any kind or Body for one type, and hands the value on in Qt's terms.
// Create relies on each class's Attach to build that widget and only then sets the text. A change
// reported by Qt comes back through OnChange to the onChange handler. Setting the text, tabs or
// selected tab from code blocks the widget's signals meanwhile, so it does not come back as a
// change.
COLORREF platform::DialogBackground(const CWnd& window)
{
    const QWidget* widget = WidgetOf(&window);
    return widget ? FromQColor(widget->palette().color(QPalette::Window)) : COLOR_BTNFACE;
}

void platform::UseLightPalette(CWnd& control)
{
    // Qt derives the remaining roles from these two colours, button and window, so only the
    // highlight pair has to be set by hand.
    QPalette palette(ToQColor(COLOR_BTNFACE), ToQColor(COLOR_BTNFACE));
    palette.setColor(QPalette::Highlight, ToQColor(COLOR_HIGHLIGHT));
    palette.setColor(QPalette::HighlightedText, ToQColor(COLOR_HIGHLIGHTTEXT));
    if (QWidget* widget = WidgetOf(&control))
        widget->setPalette(palette);
}

void platform::CreateInside(CWnd& window, CWnd& parent)
{
    // A window that already exists is only moved to the new parent; creating is for one without a
    // handle.
    if (window.GetSafeHwnd())
        window.SetParent(&parent);
    else if (auto* control = dynamic_cast<CControl*>(&window))
        control->Create(&parent);
    else
        window.Create(&parent, {}, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // Qt hides a widget whose parent changes, so it has to be shown again.
    window.ShowWindow();
}

bool CControl::Create(CWnd* parent, std::string_view text, int id)
{
    // The text has to wait for Attach, since SetWindowText chooses its setter by the type of the
    // widget.
    if (!Attach(parent, id))
        return false;
    if (!text.empty())
        SetWindowText(text);
    return true;
}

CSize CControl::GetPreferredSize() const
{
    const QWidget* widget = WidgetOf(this);
    return widget ? CSize{widget->sizeHint().width(), widget->sizeHint().height()} : CSize{};
}

void CControl::SetControlFont(const CFont& font)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setFont(ToQFont(font));
}

void CControl::SetTextColor(COLORREF color)
{
    QWidget* widget = WidgetOf(this);
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // The disabled group is left out, so that a disabled control still looks disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, ToQColor(color));
    }
    widget->setPalette(palette);
}

void CControl::SetTip(std::string_view tip)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setToolTip(ToQString(tip));
}

void CControl::SetWindowText(std::string_view text)
{
    const QString shown = ToQString(text);
    const QSignalBlocker quiet(WidgetOf(this));
    // A combo box that cannot be edited only moves to an item with this very text and otherwise
    // stays as it is. An empty text gives a progress bar its percentage back.
    if (auto* label = Body<QLabel>(this))
        label->setText(shown);
    else if (auto* button = Body<QAbstractButton>(this))
        button->setText(shown);
    else if (auto* edit = Body<QLineEdit>(this)) {
        edit->setText(shown);
        // A box that only shows its text begins it at the left, where a longer text's start would otherwise scroll
        // out of sight; one that is typed in keeps the caret at the end.
        if (!edit->isEnabled() || edit->isReadOnly())
            edit->setCursorPosition(0);
    } else if (auto* box = Body<QPlainTextEdit>(this))
        box->setPlainText(shown);
    else if (auto* combo = Body<QComboBox>(this))
        combo->setCurrentText(shown);
    else if (auto* bar = Body<QProgressBar>(this))
        bar->setFormat(shown.isEmpty() ? QStringLiteral("%p%") : shown);
    else
        CWnd::SetWindowText(text);
}

std::string CControl::GetWindowText() const
{
    // Qt parts lines with "\n" alone, callers get "\r\n": "a\nb" comes back as four characters.
    if (const auto* box = Body<QPlainTextEdit>(this))
        return FromQString(box->toPlainText().replace('\n', QLatin1String("\r\n")));
    if (const auto* combo = Body<QComboBox>(this))
        return FromQString(combo->currentText());
    const QWidget* widget = WidgetOf(this);
    // Read by name, this serves labels, buttons and line edits alike. A progress bar answers with
    // what it shows: "%p%" at 30 of 100 reads "30%".
    const QVariant text = widget ? widget->property("text") : QVariant();
    return text.isValid() ? FromQString(text.toString()) : CWnd::GetWindowText();
}

void CControl::OnChange()
{
    Notify(onChange);
}

void CControl::OnSetFocus(CWnd*)
{
    Notify(onFocus, true);
}

void CControl::OnKillFocus(CWnd*)
{
    Notify(onFocus, false);
}

bool CStatic::Attach(CWnd* parent, int id)
{
    auto* label = new QLabel;
    // Otherwise Qt guesses the format, and a text with tags would be shown as rich text.
    label->setTextFormat(Qt::PlainText);
    return AttachControl(*this, label, parent, id);
}

void CStatic::SetPicture(const CBitmap& picture)
{
    // A label holds either a picture or a text, so each replaces the other.
    if (auto* label = Body<QLabel>(this))
        label->setPixmap(QPixmap::fromImage(ToQImage(picture)));
}

void CStatic::SetWordWrap(bool on)
{
    if (auto* label = Body<QLabel>(this))
        label->setWordWrap(on);
}

bool CVQProgress::Attach(CWnd* parent, int id)
{
    auto* bar = new QProgressBar;
    // A new bar stands below its minimum and shows no text until it is given a value.
    bar->setValue(0);
    return AttachControl(*this, bar, parent, id);
}

void CVQProgress::SetPos(int done, int total)
{
    Post([this, done, total] {
        auto* bar = Body<QProgressBar>(this);
        // Qt takes a range of 0 to 0 for a busy bar without an end, so a total of 0 becomes 1.
        bar->setRange(0, std::max(total, 1));
        // 7 done of 5 shows as 5.
        bar->setValue(std::clamp(done, 0, bar->maximum()));
    });
}

bool CTabCtrl::Attach(CWnd* parent, int id)
{
    auto* tabs = new QTabBar;
    tabs->setExpanding(false);
    const bool attached = AttachControl(*this, tabs, parent, id);
    if (attached)
        QObject::connect(tabs, &QTabBar::currentChanged, WhileAlive(this, [this] { OnChange(); }));
    return attached;
}

void CTabCtrl::SetItems(const std::vector<std::string>& captions)
{
    auto* tabs = Body<QTabBar>(this);
    if (!tabs)
        return;
    // Qt selects the first tab added to an empty bar, so the selection ends at 0, or at -1 without
    // captions, and OnChange is not called for it.
    const QSignalBlocker quiet(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (const std::string& caption : captions)
        tabs->addTab(ToQString(caption));
}

int CTabCtrl::GetCurSel() const
{
    const auto* tabs = Body<QTabBar>(this);
    return tabs ? tabs->currentIndex() : -1;
}

void CTabCtrl::SetCurSel(int index)
{
    if (auto* tabs = Body<QTabBar>(this)) {
        const QSignalBlocker quiet(tabs);
        // Qt ignores an index that has no tab, and the selection stays.
        tabs->setCurrentIndex(index);
    }
}

}  // namespace tt
