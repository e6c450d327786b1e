#include "base/Format.h"
#include "base/Text.h"
#include "harness/Bench.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/TextToHtml.h"

#include <set>

namespace tt::info {
namespace {

/// A news text of 10240 bytes that names each of 100 securities by code and by name.
struct NamedText {
    NamedText()
    {
        for (int n = 0; n < 100; ++n)
            securities.push_back({"SZ", Format("%06d", 1 + n * 7), Format("公司%03d", n)});
        while (text.size() < 10240) {
            const NamedSecurity& named = securities[text.size() / 97 % securities.size()];
            text += Format("%s(%s)公告：本公司 第%d季度营业收入增长。\r\n\t", named.name, named.code, text.size() % 4);
        }
        text.resize(10240);
    }
    std::vector<NamedSecurity> securities;
    std::string text;
};

/// The same page by the plainest steps: replace each kind of thing through the whole text in turn.
std::string PlainPage(const NamedText& input)
{
    std::string page = input.text;
    const auto replaceAll = [&](std::string_view what, std::string_view with) {
        for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + with.size()))
            page.replace(at, what.size(), with);
    };
    replaceAll("\r\n", "<br>");
    replaceAll(" ", "&nbsp");
    replaceAll("\t", "&nbsp;&nbsp;&nbsp; ");
    for (const NamedSecurity& security : input.securities) {
        replaceAll(security.code,
                   Format("<A href=\"app:hcode[%s:%s]\">%s</A>", security.market, security.code, security.code));
        replaceAll(security.name,
                   Format("<A href=\"app:hcode[%s:%s]\">%s</A>", security.market, security.code, security.name));
    }
    return Format("<font  face=\"宋体\" style=\"font-size:12pt \"> %s</font> ", page);
}

const bench::Benchmark page("info-page", [] {
    const NamedText input;
    return bench::Compare([&] { bench::Keep(SetTxtForIE(input.text, input.securities, {})); },
                          [&] { bench::Keep(PlainPage(input)); });
});

/// 1200 items of a security's sources, a third of them repeating another's text.
std::vector<InfoItem> SecurityItems()
{
    std::vector<InfoItem> items(kMostSecurityItems);
    for (int n = 0; n < std::ssize(items); ++n) {
        const int text = n % 800;
        items[n].filePath =
            Format(n % 2 ? "..\\BASEDATA\\INFO\\TEXT_SZ\\%06d.TXT" : "..\\basedata\\info\\text_sz\\%06d.txt", text / 8);
        items[n].textOffset = text % 8 * 300;
    }
    return items;
}

const bench::Benchmark dedup("info-repeated-texts", [] {
    const std::vector<InfoItem> items = SecurityItems();
    return bench::Compare(
        [&] {
            auto copy = items;
            DropRepeatedTexts(copy);
            bench::Keep(copy.size());
        },
        [&] {
            // The plainest: an ordered set of the keys seen.
            auto copy = items;
            std::set<std::pair<std::string, int>> seen;
            std::erase_if(copy, [&](const InfoItem& item) {
                return !seen.emplace(ToUpper(item.filePath.view()), item.textOffset).second;
            });
            bench::Keep(copy.size());
        });
});

}  // namespace
}  // namespace tt::info
