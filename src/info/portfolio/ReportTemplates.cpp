// The report templates that the program brings along. A user's own file of the same name under "vqconfig\invsthtm"
// takes their place.

#include "info/portfolio/Reports.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <map>

namespace tt::portfolio {
namespace {

// A longer user file is cut, not refused: one of 300000 bytes yields its first 204800, so whatever
// closes its page is lost.
constexpr std::size_t kMostTemplateBytes = 204800;

// The view breaks a cell's text anywhere to fit the table in its width; the wide table scrolls instead, so that no
// number is broken.
constexpr std::string_view kTradingHead = R"(<html><head><style>td, th { white-space: nowrap; }</style></head>
<body bgcolor="#VFd:90002">
<p><b>交易盈亏表</b></p>
<table border="1" cellspacing="0" cellpadding="2">
<tr bgcolor="#VFd:90001"><th nowrap>代码</th><th nowrap>名称</th><th nowrap>期初数量</th><th nowrap>期末数量</th><th nowrap>期初成本价</th><th nowrap>期末成本价</th>
<th nowrap>期初价格</th><th nowrap>期末价格</th><th nowrap>期初市值</th><th nowrap>期末市值</th><th nowrap>期初浮动盈亏</th><th nowrap>期末浮动盈亏</th>
<th nowrap>实现盈亏</th><th nowrap>本期盈亏</th><th nowrap>买入数量</th><th nowrap>卖出数量</th><th nowrap>买入金额</th><th nowrap>卖出金额</th>
<th nowrap>买入均价</th><th nowrap>卖出均价</th><th nowrap>买入佣金</th><th nowrap>卖出佣金</th><th nowrap>买入印花税</th><th nowrap>卖出印花税</th>
<th nowrap>买入过户费</th><th nowrap>卖出过户费</th><th nowrap>买入其它费</th><th nowrap>卖出其它费</th><th nowrap>转入股数</th><th nowrap>转出股数</th>
<th nowrap>转入均价</th><th nowrap>转出均价</th><th nowrap>配股数</th><th nowrap>送股数</th><th nowrap>配股价</th><th nowrap>现金红利</th><th nowrap>利息税</th></tr>
)";

/// One security's line; the two differ only in their colour, so that the lines alternate.
constexpr std::string_view kTradingLine = R"(<tr bgcolor="#VFd:COLOUR"><td nowrap>VFd:1000</td><td nowrap>VFd:1001</td>
<td nowrap align="right">VFd:1002</td><td nowrap align="right">VFd:1003</td><td nowrap align="right">VFd:1004</td>
<td nowrap align="right">VFd:1005</td><td nowrap align="right">VFd:1006</td><td nowrap align="right">VFd:1007</td>
<td nowrap align="right">VFd:1008</td><td nowrap align="right">VFd:1009</td><td nowrap align="right">VFd:1010</td>
<td nowrap align="right">VFd:1011</td><td nowrap align="right">VFd:1012</td><td nowrap align="right">VFd:1014</td>
<td nowrap align="right">VFd:1016</td><td nowrap align="right">VFd:1017</td><td nowrap align="right">VFd:1018</td>
<td nowrap align="right">VFd:1019</td><td nowrap align="right">VFd:1020</td><td nowrap align="right">VFd:1021</td>
<td nowrap align="right">VFd:1022</td><td nowrap align="right">VFd:1023</td><td nowrap align="right">VFd:1024</td>
<td nowrap align="right">VFd:1025</td><td nowrap align="right">VFd:1026</td><td nowrap align="right">VFd:1027</td>
<td nowrap align="right">VFd:1028</td><td nowrap align="right">VFd:1029</td><td nowrap align="right">VFd:1030</td>
<td nowrap align="right">VFd:1031</td><td nowrap align="right">VFd:1032</td><td nowrap align="right">VFd:1033</td>
<td nowrap align="right">VFd:1034</td><td nowrap align="right">VFd:1035</td><td nowrap align="right">VFd:1036</td>
<td nowrap align="right">VFd:1038</td><td nowrap align="right">VFd:1039</td></tr>
)";

// The empty cells keep each sum under its own column of `kTradingHead`; quantities and per-share
// prices of different securities are left without a total. This piece also closes the table and
// page that the head opens, so a column added to one of the three pieces must be added to all.
constexpr std::string_view kTradingFoot = R"(<tr bgcolor="#VFd:90004"><td nowrap>合计</td><td nowrap></td>
<td nowrap></td><td nowrap></td><td nowrap></td><td nowrap></td><td nowrap></td><td nowrap></td>
<td nowrap align="right">VFd:1008</td><td nowrap align="right">VFd:1009</td><td nowrap align="right">VFd:1010</td>
<td nowrap align="right">VFd:1011</td><td nowrap align="right">VFd:1012</td><td nowrap align="right">VFd:1014</td>
<td nowrap></td><td nowrap></td><td nowrap align="right">VFd:1018</td><td nowrap align="right">VFd:1019</td><td nowrap></td><td nowrap></td>
<td nowrap align="right">VFd:1022</td><td nowrap align="right">VFd:1023</td><td nowrap align="right">VFd:1024</td>
<td nowrap align="right">VFd:1025</td><td nowrap align="right">VFd:1026</td><td nowrap align="right">VFd:1027</td>
<td nowrap align="right">VFd:1028</td><td nowrap align="right">VFd:1029</td><td nowrap></td><td nowrap></td><td nowrap></td><td nowrap></td>
<td nowrap></td><td nowrap></td><td nowrap></td><td nowrap align="right">VFd:1038</td><td nowrap align="right">VFd:1039</td></tr>
</table></body></html>
)";

/// A line of the fund change table: its name and the places from `base` on.
std::string FundLine(std::string_view name, int base)
{
    // The cells follow the header's order of start, change and end, while the numbers run change,
    // start, end. Base 1000 thus gives VFd:1001, VFd:1000, VFd:1002.
    return std::string("<tr><td nowrap>") + std::string(name) +
           "</td><td align=\"right\" nowrap>VFd:" + std::to_string(base + 1) +
           "</td><td align=\"right\" nowrap>VFd:" + std::to_string(base) +
           "</td><td align=\"right\" nowrap>VFd:" + std::to_string(base + 2) + "</td></tr>\n";
}

// The numbers written here are resolved by `FundValue`, so a row's base must equal what
// `FundPairBase` returns for the pair that the row names.
std::string FundsTemplate()
{
    // The rows stand in display order, not number order: 1065 comes before 1056. Each base owns
    // three numbers, so two bases may not lie closer than three apart.
    static constexpr std::pair<std::string_view, int> kLines[] = {
        {"买入金额", 1000},     {"卖出金额", 1003}, {"成交金额", 1006},     {"佣金", 1009},
        {"印花税", 1012},       {"过户费", 1015},   {"其它费用", 1018},     {"费用合计", 1021},
        {"配股缴款", 1024},     {"现金红利", 1027}, {"利息税", 1030},       {"证券净收入", 1033},
        {"资金净变动", 1036},   {"存入资金", 1050}, {"取出资金", 1053},     {"利息收入", 1065},
        {"借入资金", 1056},     {"归还借款", 1059}, {"外部资金净额", 1062}, {"利息支出", 1068},
        {"手续费支出", 1071},   {"佣金返还", 1074}, {"杂项费用", 1077},     {"更正", 1080},
        {"其它收入净额", 1083}, {"转入市值", 1086}, {"转出市值", 1089},     {"转托管净额", 1092},
        {"净投入资金", 1095},
    };
    // The placeholder follows the "#" directly because a colour is filled in as six bare hex
    // digits.
    std::string page =
        "<html><body bgcolor=\"#VFd:90002\">\n<p><b>资金变动表</b></p>\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
        "<tr bgcolor=\"#VFd:90001\"><th nowrap>项目</th><th nowrap>期初</th><th nowrap>本期发生</th><th nowrap>期末</th></tr>\n";
    for (const auto& [name, base] : kLines)
        page += FundLine(name, base);
    return page + "</table></body></html>\n";
}

// Seven columns per row. Cash and market value own six numbers each, the rows after them four, and
// those fill the two share columns with empty cells so that change and growth stay in place.
std::string AssetsTemplate()
{
    std::string page =
        "<html><body bgcolor=\"#VFd:90002\">\n<p><b>资产状况表</b></p>\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
        "<tr bgcolor=\"#VFd:90001\"><th nowrap>项目</th><th nowrap>期初</th><th nowrap>期初占比</th><th nowrap>期末</th>"
        "<th nowrap>期末占比</th><th nowrap>变动</th><th nowrap>增长</th></tr>\n";
    // The first number of the block, 1000, is the change, though it is shown fifth. Start, its
    // share, end and its share are 1001 to 1004, growth is 1005.
    page +=
        "<tr><td nowrap>现金</td><td align=\"right\" nowrap>VFd:1001</td><td align=\"right\" nowrap>VFd:1002</td>"
        "<td align=\"right\" nowrap>VFd:1003</td><td align=\"right\" nowrap>VFd:1004</td><td align=\"right\" nowrap>VFd:1000</td>"
        "<td align=\"right\" nowrap>VFd:1005</td></tr>\n";
    // The same layout as cash, six numbers further on: the change is 1006 and the growth 1011.
    page +=
        "<tr><td nowrap>证券市值</td><td align=\"right\" nowrap>VFd:1007</td><td align=\"right\" nowrap>VFd:1008</td>"
        "<td align=\"right\" nowrap>VFd:1009</td><td align=\"right\" nowrap>VFd:1010</td><td align=\"right\" nowrap>VFd:1006</td>"
        "<td align=\"right\" nowrap>VFd:1011</td></tr>\n";
    // Bases go up by four in the order of `kInFours` in `AssetValue`, which finds the asset by
    // position: 1020 is (1020 - 1012) / 4 = 2, the third entry. Reordering one list without the
    // other puts figures under the wrong names.
    static constexpr std::pair<std::string_view, int> kLines[] = {
        {"总资产", 1012},   {"其它收入净额", 1016},   {"净投入资金", 1020}, {"浮动盈亏", 1024},
        {"实现盈亏", 1028}, {"投入与盈亏合计", 1032}, {"总盈亏", 1036},
    };
    // For base 1012 the row reads 1013, empty, 1014, empty, 1012, 1015: start, end, change,
    // growth.
    for (const auto& [name, base] : kLines)
        page += std::string("<tr><td nowrap>") + std::string(name) +
                "</td><td align=\"right\" nowrap>VFd:" + std::to_string(base + 1) +
                "</td><td nowrap></td><td align=\"right\" nowrap>VFd:" + std::to_string(base + 2) +
                "</td><td nowrap></td><td align=\"right\" nowrap>VFd:" + std::to_string(base) +
                "</td><td align=\"right\" nowrap>VFd:" + std::to_string(base + 3) + "</td></tr>\n";
    // The yields at the start and the end belong to no row and have numbers of their own, past the
    // last block, which ends at 1039.
    page += "</table>\n<p>投资收益率：期初 VFd:1041，期末 VFd:1042</p></body></html>\n";
    return page;
}

std::string TradingLine(std::string_view colour)
{
    std::string line(kTradingLine);
    // Turns "VFd:COLOUR" into, say, "VFd:90003", itself a placeholder that is filled in later. The
    // word must stay in `kTradingLine`: without it `find` gives npos and `replace` throws
    // std::out_of_range.
    line.replace(line.find("COLOUR"), 6, colour);
    return line;
}

// Built on the first call and kept for the program's life. The transparent `std::less<>` lets
// `find` take a string_view without making a string of it.
const std::map<std::string, std::string, std::less<>>& BuiltInTemplates()
{
    // The keys are compared with case, so they must be spelt exactly as `BuildReport` asks for
    // them, ".HTM" and ".htm" included.
    static const std::map<std::string, std::string, std::less<>> templates = {
        {"JYYK_1.HTM", std::string(kTradingHead)},
        {"JYYK_2.HTM", TradingLine("90003")},
        {"JYYK_3.HTM", TradingLine("90005")},
        {"JYYK_4.HTM", std::string(kTradingFoot)},
        {"ZJBD.htm", FundsTemplate()},
        {"ZCZK.htm", AssetsTemplate()},
    };
    return templates;
}

}  // namespace

// Tries the user's file first and falls back to the built-in text when its size or its bytes
// cannot be had. A name known to neither gives nothing.
std::optional<std::string> ReadReportTemplate(std::string_view name)
{
    const Path file = DataPath("vqconfig\\invsthtm\\" + std::string(name));
    if (const auto size = FileSize(file)) {
        // The smaller size is taken in 64 bits before the cast, so that a huge file's size cannot
        // wrap where size_t has 32.
        if (const auto bytes =
                ReadFileRange(file, 0, static_cast<std::size_t>(std::min<std::uint64_t>(*size, kMostTemplateBytes))))
            return std::string(bytes->begin(), bytes->end());
    }
    const auto& builtIn = BuiltInTemplates();
    const auto found = builtIn.find(name);
    // The explicit optional gives both branches a common type, and it holds a copy, so callers
    // cannot alter the shared map.
    return found == builtIn.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace tt::portfolio
