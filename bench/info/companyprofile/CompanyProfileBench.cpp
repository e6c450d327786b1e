#include "base/Format.h"
#include "harness/Bench.h"
#include "info/companyprofile/HolderSearch.h"
#include "info/companyprofile/Templates.h"

#include <stdexcept>

namespace tt::profile {
namespace {

/// A template of 200 KB with a figure placeholder in every row.
std::string LongTemplate()
{
    std::string text;
    for (int row = 0; text.size() < 200 * 1024; ++row)
        text += Format("<tr><td>项目%d</td><td class=\"n\">VFd:%d</td><td>VFdP:%d</td></tr>\n", row, 2000 + row % 180,
                       2000 + row % 180);
    return text;
}

std::string Figure(int n)
{
    return Format("%d.25", n);
}

/// The same in one plain pass: each placeholder's number read as its digits go by, and the text between placeholders
/// and each figure appended to a string reserved once.
std::string PlainFill(std::string_view text)
{
    constexpr std::string_view tag = "VFd:";
    std::string page;
    page.reserve(text.size() + text.size() / 4);
    std::size_t from = 0;
    for (std::size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, from)) {
        std::size_t end = at + tag.size();
        int n = 0;
        for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end)
            n = n * 10 + (text[end] - '0');
        page.append(text.substr(from, at - from));
        page.append(Figure(n));
        from = end;
    }
    page.append(text.substr(from));
    return page;
}

const bench::Benchmark templates("profile-template", [] {
    const std::string text = LongTemplate();
    if (PlainFill(text) != FillPlaceholders(text, FillPass::Current, Figure))
        throw std::runtime_error("the plain pass does not fill the template alike");
    return bench::Compare([&] { bench::Keep(FillPlaceholders(text, FillPass::Current, Figure)); },
                          [&] { bench::Keep(PlainFill(text)); });
});

/// 5000 securities with the holders of four report dates each.
struct Market {
    Market()
    {
        for (int n = 0; n < 5000; ++n) {
            securities.push_back({"SZ", Format("%06d", n), Format("公司%d", n)});
            std::vector<BaseData_10Holder>& own = holders.emplace_back();
            for (int date : {20251231, 20260331, 20260630, 20260930})
                for (int rank = 0; rank <= 10; ++rank) {
                    BaseData_10Holder record{.date = date, .rank = static_cast<std::uint8_t>(rank)};
                    record.name = rank == 7 && n % 3 == 0 ? "基金开元" : Format("股东%d", (n + rank) % 97);
                    record.shares = 1e6 * (11 - rank);
                    own.push_back(record);
                }
        }
    }
    std::vector<SearchedSecurity> securities;
    std::vector<std::vector<BaseData_10Holder>> holders;
};

const bench::Benchmark search("profile-holder-search", [] {
    const Market market;
    const HolderQuery query{.name = "基金", .start = 20240101, .end = 20261231};
    const auto index = [&](const SearchedSecurity& security) { return std::stoi(security.code); };
    const HolderSource source{
        .holders = [&](const SearchedSecurity& security) { return market.holders[index(security)]; },
        .reports = [](const SearchedSecurity&) { return std::vector<BaseData_BB>{}; },
    };
    // The floor: the same holdings by a plain loop over the same copies.
    const auto plain = [&] {
        std::vector<Shareholding> found;
        for (const SearchedSecurity& security : market.securities)
            for (const BaseData_10Holder& record : source.holders(security))
                if (record.rank != 0 && record.name.view().find(query.name) != std::string_view::npos)
                    found.push_back({.date = record.date, .holder = record.name.str(), .code = security.code});
        return found;
    };
    return bench::Compare([&] { bench::Keep(SearchHolders(market.securities, query, source, {})); },
                          [&] { bench::Keep(plain()); });
});

}  // namespace
}  // namespace tt::profile
