#include "base/Paths.h"
#include "quotes/feedwire/api/LinkMessages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace tt::practice {
namespace {

using namespace feed;

std::string NextLine(QProcess& process)
{
    while (!process.canReadLine() && process.waitForReadyRead()) {
    }
    return process.readLine().trimmed().toStdString();
}

TEST(PracticeServer, ServesOverTcpRollsIntoTheNextDayAndEndsWithItsInput)
{
    int noArguments = 0;
    const QCoreApplication application(noArguments, nullptr);
    QProcess server;
    server.start((ProgramFolder() / "PracticeServer").c_str(),
                 {"--stocks=20", "--speed=30", "--start=20261225145900", "--folder", DataPath("practice").c_str()});
    const std::string port = NextLine(server);
    ASSERT_TRUE(port.starts_with("port ")) << server.errorString().toStdString();
    EXPECT_EQ(NextLine(server), "clock 20261225 145900 30");
    EXPECT_TRUE(NextLine(server).starts_with("hongkong "));

    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(ToInt(port.substr(5))));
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
    EXPECT_EQ(NextLine(server), "clock 20261225 160000 30");
    EXPECT_EQ(NextLine(server), "clock 20261228 093000 30");

    socket.connectToHost("127.0.0.1", static_cast<quint16>(ToInt(port.substr(5))));
    socket.write(TextOf(MakePacket({.requestId = 0, .type = TELEPACKET_LOGIN_RESULT})).data(),
                 sizeof(VQTELEPACKET_HEAD));
    EXPECT_TRUE(socket.waitForReadyRead());
    server.closeWriteChannel();
    EXPECT_TRUE(server.waitForFinished());
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

}  // namespace
}  // namespace tt::practice
