// The requests to the information service as they leave, the answers as the module reads them, the picture cache
// and the item caches.

#include "info/infocenter/InfoServer.h"
#include "ServiceAnswers.h"
#include "base/Files.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::info {
namespace {

/// Keeps each request and answers it with what the test prepared.
struct FakeService {
    // Each request is copied here before its answer is attached, so an entry shows the body as it
    // left. A name without a prepared answer is kept too, which is why the size counts every
    // attempt.
    std::vector<CClntRequest> sent;
    std::map<std::string, CResponse> answers;

    KrvSend Sender()
    {
        // The sender holds a pointer to this service, so the service must outlive each client made
        // with it. Changes to the answers between two calls take effect at the next request.
        return [this](CClntRequest& request, std::string& error) {
            sent.push_back(request);
            const auto answer = answers.find(request.name);
            if (answer == answers.end()) {
                error = "没有这个服务";
                // A return of -1 with a text stands for a request that got no answer. A refusal by
                // the service is different: the send still gives 1, and the prepared CResponse
                // carries the false and its message.
                return -1;
            }
            request.answer = answer->second;
            return 1;
        };
    }
};

CKrvNode& AddIndexEntry(CKrvNode& list, int id, std::string_view time)
{
    return test::AddIndexEntry(list, id, "100001", time);
}

TEST(InfoServer, AnIndexQuerySendsOnlyWhatIsGivenAndReadsEachEntryAsAnItem)
{
    FakeService service;
    CResponse answer{true};
    // The entry has to be in the node before the next line, which copies the answer into the map.
    AddIndexEntry(answer.node.AddNode("InfoIndexs"), 42, "2014-03-05 09:07:01");
    service.answers["InfoIndex!QueryList"] = answer;
    InfoServerClient client(service.Sender());

    const Result<std::vector<InfoItem>> items = client.QueryInfoIndexList({.kindId = "100001"});
    ASSERT_TRUE(items) << items.Reason();
    const CKrvNode& body = service.sent.back().body;
    EXPECT_EQ(body.Name(), "Business");
    // No start time was given, yet one is sent, as is a limit of 1500. The other fields that were
    // not given are left out of the body altogether rather than sent empty.
    EXPECT_EQ(body.GetValue("InfoIndex/StartTime"), "1991-01-01 10:00:00");
    EXPECT_EQ(body.GetValue("Top"), "1500");
    for (const std::string_view absent : {"InfoIndex/EndTime", "InfoIndex/Type", "InfoIndex/Code", "InfoIndex/OnK"})
        EXPECT_TRUE(body.SelectNodes(absent).empty()) << absent;

    ASSERT_EQ(items->size(), 1u);
    const InfoItem& item = items->front();
    // The entry's time text is split into two numbers: "2014-03-05" gives 20140305, and "09:07:01"
    // gives 9 * 10000 + 7 * 100 + 1 = 90701, without the leading zero.
    EXPECT_EQ(item.date, 20140305);
    EXPECT_EQ(item.time, 90701);
    EXPECT_EQ(item.ref, 42);
    EXPECT_EQ(BoundedText(reinterpret_cast<const char*>(item.extra), sizeof item.extra), "I42");
    EXPECT_EQ(item.filePath, "100001");
    EXPECT_EQ(item.flag3, 1);
    EXPECT_EQ(item.Category(), "公司公告");
    // The text packs two fields: the market from byte 0 and the code from byte 9, each read with a
    // bound of 8 bytes.
    EXPECT_EQ(BoundedText(item.subText.data() + 9, 8), "000001");
    EXPECT_EQ(item.textLength, 120);

    // Only the request that this sends is of interest; its result is not checked.
    client
        .QueryInfoIndexList({.kindId = "100001", .market = "SZ", .code = "000001", .startTime = "2020-01-01 00:00:01"})
        .Reason();
    EXPECT_EQ(service.sent.back().body.GetValue("InfoIndex/Code"), "000001");
    EXPECT_EQ(service.sent.back().body.GetValue("InfoIndex/StartTime"), "2020-01-01 00:00:01");
}

TEST(InfoServer, OneEntryWithoutAFieldFailsTheWholeIndex)
{
    FakeService service;
    CResponse answer{true};
    CKrvNode& list = answer.node.AddNode("InfoIndexs");
    for (int id = 1; id <= 39; ++id)
        AddIndexEntry(list, id, "2020-01-02 10:00:00");
    // The broken entry takes every field but "Offset" from a whole one. That whole entry joins the
    // list as well, so 40 good entries stand beside the one that fails the query.
    CKrvNode& broken = list.AddNode("Idx");
    for (const CKrvNode& field : AddIndexEntry(list, 40, "2020-01-02 10:00:00").Children())
        if (field.Name() != "Offset")
            broken.AddNode(field.Name(), field.Value());
    service.answers["InfoIndex!QueryList"] = answer;

    const Result<std::vector<InfoItem>> items = InfoServerClient(service.Sender()).QueryInfoIndexList({"100001"});
    // No partial list comes back: one bad entry costs the caller all the good ones, and the reason
    // names the field that was missing.
    EXPECT_FALSE(items);
    EXPECT_EQ(items.Reason(), "无法获取信息偏移量节点！");
}

TEST(InfoServer, AnIndexDeletionSendsTheKeysValue)
{
    FakeService service;
    service.answers["InfoIndex!Delete"] = {true};
    InfoServerClient client(service.Sender());
    // The key decides which argument is sent: Id takes the number 42, InfoId takes the text "I7".
    ASSERT_TRUE(client.DeleteInfoIndex(IndexKey::Id, 42, "I7", "100001"));
    EXPECT_EQ(service.sent.back().body.GetValue("By"), "ID");
    EXPECT_EQ(service.sent.back().body.GetValue("InfoIndex/ID"), "42");
    ASSERT_TRUE(client.DeleteInfoIndex(IndexKey::InfoId, 42, "I7", "100001"));
    EXPECT_EQ(service.sent.back().body.GetValue("InfoIndex/InfoID"), "I7");

    // The request itself succeeds here. It is the service's own refusal, and its message reaches
    // the caller unchanged.
    service.answers["InfoIndex!Delete"] = {false, "没有这样的信息索引"};
    EXPECT_EQ(client.DeleteInfoIndex(IndexKey::KindId, 0, "", "100009").Reason(), "没有这样的信息索引");
}

TEST(InfoServer, AnItemCacheIsReadOnlyWhenItsCountFitsTheFile)
{
    std::vector<InfoItem> items(3);
    items[2].title = "最后一条";
    // The cache is a 32-bit count, low byte first, followed by the records, so these bytes begin
    // with 3, 0, 0, 0.
    const Bytes whole = ItemCacheBytes(items);
    EXPECT_EQ(ParseItemCache(whole).size(), 3u);
    EXPECT_EQ(ParseItemCache(whole).back().title, "最后一条");

    const Bytes cut(whole.begin(), whole.end() - 1);
    Bytes negative = whole;
    // Byte 3 is the count's highest byte: 0x80 there sets the sign bit and makes the count
    // negative. In the next case 0x05dc is 5 * 256 + 220 = 1500 records, while the file holds
    // three.
    negative[3] = 0x80;
    Bytes tooMany = whole;
    tooMany[0] = 0xdc;  // 1500
    tooMany[1] = 0x05;
    for (const Bytes& wrong : {cut, negative, tooMany, Bytes{}})
        EXPECT_TRUE(ParseItemCache(wrong).empty()) << wrong.size();
}

TEST(InfoServer, ServerNamesThatCouldLeaveThePictureFolderAreRefused)
{
    // A server's name becomes a file name. Refused are the empty name, one with either kind of
    // slash, and one with two dots together even in its middle, as in "a..b".
    for (const std::string_view wrong : {"", "..", "a..b", "..\\x", "x/y", "x\\y"})
        EXPECT_FALSE(IsServerFileName(wrong)) << wrong;
    EXPECT_TRUE(IsServerFileName("P17"));
}

TEST(InfoServer, AnItemsTextIsKeptUntilTheItemChanges)
{
    FakeService service;
    CResponse answer{true};
    answer.node.AddNode("Info").SetValue("ShortContent", "正文");
    service.answers["QryInfo"] = answer;
    InfoServerClient client(service.Sender());
    ASSERT_TRUE(client.UseBranch("B01"));

    EXPECT_EQ(*client.CachedInfoContent("100001", "I7", {20260105, 101500}), "正文");
    // The same id with the same date and time is answered without a second request.
    EXPECT_EQ(*client.CachedInfoContent("100001", "I7", {20260105, 101500}), "正文");
    EXPECT_EQ(service.sent.size(), 1u);
    // The node is replaced because AddNode appends: a second "Info" would otherwise stand behind
    // the one with the old text.
    service.answers["QryInfo"].node = CKrvNode();
    service.answers["QryInfo"].node.AddNode("Info").SetValue("ShortContent", "更正后的正文");
    // The id is unchanged; the newer date and time alone make the kept text out of date.
    EXPECT_EQ(*client.CachedInfoContent("100001", "I7", {20260106, 90000}), "更正后的正文");
    EXPECT_EQ(service.sent.size(), 2u);
    // An id that cannot name a file is asked for each time, and kept nowhere.
    EXPECT_EQ(*client.CachedInfoContent("100001", "..", {20260106, 90000}), "更正后的正文");
    EXPECT_EQ(service.sent.size(), 3u);
}

/// The picture cache against a service that knows two pictures of one item.
class PictureCache : public ::testing::Test {
protected:
    PictureCache()
    {
        CResponse list{true};
        CKrvNode& pictures = list.node.AddNode("InfoDts");
        pictures.AddNode("InfoDt").SetValue("InfoDtID", "P1").SetValue("Title", "A");
        // This id would lead two folders up from the picture folder. It fails the file name check,
        // so its title "B" must stay in the page as it is.
        pictures.AddNode("InfoDt").SetValue("InfoDtID", "..\\..\\escape").SetValue("Title", "B");
        service.answers["QryInfoDtList"] = list;
        CResponse picture{true};
        picture.node.AddNode("InfoDt").SetValue("Type", "资讯图片").SetValue("ModifyTime", "2020-01-02 10:00:00");
        // A picture's bytes travel in the answer's data, beside the node that describes its type
        // and time.
        picture.data = "picture bytes";
        service.answers["QryInfoDt"] = picture;
    }

    Path Folder() const { return DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR)) / "B01" / "TmpGrap"; }

    FakeService service;
};

TEST_F(PictureCache, EveryTitleBecomesThePicturesPathAndUnsafeIdsAreLeftAlone)
{
    InfoServerClient client(service.Sender());
    // Without a branch there is no folder to keep pictures in.
    EXPECT_EQ(client.GetHtmlGraph("<IMG src=\"A\">", "I1"), "<IMG src=\"A\">");
    ASSERT_TRUE(client.UseBranch("B01"));

    // A one-letter title, twice: the page grows by the path each time.
    const std::string page = client.GetHtmlGraph("<IMG src=\"A\"><IMG src=\"A\"><IMG src=\"B\">", "I1");
    const std::string path = PathText(Folder() / "P1");
    // A title is replaced wherever it occurs, and the path put in may contain an "A" itself. The
    // search therefore has to go on behind each inserted path.
    EXPECT_EQ(page, "<IMG src=\"" + path + "\"><IMG src=\"" + path + "\"><IMG src=\"B\">");
    EXPECT_EQ(TextOf(*ReadFile(Folder() / "P1")), "picture bytes");
    // Two folders up from "B01/TmpGrap" is the folder that holds "B01", where the second id would
    // have put its file.
    EXPECT_FALSE(FileExists(Folder().parent_path().parent_path() / "escape"));

    // The list and the picture are kept: a second page asks for nothing.
    const std::size_t asked = service.sent.size();
    EXPECT_EQ(client.GetHtmlGraph("A", "I1"), path);
    EXPECT_EQ(service.sent.size(), asked);
    // The item's id is held to the same rule as a picture's: with a path in it, the page comes
    // back unchanged.
    EXPECT_EQ(client.GetHtmlGraph("A", "..\\I1"), "A");
}

TEST_F(PictureCache, APictureOfAnotherTypeIsNotStoredAndKeepsItsTitle)
{
    // The answer's data still holds the picture bytes, so only the type keeps them from being
    // stored.
    service.answers["QryInfoDt"].node = CKrvNode();
    service.answers["QryInfoDt"].node.AddNode("InfoDt").SetValue("Type", "附件");
    InfoServerClient client(service.Sender());
    ASSERT_TRUE(client.UseBranch("B01"));
    EXPECT_EQ(client.GetOneDTFromKRV("P1").Reason(), "不是指定类型的图片");
    EXPECT_EQ(client.GetHtmlGraph("A", "I2"), "A");
    EXPECT_FALSE(FileExists(Folder() / "P1"));
}

}  // namespace
}  // namespace tt::info
