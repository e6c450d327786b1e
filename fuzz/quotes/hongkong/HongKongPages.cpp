// What only the Hong Kong market sends: the exchange's text pages as the feed carries them and the page window shows
// them, and the broker table and the list of A and H shares as files. The first byte picks the form.

#include "base/Files.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"
#include "driver/KeptAside.h"
#include "frameworkapi/quoteengine/SideTables.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/hongkong/panels/PageText.h"

namespace tt::fuzz {
namespace {

using namespace feed;

enum class Form : std::uint8_t { PageIndex, PageText, BrokerTable, AHList, Count };

Bytes Tagged(Form form, ByteView content)
{
    return fuzz::Tagged(static_cast<std::uint8_t>(form), content);
}

/// The tables as the feed client keeps them. Every page that a text names is in the index.
SideTables& Tables()
{
    static SideTables tables(DataRoot());
    static const bool indexed = [] {
        std::vector<std::int16_t> pages(512);
        std::iota(pages.begin(), pages.end(), std::int16_t{0});
        tables._PutHKPageTextIndex(pages);
        return true;
    }();
    static_cast<void>(indexed);
    return tables;
}

/// A page's changed lines go into the page held, which the window then shows, its changes marked.
void ShowPageText(ByteView body)
{
    const PageText text = ReadPageText(body);
    auto page = Tables().GetHKPageText(text.page);
    if (!page)
        return;
    const auto shown = quotes::hongkong::PageLines(*page, {}, false);
    for (const PageText::Line& line : text.lines) {
        page->lineVersions.at(line.number) = static_cast<std::uint16_t>(line.version);
        page->lines.at(line.number) = line.text;
    }
    Tables()._PutHKPageText(*page);
    static_cast<void>(quotes::hongkong::PageLines(*page, shown, true));
    static_cast<void>(quotes::hongkong::PageTitle(*page));
}

void Store(std::string_view stored, ByteView content)
{
    if (!ReplaceFile(DataPath(stored), content, Durability::Unsynced))
        std::abort();
}

}  // namespace

std::vector<Bytes> Seeds()
{
    const std::int16_t pages[] = {1, 2, 300};
    const TableField fields[] = {{"CODE", 'C', 6}, {"NAME", 'C', 58}};
    const std::vector<std::vector<std::string>> brokers = {{"1234", "金利丰证券"}, {"5678", "耀才证券"}};
    const std::string_view pairs = "[Set]\r\nRate=0.92\r\n[AH]\r\nSH600028=HK00386\r\nSZ000002=HK02202\r\n";
    return {Tagged(Form::PageIndex, WritePageIndex(pages)),
            Tagged(Form::PageText, WritePageText({.page = 2, .lines = {{0, 3, "恒生指數"}, {22, 1, "   完"}}})),
            Tagged(Form::BrokerTable, MakeTableFile(fields, brokers)), Tagged(Form::AHList, BytesOfAll(pairs))};
}

void Run(ByteView input)
{
    if (input.empty() || input[0] >= static_cast<std::uint8_t>(Form::Count))
        return;
    RemoveKeptAside();
    const ByteView content = input.subspan(1);
    switch (Form{input[0]}) {
    case Form::PageIndex:
        for (const std::int16_t page : ReadPageIndex(content))
            static_cast<void>(Tables().GetHKPageText(page));
        return;
    case Form::PageText: return ShowPageText(content);
    case Form::BrokerTable:
        Store("basedata\\HKBroker.dbf", content);
        Tables().LoadBrokerTable();
        for (const HKBroker& broker : Tables().GetHKBrokerTable())
            static_cast<void>(Tables().GetHKBrokerName(broker.code));
        return;
    case Form::AHList:
        Store("basedata\\AHList.ini", content);
        static_cast<void>(Tables().ReadAHCodeTable());
        return;
    default: return;
    }
}

}  // namespace tt::fuzz
