#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Bitmap.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UserScript.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <optional>

namespace tt {

using namespace platform;

namespace {

constexpr UINT kButtonBits = 0x0F, kIconBits = 0xF0;

struct Button {
    int id;
    std::string text;
};

std::vector<Button> ButtonsFor(UINT flags, const std::vector<std::string>& texts)
{
    std::vector<Button> custom;
    for (const std::string& text : texts)
        custom.push_back({IDCUSTOM + static_cast<int>(custom.size()), text});
    if (!custom.empty())
        return custom;
    const Button ok{IDOK, "确定"}, cancel{IDCANCEL, "取消"}, yes{IDYES, "是(&Y)"}, no{IDNO, "否(&N)"};
    switch (flags & kButtonBits) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    default: return {ok};
    }
}

std::optional<StockIcon> IconFor(UINT flags)
{
    switch (flags & kIconBits) {
    case MB_ICONERROR: return StockIcon::Error;
    case MB_ICONQUESTION: return StockIcon::Question;
    case MB_ICONWARNING: return StockIcon::Warning;
    case MB_ICONINFORMATION: return StockIcon::Information;
    default: return std::nullopt;
    }
}

/// The program's own pictures: Qt's standard ones are looked for first in the desktop's icon theme, whose folders the
/// first box would read on the window thread (648.7 ms beside a busy disk).
void ShowIcon(QMessageBox& box, UINT flags)
{
    const std::optional<StockIcon> icon = IconFor(flags);
    if (!icon)
        return;
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(QPixmap::fromImage(ToQImage(CBitmap::Sketch(*icon, {size, size}))));
}

/// The desktop draws the caption in the title bar beside its buttons, which a box as narrow as a short text leaves no
/// room for: "Date Query!!!" showed its caption as "...".
void MakeRoomForCaption(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 120;
    QFont title = box.font();
    title.setBold(true);
    const int wanted = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

int Ask(const CWnd* parent, std::string_view text, std::string_view caption, UINT flags,
        const std::vector<Button>& buttons)
{
    // A line ends at "\r\n" or "\n\r", as old texts write it, not at each of the two.
    const QString shown = ToQString(text)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), shown, QMessageBox::NoButton, DialogParent(parent));
    ShowIcon(box, flags);
    // Texts come from servers too; none of them is markup.
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> widgets;
    // One role for all keeps them in the given order on every desktop.
    for (const Button& button : buttons)
        widgets << box.addButton(ToQString(button.text), QMessageBox::ActionRole);
    box.setDefaultButton(widgets.value(flags & MB_DEFBUTTON2 ? 1 : 0, widgets.front()));
    if (buttons.front().id == IDCUSTOM) {
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
        box.escapeButton()->hide();
    } else {
        box.setEscapeButton(widgets.back());
    }
    MakeRoomForCaption(box);
    box.exec();
    // The desktop may hand the keyboard to the main window; it belongs to the window that asked.
    if (QWidget* owner = box.parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
    const qsizetype pressed = widgets.indexOf(box.clickedButton());
    return pressed < 0 ? IDCANCEL : buttons[pressed].id;
}

}  // namespace

int VQMessageBox(const CWnd* parent, std::string_view text, std::string_view caption, UINT flags,
                 const std::vector<std::string>& buttons)
{
    const DispatchScope scope;
    const HWND owner = parent ? parent->GetSafeHwnd() : 0;
    CWnd::ReleaseCapture();
    CWnd::HideToolTip();
    const UserScript* script = ActiveUserScript();
    const int answer = script ? script->answerBox(text, caption, flags)
                              : Ask(parent, text, caption, flags, ButtonsFor(flags, buttons));
    // Nothing may go ahead for a window that died while the question was open.
    return owner != 0 && !IsWindow(owner) ? IDCANCEL : answer;
}

bool AskYesNo(const CWnd* parent, std::string_view text, std::string_view caption)
{
    return VQMessageBox(parent, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace tt
