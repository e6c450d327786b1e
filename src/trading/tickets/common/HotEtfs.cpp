/*
 * Keeps ordered ETF codes in one settings value, the latest in front, each closed by a semicolon.
 * RecordHotETF reads the list, puts the code in front through WithHotEtf and stores the result;
 * SplitHotList cuts such a list into codes.
 */
#include "trading/tickets/common/api/HotEtfs.h"

#include "base/Paths.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::trading {
namespace {

constexpr std::string_view kSection = "HOTETF", kKey = "Code0";
constexpr std::size_t kMostStored = 260;

}  // namespace

std::string ReadHotList()
{
    return GetSettingsFile().GetText(kSection, kKey).substr(0, kMostStored);
}

std::vector<std::string> SplitHotList(std::string_view list)
{
    std::vector<std::string> codes;
    // An empty entry ends the list, and text after the last semicolon is dropped: "510050;510300"
    // gives 510050 alone.
    for (std::size_t end = list.find(';'); end != std::string_view::npos && end > 0; end = list.find(';')) {
        codes.emplace_back(list.substr(0, end));
        list.remove_prefix(end + 1);
    }
    return codes;
}

std::string WithHotEtf(std::string_view list, std::string_view code)
{
    const std::string front = std::string(code) + ";";
    if (list.empty())
        return front;
    if (const std::size_t at = list.find(code); at != std::string_view::npos) {
        const std::size_t next = list.find(';', at);
        return front + std::string(list.substr(0, at)) +
               std::string(next == std::string_view::npos ? std::string_view() : list.substr(next + 1));
    }
    // The new entry displaces as many characters at the end: "510050;510300;" with 159915 becomes
    // "159915;510050;".
    return front + std::string(list.substr(0, list.size() - std::min(list.size(), front.size())));
}

void RecordHotETF(std::string_view code)
{
    if (code.empty())
        return;
    // The list only orders the menu, and is changed as an order goes out: the order does not wait for the disk.
    SetSettingsValueBehind(kSection, kKey, WithHotEtf(ReadHotList(), code));
}

}  // namespace tt::trading
