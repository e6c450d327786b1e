#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/History.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/LinkMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <sched.h>

namespace tt::practice {
namespace {

using namespace feed;

/// The practice server, the program itself, on a small market and in a folder of the test's own.
class PracticeServer : public testing::Test {
protected:
    void Start(std::initializer_list<QString> options, std::string_view folder)
    {
        QStringList arguments{"--stocks=20"};
        arguments.append(options);
        arguments.append({"--folder", DataPath(folder).c_str()});
        server.start((ProgramFolder() / "PracticeServer").c_str(), arguments);
    }

    /// The next line that it writes, such as "port 4801" and "clock 20261225 145900 30".
    std::string NextLine()
    {
        while (!server.canReadLine() && server.waitForReadyRead()) {
        }
        return server.readLine().trimmed().toStdString();
    }

    /// Connects to the quote port that its line "port N", "hongkong N" for Hong Kong's or "commodity N", names.
    static void Connect(QTcpSocket& socket, std::string_view portLine)
    {
        socket.connectToHost("127.0.0.1", static_cast<quint16>(ToInt(portLine.substr(portLine.rfind(' ') + 1))));
    }

    /// Closes its input, which ends it, and waits for the end.
    [[nodiscard]] bool Stop()
    {
        server.closeWriteChannel();
        return server.waitForFinished();
    }

    int noArguments = 0;
    const QCoreApplication application{noArguments, nullptr};
    QProcess server;
};

TEST_F(PracticeServer, ServesOverTcpRollsIntoTheNextDayAndEndsWithItsInput)
{
    Start({"--speed=30", "--start=20261225151400"}, "practice");
    const std::string port = NextLine();
    ASSERT_TRUE(port.starts_with("port ")) << server.errorString().toStdString();
    // As a market far away would, it takes no processor from the terminal's window thread as it wakes.
    EXPECT_EQ(sched_getscheduler(static_cast<pid_t>(server.processId())), SCHED_BATCH);
    EXPECT_EQ(NextLine(), "clock 20261225 151400 30");
    EXPECT_TRUE(NextLine().starts_with("hongkong "));
    EXPECT_TRUE(NextLine().starts_with("commodity "));
    EXPECT_TRUE(NextLine().starts_with("strategy "));
    EXPECT_TRUE(NextLine().starts_with("hkinfo "));

    QTcpSocket socket;
    Connect(socket, port);
    for (const MessageType type : {TELEPACKET_LOGIN_RESULT, TELEPACKET_MARKET_STATISTICS}) {
        const Bytes request = MakePacket({.requestId = 0, .type = type, .argument = 3});
        socket.write(TextOf(request).data(), std::ssize(request));
    }
    PacketSplitter splitter;
    std::vector<MessageType> types;
    while (socket.waitForReadyRead()) {
        splitter.Append(BytesOfAll(socket.readAll().toStdString()));
        while (const auto packet = splitter.Next())
            types.push_back(packet->head.type);
    }
    types.erase(std::unique(types.begin(), types.end()), types.end());
    EXPECT_EQ(types, (std::vector{TELEPACKET_LOGIN_RESULT, TELEPACKET_MARKET_STATISTICS, TELEPACKET_MARKET_VERSION}));
    EXPECT_EQ(NextLine(), "clock 20261228 090000 30")
        << "the futures' close, a minute's rest and the next open, Shanghai's commodities' at nine";

    Connect(socket, port);
    socket.write(TextOf(MakePacket({.requestId = 0, .type = TELEPACKET_LOGIN_RESULT})).data(),
                 sizeof(VQTELEPACKET_HEAD));
    EXPECT_TRUE(socket.waitForReadyRead());
    EXPECT_TRUE(Stop());
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

TEST_F(PracticeServer, EndsWithItsInputAlsoWhileItsDayIsBeingMade)
{
    // The largest market takes seconds to make. A terminal that quits meanwhile waits three seconds for the server
    // to end, then ends it by force.
    constexpr int kTerminalsPatience = 3000;
    Start({"--stocks=8000"}, "practice");
    ASSERT_TRUE(NextLine().starts_with("port ")) << server.errorString().toStdString();
    server.closeWriteChannel();
    EXPECT_TRUE(server.waitForFinished(kTerminalsPatience));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

// It has no desktop of its own: the terminal that reads its output shows the report.
TEST_F(PracticeServer, ReportsADamagedClockFileOnALineOfItsOwn)
{
    ASSERT_TRUE(ReplaceFile(DataPath("practice\\clock.ini"), BytesOfAll(std::string("[Clock]\nDate=2026\0\n", 19))));
    Start({}, "practice");
    const std::string damaged = NextLine();
    EXPECT_TRUE(damaged.starts_with("damaged 设置文件")) << ToUtf8(damaged);
    EXPECT_NE(damaged.find("clock.ini”不是文本"), std::string::npos) << ToUtf8(damaged);
    EXPECT_TRUE(NextLine().starts_with("port "));
    EXPECT_TRUE(Stop());
}

TEST_F(PracticeServer, ListensWithoutLoadingTheWindowLibraries)
{
    // A terminal launches it as it starts, and both open their libraries at once: the window libraries would double
    // the server's start, which the terminal then waits for.
    Start({}, "practice");
    ASSERT_TRUE(NextLine().starts_with("port ")) << server.errorString().toStdString();
    QFile maps(QString("/proc/%1/maps").arg(server.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* library : {"libFramework.so", "libQt6Gui.so", "libQt6Widgets.so"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    EXPECT_TRUE(Stop());
}

TEST_F(PracticeServer, ANewDayOnWhichHongKongStaysShutIsAnnouncedWithItsLastDay)
{
    // Christmas Eve's close; on Christmas the mainland trades and Hong Kong does not. Hong Kong trades only in the
    // morning that day, so the day turns a rest after the futures' close: the links, which connect while the server
    // makes its first day, have logged in by then however long that took. A start after the close would count the
    // making against the rest, and the day could turn before any link was served.
    Start({"--speed=30", "--start=20261224151400"}, "christmas");
    const std::string mainland = NextLine();
    ASSERT_TRUE(mainland.starts_with("port ")) << server.errorString().toStdString();
    EXPECT_TRUE(NextLine().starts_with("clock "));
    const std::string hongKong = NextLine();
    ASSERT_TRUE(hongKong.starts_with("hongkong "));
    struct Served {
        std::string_view portLine;
        int market, date;
    };
    const Served served[] = {{hongKong, tt::Market::HK, 20261224}, {mainland, tt::Market::SZ, 20261225}};
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (const Served& link : served) {
        auto& socket = *sockets.emplace_back(std::make_unique<QTcpSocket>());
        Connect(socket, link.portLine);
        const Bytes login = MakePacket({.requestId = 0, .type = TELEPACKET_LOGIN_RESULT});
        socket.write(TextOf(login).data(), std::ssize(login));
    }
    for (std::size_t n = 0; n < std::size(served); ++n) {
        PacketSplitter splitter;
        std::optional<MarketVersion> announced;
        while (!announced && sockets[n]->waitForReadyRead()) {
            splitter.Append(BytesOfAll(sockets[n]->readAll().toStdString()));
            while (const auto packet = splitter.Next())
                if (packet->head.type == TELEPACKET_MARKET_VERSION)
                    announced = ReadRecord<MarketVersion>(packet->body);
        }
        ASSERT_TRUE(announced) << n << " " << sockets[n]->errorString().toStdString();
        EXPECT_EQ(+announced->market, static_cast<std::uint32_t>(served[n].market));
        EXPECT_EQ(+announced->date, static_cast<std::uint32_t>(served[n].date));
    }
    EXPECT_TRUE(Stop());
}

TEST_F(PracticeServer, ServesThePriceListOfAPastDayForTheHistoryDownload)
{
    Start({"--start=20261228100000"}, "practice-days");
    const std::string port = NextLine();
    ASSERT_TRUE(port.starts_with("port ")) << server.errorString().toStdString();

    QTcpSocket socket;
    Connect(socket, port);
    Bytes requests = MakePacket({.requestId = 0, .type = TELEPACKET_LOGIN_RESULT});
    const Bytes file = MakePacket({.requestId = 7, .type = TELEPACKET_FILE_WHOLE},
                                  WriteFileRequest({.path = "..\\data2\\viewdata\\sz\\sz2026\\sz261225.ddv"}));
    requests.insert(requests.end(), file.begin(), file.end());
    socket.write(TextOf(requests).data(), std::ssize(requests));

    PacketSplitter splitter;
    Bytes content;
    std::int32_t size = -1;
    while (std::ssize(content) != size && socket.waitForReadyRead(10000)) {
        splitter.Append(BytesOfAll(socket.readAll().toStdString()));
        while (const auto packet = splitter.Next()) {
            if (packet->head.type != TELEPACKET_FILE_WHOLE)
                continue;
            const FileBlock block = ReadFileBlock(packet->body).value();
            size = block.file.size;
            std::ranges::copy(block.data, std::back_inserter(content));
        }
    }
    const auto view = UnpackDayView(content);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->market.view(), "SZ");
    EXPECT_EQ(view->firstDate, 20261225);
    EXPECT_FALSE(view->records.empty());
    EXPECT_TRUE(std::ranges::all_of(view->records, [](const VQHQHistory_Packet& record) {
        return record.date == 20261225 && record.low > 0 && record.low <= record.close && record.close <= record.high;
    }));
    EXPECT_TRUE(Stop());
}

/// What the page server answers to one request's head.
std::string Fetch(int port, const std::string& head)
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    socket.write(head.data(), std::ssize(head));
    std::string answer;
    while (socket.waitForReadyRead(10000))
        answer += socket.readAll().toStdString();
    return answer;
}

TEST_F(PracticeServer, ServesTheHongKongCompanyPagesOverHttp)
{
    Start({"--start=20261228100000"}, "practice-pages");
    std::string line;
    while (!line.starts_with("hkinfo ") && server.state() != QProcess::NotRunning)
        line = NextLine();
    ASSERT_TRUE(line.starts_with("hkinfo ")) << server.errorString().toStdString();
    const int port = ToInt(line.substr(7));
    // The first Hong Kong company's summary, asked for while the market makes its day: it waits for the day, as on a
    // slow site, and is not reported missing.
    const std::string page =
        Fetch(port, "GET /hkinfo/quorvanexasim/product/sum/chi/su00001.php HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(page.starts_with("HTTP/1.0 200")) << page;
    EXPECT_NE(page.find("charset=GBK"), std::string::npos);
    EXPECT_NE(page.find("00001"), std::string::npos);
    EXPECT_TRUE(Fetch(port, "GET /hkinfo/quorvanexasim/product/sum/chi/su99999.php HTTP/1.0\r\n\r\n")
                    .starts_with("HTTP/1.0 404"));
    EXPECT_TRUE(Fetch(port, "GET /elsewhere HTTP/1.0\r\n\r\n").starts_with("HTTP/1.0 404"));
    EXPECT_TRUE(Fetch(port, "POST /hkinfo/x HTTP/1.0\r\n\r\n").starts_with("HTTP/1.0 405"));
    EXPECT_TRUE(Fetch(port, "nonsense\r\n\r\n").starts_with("HTTP/1.0 400"));
    // A head that never ends is not waited for beyond what a head can be.
    EXPECT_TRUE(Fetch(port, "GET /" + std::string(9000, 'a')).starts_with("HTTP/1.0 400"));
    EXPECT_TRUE(Stop());
}

}  // namespace
}  // namespace tt::practice
