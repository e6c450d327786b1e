/*
 * Wraps two Qt text widgets as controls: a page viewer and a rich text editor. Both keep their
 * colours in members and turn them into style sheets, so colours set before the widget exists take
 * effect when Attach applies them. A clicked link leaves the viewer as a signal and goes to RunIE
 * or to the owner's onNavigate, depending on its address. Command offers some of the same setters
 * under text names. Without a widget, setters change no page and getters return an empty or zero
 * result.
 */
#include "frameworkapi/controls/HtmlView.h"

#include "base/Paths.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/controls/widgets/Widgets.h"

#include <QMenu>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QUrl>

#include <cmath>

namespace tt {

using namespace platform;

bool IsWebAddress(std::string_view address)
{
    const QUrl url(ToQString(address).trimmed());
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

bool CHtmlView::Attach(CWnd* parent, int id)
{
    auto* browser = new QTextBrowser;
    // Links are ours to follow: the browser would fetch and show anything.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({PathToQString(DataRoot())});
    if (!AttachControl(*this, browser, parent, id))
        return false;
    // The window handle is captured beside the object and tested first: if the window is gone, the
    // slot returns before it touches any member.
    QObject::connect(browser, &QTextBrowser::anchorClicked, [this, window = GetSafeHwnd()](const QUrl& url) {
        if (!IsWindow(window))
            return;
        const DispatchScope scope;
        const std::string address = FromQString(url.toString());
        if (IsWebAddress(address))
            RunIE(address);
        else
            Notify(onNavigate, address);
    });
    // The view's own menu, unless its owner has one: that comes as the right button's context menu.
    browser->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(browser, &QWidget::customContextMenuRequested, [this, browser](const QPoint& point) {
        // With an owner's handler this slot stands back, and OnContextMenu tells the owner
        // instead; otherwise two menus would open for one click.
        if (onContextMenu)
            return;
        // Qt leaves the menu to the caller to delete. exec() returns when the menu closes, so the
        // pointer frees it after use.
        const std::unique_ptr<QMenu> menu(browser->createStandardContextMenu(point));
        menu->exec(browser->viewport()->mapToGlobal(point));
    });
    ApplyColors();
    return true;
}

void CHtmlView::OnContextMenu(CPoint screenPoint)
{
    if (onContextMenu)
        Notify(onContextMenu, screenPoint);
    else
        CControl::OnContextMenu(screenPoint);
}

void CHtmlView::SetPage(std::string_view html)
{
    if (auto* browser = Body<QTextBrowser>(this))
        browser->setHtml(ToQString(html));
}

void CHtmlView::SetPlainText(std::string_view text)
{
    if (auto* browser = Body<QTextBrowser>(this))
        browser->setPlainText(ToQString(text));
}

std::string CHtmlView::GetShownText() const
{
    const auto* browser = Body<QTextBrowser>(this);
    return browser ? FromQString(browser->toPlainText()) : std::string();
}

// The height that shows the whole page without scrolling: the document's height rounded up, plus
// the frame above and below. A document of 100.2 in a frame of 1 gives 101 + 2 = 103.
int CHtmlView::GetContentHeight() const
{
    const auto* browser = Body<QTextBrowser>(this);
    if (!browser)
        return 0;
    // Laid out at the width that the view gave it: asking lays out no more than showing it would.
    return static_cast<int>(std::ceil(browser->document()->size().height())) + 2 * browser->frameWidth();
}

void CHtmlView::ScrollToAnchor(std::string_view name)
{
    if (auto* browser = Body<QTextBrowser>(this))
        browser->scrollToAnchor(ToQString(name));
}

void CHtmlView::SetPageColors(COLORREF text, COLORREF back, COLORREF link)
{
    m_text = text;
    m_back = back;
    m_link = link;
    ApplyColors();
}

// Returns 1 for a name it knows and 0 for any other. The name decides how the value is read, so a
// caller must pass the type that belongs to it: a colour for the first two, a C string for the
// page, where null empties the view.
CommandValue CHtmlView::Command(std::string_view name, CommandValue value)
{
    if (name == "设置链接颜色") {
        m_link = value.As<COLORREF>();
        ApplyColors();
    } else if (name == "设置背景颜色") {
        m_back = value.As<COLORREF>();
        ApplyColors();
    } else if (name == "设置日志状态") {
        const char* page = value.As<const char*>();
        SetPage(page ? page : "");
    } else {
        return 0;
    }
    return 1;
}

void CHtmlView::ApplyColors()
{
    auto* browser = Body<QTextBrowser>(this);
    if (!browser)
        return;
    browser->setStyleSheet(
        QString("QTextBrowser { color: %1; background: %2; }").arg(CssColor(m_text), CssColor(m_back)));
    // The widget's sheet does not colour links inside the page, so they get a sheet on the
    // document. Qt applies that one while it reads HTML, so the link colour has to be set before
    // the page.
    browser->document()->setDefaultStyleSheet(QString("a { color: %1; }").arg(CssColor(m_link)));
}

bool CHtmlEdit::Attach(CWnd* parent, int id)
{
    auto* editor = new QTextEdit;
    editor->setAcceptRichText(true);
    // A pasted page keeps its look, but nothing that it names is fetched.
    editor->setTabChangesFocus(false);
    if (!AttachControl(*this, editor, parent, id))
        return false;
    // Qt sends textChanged for text set by code too, so SetPage and SetPlainText also lead to
    // OnChange.
    QObject::connect(editor, &QTextEdit::textChanged, WhileAlive(this, [this] { OnChange(); }));
    ApplyColors();
    return true;
}

void CHtmlEdit::SetPage(std::string_view html)
{
    if (auto* editor = Body<QTextEdit>(this)) {
        editor->setHtml(ToQString(html));
        // Cleared after the text is in, so that IsModified tells of changes since the last load
        // and not of the load itself.
        editor->document()->setModified(false);
    }
}

void CHtmlEdit::SetPlainText(std::string_view text)
{
    if (auto* editor = Body<QTextEdit>(this)) {
        editor->setPlainText(ToQString(text));
        editor->document()->setModified(false);
    }
}

std::string CHtmlEdit::GetPage() const
{
    const auto* editor = Body<QTextEdit>(this);
    return editor ? FromQString(editor->toHtml()) : std::string();
}

std::string CHtmlEdit::GetPlainText() const
{
    const auto* editor = Body<QTextEdit>(this);
    return editor ? FromQString(editor->toPlainText()) : std::string();
}

bool CHtmlEdit::IsModified() const
{
    const auto* editor = Body<QTextEdit>(this);
    return editor && editor->document()->isModified();
}

// Reads the format at the cursor and flips one property of it, so a selection of mixed styles goes
// one way as a whole. The change carries just that property, and merging it leaves font, size and
// colour as they were.
void CHtmlEdit::ToggleStyle(Style style)
{
    auto* editor = Body<QTextEdit>(this);
    if (!editor)
        return;
    const QTextCharFormat current = editor->currentCharFormat();
    QTextCharFormat change;
    switch (style) {
    // Any weight above normal counts as bold: 600 goes back to 400, and 400 goes to 700.
    case Style::Bold: change.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold); break;
    case Style::Italic: change.setFontItalic(!current.fontItalic()); break;
    case Style::Underline: change.setFontUnderline(!current.fontUnderline()); break;
    }
    editor->mergeCurrentCharFormat(change);
}

void CHtmlEdit::SetSelectionColor(COLORREF color)
{
    auto* editor = Body<QTextEdit>(this);
    if (!editor)
        return;
    QTextCharFormat change;
    // COLORREF keeps red in its lowest byte, unlike QColor's packed form, so the channels are
    // handed over one by one.
    change.setForeground(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    editor->mergeCurrentCharFormat(change);
}

void CHtmlEdit::SetPageColors(COLORREF text, COLORREF back)
{
    m_text = text;
    m_back = back;
    ApplyColors();
}

// Follows the same contract as the viewer's Command, 1 for a known name and 0 otherwise, but with
// its own names. A null page empties the editor.
CommandValue CHtmlEdit::Command(std::string_view name, CommandValue value)
{
    if (name == "设置日志界面") {
        m_back = value.As<COLORREF>();
        ApplyColors();
    } else if (name == "设置日志内容") {
        const char* page = value.As<const char*>();
        SetPage(page ? page : "");
    } else {
        return 0;
    }
    return 1;
}

void CHtmlEdit::ApplyColors()
{
    if (auto* editor = Body<QTextEdit>(this))
        editor->setStyleSheet(
            QString("QTextEdit { color: %1; background: %2; }").arg(CssColor(m_text), CssColor(m_back)));
}

}  // namespace tt
