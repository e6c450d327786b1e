// The clipboard, the pointer, screens, sounds and other programs.

#include "frameworkapi/ui/Desktop.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "platform/ui/UserScript.h"
#include "platform/ui/desktop/Tone.h"
#include "platform/ui/window/Input.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace tt {

using namespace platform;

namespace {

/// Counted for tests: a tone leaves no trace that they could read.
std::atomic<int> tonesAsked = 0;

QString MimeTypeOf(std::string_view format)
{
    return "application/x-tradeterm-" + QUrl::toPercentEncoding(ToQString(format));
}

bool Open(const QUrl& url)
{
    return ActiveUserScript() || QDesktopServices::openUrl(url);
}

/// A sound card, or a sound server that the players reach.
bool HasSoundOutput()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QFileInfo::exists("/dev/snd") || qEnvironmentVariableIsSet("PULSE_SERVER") ||
           (!runtime.isEmpty() &&
            (QFileInfo::exists(runtime + "/pulse/native") || QFileInfo::exists(runtime + "/pipewire-0")));
}

/// The tone as a file that a player takes; written once for each pitch and length.
std::optional<Path> ToneFile(int frequency, int milliseconds)
{
    static std::mutex writing;
    const Path file = DataPath(Format("temp\\tone_%d_%d.wav", frequency, milliseconds));
    std::scoped_lock lock(writing);
    if (FileExists(file) || ReplaceFile(file, ToneWave(frequency, milliseconds), Durability::Unsynced))
        return file;
    return std::nullopt;
}

}  // namespace

void CopyTextToSysClipboard(std::string_view text)
{
    QApplication::clipboard()->setText(ToQString(text));
}

std::string GetTextFromSysClipboard()
{
    return FromQString(QApplication::clipboard()->text());
}

void CopyDataToClipboard(std::string_view format, std::span<const std::uint8_t> data, std::string_view text)
{
    auto* content = new QMimeData;
    content->setData(MimeTypeOf(format), QByteArrayView(data).toByteArray());
    if (!text.empty())
        content->setText(ToQString(text));
    QApplication::clipboard()->setMimeData(content);
}

std::vector<std::uint8_t> GetDataFromClipboard(std::string_view format)
{
    const QMimeData* content = QApplication::clipboard()->mimeData();
    const QByteArray bytes = content ? content->data(MimeTypeOf(format)) : QByteArray();
    return {bytes.begin(), bytes.end()};
}

UINT GetModifiers()
{
    return input.modifiers;
}

CPoint GetCursorPos()
{
    return ActiveUserScript() ? input.pointer : FromQPoint(QCursor::pos());
}

void SetCursorPos(CPoint screenPoint)
{
    input.pointer = screenPoint;
    if (!ActiveUserScript())
        QCursor::setPos(ToQPoint(screenPoint));
}

CRect GetWorkArea(CPoint screenPoint)
{
    const QScreen* screen = QApplication::screenAt(ToQPoint(screenPoint));
    return FromQRect((screen ? screen : QApplication::primaryScreen())->availableGeometry());
}

CRect GetVirtualScreen()
{
    return FromQRect(QApplication::primaryScreen()->virtualGeometry());
}

CWaitCursor::CWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void MessageBeep()
{
    PostToUiThread(QApplication::beep);
}

void Beep(int frequency, int milliseconds)
{
    ++tonesAsked;
    if (const auto tone = HasSoundOutput() ? ToneFile(frequency, milliseconds) : std::nullopt)
        PlaySoundFile(*tone);
    else
        MessageBeep();
}

int platform::TonesAsked()
{
    return tonesAsked;
}

bool PlaySoundFile(const std::filesystem::path& file)
{
    // An absolute name cannot be taken for an option.
    if (const QFileInfo sound(PathToQString(file)); sound.isFile())
        for (const char* name : {"pw-play", "paplay", "aplay"})
            if (const QString player = QStandardPaths::findExecutable(name); !player.isEmpty())
                return QProcess::startDetached(player, {sound.absoluteFilePath()});
    MessageBeep();
    return false;
}

bool OpenWithDesktop(const std::filesystem::path& file)
{
    // Only what the program itself wrote under its root, never a path from a peer.
    const QFileInfo info(PathToQString(file));
    const QString root = QFileInfo(PathToQString(DataPath("."))).absoluteFilePath() + '/';
    return info.isFile() && info.absoluteFilePath().startsWith(root) &&
           Open(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool RunIE(std::string_view address)
{
    // Addresses come from servers too, and other schemes can start local programs.
    const QUrl url = QUrl::fromUserInput(ToQString(address));
    return url.isValid() && QStringList{"http", "https", "mailto"}.contains(url.scheme()) && Open(url);
}

}  // namespace tt
