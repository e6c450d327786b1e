#include "frameworkapi/controls/HtmlView.h"

#include "base/Paths.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/controls/widgets/Widgets.h"

#include <QMenu>
#include <QTextBrowser>
#include <QUrl>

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
        if (onContextMenu)
            return;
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

void CHtmlView::SetPageColors(COLORREF text, COLORREF back, COLORREF link)
{
    m_text = text;
    m_back = back;
    m_link = link;
    ApplyColors();
}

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
    browser->document()->setDefaultStyleSheet(QString("a { color: %1; }").arg(CssColor(m_link)));
}

}  // namespace tt
