/*
 * Fetches a web page asynchronously and hands its text, or the reason for a failure, to a
 * callback, and resolves links against a page's address. Every outcome goes through one closure,
 * which drops the result when the owner window is gone. PageText turns the body into GBK on the
 * way.
 */
#include "frameworkapi/net/WebPage.h"

#include "base/Format.h"
#include "frameworkapi/controls/HtmlView.h"
#include "platform/ui/QtBridge.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

namespace tt {

namespace {

/// One for the window thread, where every fetch starts and ends.
QNetworkAccessManager& Network()
{
    // Held by a pointer that is never deleted, so no destructor runs at exit.
    static auto* network = [] {
        auto* made = new QNetworkAccessManager;
        made->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return made;
    }();
    return *network;
}

/// The page's text as GBK: the site names its character set in the head or in the page; GBK when it names none.
std::string PageText(const QByteArray& body, const QString& contentType)
{
    static const QRegularExpression charset(R"(charset\s*=\s*["']?([A-Za-z0-9_-]+))",
                                            QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch named = charset.match(contentType);
    // The header's name wins over the page's. Latin-1 maps each byte to one character, so the
    // search works before the character set is known.
    if (!named.hasMatch())
        named = charset.match(QString::fromLatin1(body.left(2048)));
    const QString name = named.hasMatch() ? named.captured(1).toLower() : QString();
    if (name == "utf-8" || name == "utf8")
        return platform::FromQString(QString::fromUtf8(body));
    if (name == "iso-8859-1" || name == "us-ascii")
        return platform::FromQString(QString::fromLatin1(body));
    return body.toStdString();
}

}  // namespace

void FetchWebPage(std::string_view address, HWND owner, std::function<void(Result<WebPage>)> done)
{
    const auto finish = [owner, done = std::move(done)](Result<WebPage> result) {
        if (!IsWindow(owner))
            return;
        const platform::DispatchScope scope;
        done(std::move(result));
    };
    if (!IsWebAddress(address)) {
        // Here the callback runs before FetchWebPage returns.
        finish(Failure{Format("不是网页地址: %s", address)});
        return;
    }
    QNetworkReply* reply = Network().get(QNetworkRequest(QUrl(platform::ToQString(address))));
    // A page that promises or sends more than a page can be is cut off at once.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the received count is tested too. The
        // abort still emits finished, and the caller gets the error text.
        if (received > static_cast<qint64>(kLongestWebPage) || total > static_cast<qint64>(kLongestWebPage))
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        // Deferred, because the reply is still emitting this signal and is read below.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            finish(Failure{platform::FromQString(reply->errorString())});
            return;
        }
        const QByteArray body = reply->readAll();
        if (body.size() > static_cast<qsizetype>(kLongestWebPage)) {
            finish(Failure{"网页太大"});
            return;
        }
        // After redirects this is the address that the page came from, not the one asked for.
        finish(WebPage{platform::FromQString(reply->url().toString()),
                       PageText(body, reply->header(QNetworkRequest::ContentTypeHeader).toString())});
    });
}

std::string ResolveWebLink(std::string_view page, std::string_view link)
{
    // A link with a scheme comes back unchanged; otherwise "b.html" on a page at /news/a.html
    // becomes /news/b.html on the same host.
    const QUrl target(platform::ToQString(link));
    if (!target.scheme().isEmpty())
        return std::string(link);
    return platform::FromQString(QUrl(platform::ToQString(page)).resolved(target).toString());
}

}  // namespace tt
