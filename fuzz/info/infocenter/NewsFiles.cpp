// The information files that the server sends, read as the information centre reads them: the index or title file,
// then each text that it names, made into a page. The first byte is the layout; the rest is the file.

#include "base/Files.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/TextToHtml.h"
#include "practice/quotes/InformationFiles.h"
#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/NewsIndexFile.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <cstring>

namespace tt::fuzz {
namespace {

using namespace info;

/// The layouts by the kind character of their source, and news indexes.
constexpr char kNewsIndex = 'I';
constexpr std::string_view kKinds = "HN10I";
constexpr std::string_view kStored = "..\\news\\nidx_sz\\000001.hti";

Bytes Tagged(char kind, ByteView file)
{
    return fuzz::Tagged(static_cast<std::uint8_t>(kind), file);
}

/// A text as its page shows it.
void Show(std::string text)
{
    const std::vector<NamedSecurity> named{{"SZ", "000001", "平安银行"}, {"SH", "600000", "浦发银行"}};
    static_cast<void>(SetTxtForIE(text, named, {.currentCode = "000001"}));
    static_cast<void>(SearchedText(text));
    if (IsHtmlText(text))
        TransHtmlToTxt(text);
}

/// A title file cut to its first few records, which reach every branch of its reader as the whole day's do.
Bytes FirstTitles(ByteView file, std::uint32_t kept)
{
    ByteReader in(file);
    auto head = in.Read<feed::TitleFileHead>();
    const std::size_t recordsAt = sizeof head + std::size_t{head.directoryCapacity} * sizeof(feed::TitleDirEntry);
    kept = std::min(kept, head.recordCount);
    if (!in.Ok() || kept == 0 || file.size() < recordsAt + kept * sizeof(feed::TitleRecord))
        return ToBytes(file);
    in.Skip(recordsAt - sizeof head + (kept - 1) * sizeof(feed::TitleRecord));
    const auto last = in.Read<feed::TitleRecord>();
    head.recordCount = kept;
    std::memcpy(head.lastStamp.data(), &last, sizeof head.lastStamp);
    ByteWriter cut;
    cut.Write(head);
    cut.WriteBytes(file.subspan(sizeof head, recordsAt - sizeof head + kept * sizeof(feed::TitleRecord)));
    return cut.Take();
}

}  // namespace

std::vector<Bytes> Seeds()
{
    // After the close, when the day's files hold all that it publishes.
    const practice::ServerSettings settings{.market = {.stockCount = practice::MarketSettings::FewestStocks}};
    const practice::TradingDay day(settings, {20260105, practice::At(15, 40)}, DataPath("engine"));
    practice::PracticeFolder folder(DataPath("offered"), 20260105, 150000);
    practice::OfferInformation(folder, day);
    std::vector<Bytes> seeds;
    for (const std::string_view offered : {"..\\news\\lastnews.hti", "..\\basedata\\info\\info_001.hti"})
        if (const auto file = folder.Find(offered))
            seeds.push_back(Tagged('H', FirstTitles(file->content, 3)));
    ByteWriter index;
    index.Write(feed::NewsIndexHead{.count = 1});
    index.Write(feed::VQNEWSINDEX_RECORD{.date = 20260105, .time = 93000, .file = "news0\\a.txt", .title = "要闻"});
    seeds.push_back(Tagged(kNewsIndex, index.View()));
    seeds.push_back(Tagged('0', BytesOfAll(std::string_view("<html><body>平安银行 000001 <b>公告</b></body></html>"))));
    return seeds;
}

void Run(ByteView input)
{
    if (input.empty() || kKinds.find(static_cast<char>(input[0])) == std::string_view::npos)
        return;
    const char kind = static_cast<char>(input[0]);
    const Path file = DataPath("news\\nidx_sz\\000001.hti");
    if (!ReplaceFile(file, input.subspan(1), Durability::Unsynced))
        std::abort();
    const std::vector<InfoItem> items =
        kind == kNewsIndex ? LoadNewsIndex(file, 1) : LoadInfoItems(kind, file, kStored, {}, TimeOrder::Descending);
    // A path that the file names must stay inside the data root.
    for (const InfoItem& item : items)
        if (const auto local = ResolveNewsPath(item.filePath.view()); local && !StoredPath(*local))
            std::abort();
    // A user opens the items one at a time; the first few of them, read as parts of this file, are enough.
    constexpr std::size_t kOpened = 4;
    for (const InfoItem& item : items | std::views::take(kOpened))
        if (!item.WholeFile())
            Show(ReadItemText(file, item));
    // The text of a whole-file item is the file itself.
    Show(std::string(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1));
}

}  // namespace tt::fuzz
