#include "base/Clock.h"
#include "frameworkapi/controls/Controls.h"
#include "platform/controls/drawn/Glyphs.h"
#include "platform/controls/widgets/Widgets.h"

#include <cmath>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tt {

using namespace platform;

namespace {

/// A box for one line that begins its text at the left once it only shows it, disabled or read-only: a longer text
/// that was put in while it could be typed in would keep its start scrolled out of sight. Once it can be typed in
/// again, the caret is at the end, where typing goes on.
class LineEdit : public QLineEdit {
protected:
    void changeEvent(QEvent* event) override
    {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange)
            setCursorPosition(!isEnabled() || isReadOnly() ? 0 : static_cast<int>(text().size()));
    }
};

/// Fields are sized in bytes, where a Chinese character counts twice.
class ByteLimit : public QValidator {
public:
    ByteLimit(int bytes, QObject* parent) : QValidator(parent), m_bytes(bytes) {}

    QValidator::State validate(QString& text, int& position) const override
    {
        if (const std::string bytes = FromQString(text); std::ssize(bytes) > m_bytes) {
            // The surplus is taken from what was just typed or pasted.
            const std::size_t after = FromQString(text.mid(position)).size();
            const std::size_t room = m_bytes - std::min<std::size_t>(after, m_bytes);
            const QString before = ToQString(CutText(FromQString(text.left(position)), room));
            text = ToQString(CutText(FromQString(before + text.mid(position)), m_bytes));
            position = static_cast<int>(before.size());
        }
        return Acceptable;
    }

private:
    int m_bytes;
};

class NumberBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::lineEdit;

    /// What the text says. Qt's own value lags behind while the text is empty or out of range, and a price that the
    /// user no longer sees must never be sent.
    double Typed() const { return std::clamp(ToDouble(FromQString(cleanText())), minimum(), maximum()); }

    /// A box of whole numbers, a share count as a rule. Qt is given room for decimals all the same: a point typed
    /// into it stays, with what follows, as typed, rather than being refused or dropped so that "19.90" would read
    /// 1990. Such a text holds no number of the box; it shows in red until it is mended.
    void SetWhole(bool whole)
    {
        m_whole = whole;
        if (whole)
            setDecimals(kWholeRoom);
        ShowWhetherNumber();
    }
    bool IsWhole() const { return m_whole; }
    int ShownDecimals() const { return m_whole ? 0 : decimals(); }
    /// False while a box of whole numbers holds a fraction.
    bool HoldsNumber() const
    {
        const double typed = Typed();
        return !m_whole || typed == std::floor(typed);
    }

    void ShowWhetherNumber()
    {
        QPalette palette = lineEdit()->palette();
        palette.setColor(QPalette::Text, HoldsNumber() ? this->palette().color(QPalette::Text) : QColor(Qt::red));
        lineEdit()->setPalette(palette);
    }

    void stepBy(int steps) override
    {
        const double before = Typed();
        setValue(before + steps * step);
        selectAll();
        Notify(stepped, before);
    }

    QSize sizeHint() const override
    {
        const int digits = static_cast<int>(std::min<qsizetype>(textFromValue(maximum()).size(), kMostDigits));
        return {fontMetrics().horizontalAdvance('0') * (digits + 1) + kButtonsWidth,
                QDoubleSpinBox::sizeHint().height()};
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

    std::function<void(double)> stepped;
    double step = 1;

protected:
    QString textFromValue(double value) const override
    {
        if (!m_whole)
            return QDoubleSpinBox::textFromValue(value);
        if (value == std::floor(value))
            return locale().toString(static_cast<qlonglong>(value));
        // A fraction stays as it was typed, its last zeros too, to be mended.
        if (const QString typed = lineEdit()->text(); ToDouble(FromQString(typed)) == value)
            return typed;
        return locale().toString(value, 'f', QLocale::FloatingPointShortest);
    }

    void fixup(QString& text) const override
    {
        text = textFromValue(std::clamp(ToDouble(FromQString(text)), minimum(), maximum()));
    }

    // A wheel that merely passes over the box must not change it.
    void wheelEvent(QWheelEvent* event) override { hasFocus() ? QDoubleSpinBox::wheelEvent(event) : event->ignore(); }

    void resizeEvent(QResizeEvent* event) override
    {
        QDoubleSpinBox::resizeEvent(event);
        CentreDigits();
    }

    void changeEvent(QEvent* event) override
    {
        QDoubleSpinBox::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            CentreDigits();
    }

private:
    /// A line edit centres the font's whole line in its field. A font taller than the field, as a ticket's large
    /// figures are, keeps room for Chinese above the digits, which then stand low: the digits are centred instead,
    /// by letting the line start above the field, so that nothing of them is cut.
    void CentreDigits()
    {
        QLineEdit* edit = lineEdit();
        const QFontMetrics metrics(edit->font());
        const int field = edit->height();
        if (metrics.height() <= field) {
            edit->setTextMargins({});
            return;
        }
        const QRect digit = metrics.tightBoundingRect("0");
        // Where the line edit puts the baseline, for a field that starts `shift` above its own top.
        const auto digitMiddle = [&](int shift) {
            return -shift + (field + shift - metrics.height() + 1) / 2 + metrics.ascent() + digit.center().y();
        };
        int best = 0;
        for (int shift = 1; shift <= metrics.height(); ++shift)
            if (std::abs(2 * digitMiddle(shift) - (field - 1)) < std::abs(2 * digitMiddle(best) - (field - 1)))
                best = shift;
        edit->setTextMargins(0, -best, 0, 0);
    }

    static constexpr int kMostDigits = 12;
    static constexpr int kButtonsWidth = 26;
    /// The decimals that a box of whole numbers keeps of what is typed into it.
    static constexpr int kWholeRoom = 8;
    bool m_whole = false;
};

NumberBox* BoxOf(const CNumberEdit* edit)
{
    return static_cast<NumberBox*>(WidgetOf(edit));
}

/// A date or a time. Qt's size leaves too little room beside the calendar button of the Fusion style, which cut the
/// last digit off: two digits more, and never squeezed.
class DateTimeBox : public QDateTimeEdit {
public:
    explicit DateTimeBox(bool date)
        : QDateTimeEdit(date ? QVariant(QDate(2000, 1, 1)) : QVariant(QTime(0, 0)),
                        date ? QMetaType::QDate : QMetaType::QTime)
    {
    }

    QSize sizeHint() const override
    {
        return QDateTimeEdit::sizeHint() + QSize(2 * fontMetrics().horizontalAdvance('0'), 0);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

bool CEdit::Attach(CWnd* parent, int id)
{
    auto* edit = new LineEdit;
    if (!AttachControl(*this, edit, parent, id))
        return false;
    QObject::connect(edit, &QLineEdit::textChanged, WhileAlive(this, [this] { OnChange(); }));
    return true;
}

void CEdit::LimitText(int bytes)
{
    if (auto* edit = Body<QLineEdit>(this))
        edit->setValidator(bytes > 0 ? new ByteLimit(bytes, edit) : nullptr);
}

void CEdit::SetPassword(bool on)
{
    if (auto* edit = Body<QLineEdit>(this))
        edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CEdit::SelectAll()
{
    if (auto* edit = Body<QLineEdit>(this))
        edit->selectAll();
}

void CEdit::SetSel(int start, int end)
{
    auto* edit = Body<QLineEdit>(this);
    if (!edit)
        return;
    start = std::clamp(start, 0, static_cast<int>(edit->text().size()));
    edit->setSelection(start, std::clamp(end, start, static_cast<int>(edit->text().size())) - start);
}

int CVQEdit::OnCreate()
{
    if (!m_edit.Create(this))
        return -1;
    WidgetOf(this)->setFocusProxy(WidgetOf(&m_edit));
    return CVQWnd::OnCreate();
}

void CVQEdit::OnSize(CSize)
{
    m_edit.MoveWindow(GetClientRect());
}

void CVQEdit::OnDraw(CDC& dc)
{
    // Seen at the box's rounded corners.
    dc.FillSolidRect(GetClientRect(), DialogBackground(*this));
}

void CVQEdit::SetWindowText(std::string_view text)
{
    m_edit.SetWindowText(text);
}

std::string CVQEdit::GetWindowText() const
{
    return m_edit.GetWindowText();
}

bool CTextBox::Attach(CWnd* parent, int id)
{
    auto* box = new QPlainTextEdit;
    box->setTabChangesFocus(true);
    if (!AttachControl(*this, box, parent, id))
        return false;
    QObject::connect(box, &QPlainTextEdit::textChanged, WhileAlive(this, [this] { OnChange(); }));
    return true;
}

bool CNumberEdit::Attach(CWnd* parent, int id)
{
    auto* box = new NumberBox;
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    box->setLocale(plain);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setKeyboardTracking(false);
    if (!AttachControl(*this, box, parent, id))
        return false;
    SetFormat(m_format);

    const auto changed = WhileAlive(this, [this] { OnChange(); });
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, changed);
    QObject::connect(box->lineEdit(), &QLineEdit::textChanged, box, [box] { box->ShowWhetherNumber(); });
    box->stepped = [this, changed](double before) {
        const WndRef<CNumberEdit> self = this;
        const DispatchScope scope;
        changed();
        if (self.get())
            Notify(onStep, before);
    };
    return true;
}

void CNumberEdit::SetFormat(const VQPROPERTY_FORMAT& format)
{
    m_format = format;
    NumberBox* box = BoxOf(this);
    if (!box)
        return;
    // Kept apart from Qt's step, whose setter rewrites the text: some boxes change the step with each typed digit.
    box->step = format.step;
    // Setting these rewrites the text, and tickets set the format on a timer while the user types.
    const bool whole = format.decimals == 0;
    if (box->ShownDecimals() != format.decimals || box->IsWhole() != whole || box->minimum() != format.minimum ||
        box->maximum() != format.maximum) {
        const double typed = box->Typed();
        const bool number = box->HoldsNumber();
        const QString text = box->lineEdit()->text();
        box->setDecimals(format.decimals);
        box->SetWhole(whole);
        box->setRange(format.minimum, format.maximum);
        box->setValue(typed);
        // A fraction in a box of whole numbers stays as it was typed, to be mended.
        if (!number && whole)
            box->lineEdit()->setText(text);
    }
}

double CNumberEdit::GetValue() const
{
    const NumberBox* box = BoxOf(this);
    // A fraction in a box of whole numbers is no number of it: nothing is ordered from it until it is mended.
    if (box && !box->HoldsNumber())
        return 0;
    return m_format.Limit(box ? box->Typed() : 0);
}

bool CNumberEdit::HoldsNumber() const
{
    const NumberBox* box = BoxOf(this);
    return !box || box->HoldsNumber();
}

void CNumberEdit::SetValue(double value)
{
    // "10." and "10.5" stay as they are being typed.
    if (NumberBox* box = BoxOf(this); box && m_format.Limit(value) != GetValue())
        box->setValue(m_format.Limit(value));
}

void CNumberEdit::SelectAll()
{
    if (NumberBox* box = BoxOf(this))
        box->selectAll();
}

std::string CNumberEdit::GetText() const
{
    const NumberBox* box = BoxOf(this);
    return box ? FromQString(box->lineEdit()->text()) : std::string();
}

void CNumberEdit::SetTypedText(std::string_view text)
{
    if (NumberBox* box = BoxOf(this)) {
        box->lineEdit()->setText(ToQString(text));
        OnChange();
    }
}

int CNumberEdit::GetCaret() const
{
    const NumberBox* box = BoxOf(this);
    return box ? box->lineEdit()->cursorPosition() : 0;
}

void CNumberEdit::SetCaret(int position)
{
    if (NumberBox* box = BoxOf(this))
        box->lineEdit()->setCursorPosition(position);
}

bool CComboBox::Attach(CWnd* parent, int id)
{
    auto* combo = new QComboBox;
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    if (!AttachControl(*this, combo, parent, id))
        return false;
    const auto changedIfEditable = [this, combo](bool editable) {
        return WhileAlive(this, [=, this] {
            if (combo->isEditable() == editable)
                OnChange();
        });
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, changedIfEditable(false));
    QObject::connect(combo, &QComboBox::editTextChanged, changedIfEditable(true));
    return true;
}

void CComboBox::SetItems(const std::vector<std::string>& items)
{
    if (auto* combo = Body<QComboBox>(this)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
    for (const std::string& item : items)
        AddString(item);
}

int CComboBox::AddString(std::string_view text, LPARAM data, const CBitmap& picture)
{
    auto* combo = Body<QComboBox>(this);
    if (!combo)
        return -1;
    const QSignalBlocker quiet(combo);
    const int selected = combo->currentIndex();
    if (!picture.IsNull())
        combo->setIconSize({picture.Size().cx, picture.Size().cy});
    combo->addItem(picture.IsNull() ? QIcon() : ToQIcon(picture), ToQString(text), static_cast<qlonglong>(data));
    combo->setCurrentIndex(selected);
    return combo->count() - 1;
}

int CComboBox::GetCount() const
{
    const auto* combo = Body<QComboBox>(this);
    return combo ? combo->count() : 0;
}

int CComboBox::GetCurSel() const
{
    const auto* combo = Body<QComboBox>(this);
    return combo ? combo->currentIndex() : -1;
}

void CComboBox::SetCurSel(int index)
{
    if (auto* combo = Body<QComboBox>(this)) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

std::string CComboBox::GetLBText(int index) const
{
    const auto* combo = Body<QComboBox>(this);
    return combo ? FromQString(combo->itemText(index)) : std::string();
}

LPARAM CComboBox::GetItemData(int index) const
{
    const auto* combo = Body<QComboBox>(this);
    return combo ? combo->itemData(index).toLongLong() : 0;
}

void CComboBox::SetEditable(bool on)
{
    if (auto* combo = Body<QComboBox>(this))
        combo->setEditable(on);
}

void CComboBox::SetPenStyleItems()
{
    SetItems({});
    for (int style = 0; const std::string_view name : kPenStyleNames)
        AddString(name, 0, PenStyleSample(style++, 48));
}

CDateTimeCtrl::CDateTimeCtrl(Kind kind) : m_kind(kind) {}

bool CDateTimeCtrl::Attach(CWnd* parent, int id)
{
    auto* edit = new DateTimeBox(m_kind == Kind::Date);
    edit->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    edit->setDisplayFormat(m_kind == Kind::Date ? "yyyy-MM-dd" : "HH:mm:ss");
    edit->setCalendarPopup(m_kind == Kind::Date);
    if (!AttachControl(*this, edit, parent, id))
        return false;
    SetValue(0);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, WhileAlive(this, [this] { OnChange(); }));
    return true;
}

int CDateTimeCtrl::GetValue() const
{
    const auto* edit = Body<QDateTimeEdit>(this);
    if (!edit)
        return 0;
    const QDate date = edit->date();
    return m_kind == Kind::Date ? MakeDate(date.year(), date.month(), date.day())
                                : SecondsToTime(edit->time().msecsSinceStartOfDay() / 1000);
}

void CDateTimeCtrl::SetValue(int value)
{
    auto* edit = Body<QDateTimeEdit>(this);
    if (!edit || value == GetValue())
        return;
    const QSignalBlocker quiet(edit);
    if (m_kind == Kind::Date) {
        const int date = IsValidDate(value) ? value : Clock::Today();
        edit->setDate({YearOf(date), MonthOf(date), DayOf(date)});
    } else {
        const QTime time(HourOf(value), MinuteOf(value), SecondOf(value));
        edit->setTime(time.isValid() ? time : QTime(0, 0));
    }
}

}  // namespace tt
