#include "base/Format.h"
#include "base/Text.h"
#include "harness/Bench.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/TextToHtml.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <set>
#include <stdexcept>
#include <unordered_map>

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

/// The first two bytes of a character, or of a name, as one number.
std::size_t TwoBytes(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]) << 8 | static_cast<unsigned char>(text[at + 1]);
}

/// The bytes that end a plain run whatever follows them: a line end, a blank, a tab, or a digit that may begin a code.
constexpr std::array<bool, 256> kRunEnds = [] {
    std::array<bool, 256> ends{};
    for (const char byte : std::string_view("\r \t0123456789"))
        ends[static_cast<unsigned char>(byte)] = true;
    return ends;
}();

/// The same page in one plain pass over the text: the securities found in hash tables (reserved) by code and by name,
/// a name looked for only where a character stands that one of them begins with (a table of the names' first two
/// bytes), a link's pieces appended where one is met, the plain runs between the bytes that change (a table of the
/// bytes that end a run) copied whole, the name that ends a run taken without a second look, and line ends, blanks and
/// tabs converted as they come.
std::string PlainPage(const NamedText& input)
{
    std::unordered_map<std::string_view, const NamedSecurity*> codes, names;
    codes.reserve(input.securities.size());
    names.reserve(input.securities.size());
    std::vector<std::size_t> nameLengths;
    std::bitset<1 << 16> nameStarts;
    for (const NamedSecurity& security : input.securities) {
        codes.try_emplace(security.code, &security);
        names.try_emplace(security.name, &security);
        if (security.name.size() >= 2)
            nameStarts.set(TwoBytes(security.name, 0));
        if (std::ranges::find(nameLengths, security.name.size()) == nameLengths.end())
            nameLengths.push_back(security.name.size());
    }
    std::ranges::sort(nameLengths, std::greater{});
    constexpr std::string_view tabStops[] = {"&nbsp;&nbsp;&nbsp; ", "&nbsp;&nbsp; ", "&nbsp; ", " "};
    const std::string_view text = input.text;
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto nameAt = [&](std::size_t at) -> const NamedSecurity* {
        if (at + 1 >= text.size() || !nameStarts.test(TwoBytes(text, at)))
            return nullptr;
        for (const std::size_t length : nameLengths)
            if (const auto found = names.find(text.substr(at, length)); found != names.end())
                return found->second;
        return nullptr;
    };
    std::string page = "<font  face=\"宋体\" style=\"font-size:12pt \"> ";
    page.reserve(text.size() * 4);
    const auto link = [&](const NamedSecurity& security, std::string_view shown) {
        page += "<A href=\"app:hcode[";
        page += security.market;
        page += ':';
        page += security.code;
        page += "]\">";
        page += shown;
        page += "</A>";
    };
    std::size_t lineStart = page.size();
    const NamedSecurity* nameEndingRun = nullptr;
    for (std::size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            page += "<br>";
            lineStart = page.size();
            at += 2;
        } else if (byte == ' ') {
            page += "&nbsp";
            ++at;
        } else if (byte == '\t') {
            page += tabStops[(page.size() - lineStart) % 4];
            ++at;
        } else if (digit(at)) {
            // A code is a whole number, not the whole or the fraction of an amount.
            std::size_t end = at;
            while (digit(end))
                ++end;
            const auto found = codes.find(text.substr(at, end - at));
            const auto point = [&](std::size_t at) { return at < text.size() && text[at] == '.'; };
            const bool amount = (at > 1 && point(at - 1) && digit(at - 2)) || (point(end) && digit(end + 1));
            if (found != codes.end() && !amount)
                link(*found->second, found->second->code);
            else
                page += text.substr(at, end - at);
            at = end;
        } else if (const NamedSecurity* named = nameEndingRun      ? std::exchange(nameEndingRun, nullptr)
                                                : IsLeadByte(byte) ? nameAt(at)
                                                                   : nullptr) {
            link(*named, named->name);
            at += named->name.size();
        } else {
            // A plain run: up to the next byte that is converted, or that begins a code or a name.
            std::size_t end = at + (IsLeadByte(byte) ? CharLength(text, at) : 1);
            while (end < text.size() && !kRunEnds[static_cast<unsigned char>(text[end])]) {
                if (!IsLeadByte(text[end]))
                    ++end;
                else if ((nameEndingRun = nameAt(end)))
                    break;
                else
                    end += CharLength(text, end);
            }
            page += text.substr(at, end - at);
            at = end;
        }
    }
    return page + "</font> ";
}

const bench::Benchmark page("info-page", [] {
    const NamedText input;
    if (PlainPage(input) != SetTxtForIE(input.text, input.securities, {}))
        throw std::runtime_error("the plain pass does not make the same page");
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
                return !seen.emplace(ToUpper(item.filePath.view()), +item.textOffset).second;
            });
            bench::Keep(copy.size());
        });
});

}  // namespace
}  // namespace tt::info
