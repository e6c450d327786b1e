// The browser's own page templates, for an installation without "vqconfig\basehtm". Their placeholders are those
// of the template filler: "VFd:n" of the current report, "VFdP:n" of the annual report a year before; 90000 to 90003
// are the page colours of the settings.

#include "info/companyprofile/Templates.h"

#include <algorithm>
#include <utility>

namespace tt::profile {

namespace {

// The company: its name, linked to its web address, its industry and business.
constexpr std::string_view kSummaryHead =
    R"(<style>h3{color:#VFd:90000}th{background:#VFd:90001}td{color:#VFd:90002}table,th,td{border-color:#VFd:90003}</style>
<h3>公司概况</h3>
<table>
<tr><td>公司名称</td><td>VFd:503</td></tr>
<tr><td>公司代码</td><td>VFd:1</td></tr>
<tr><td>所属行业</td><td>VFd:13</td></tr>
<tr><td>行业分类</td><td>VFd:30</td></tr>
<tr><td>所属地区</td><td>VFd:31</td></tr>
<tr><td>所属板块</td><td>VFd:32</td></tr>
<tr><td>主营业务</td><td>VFd:14</td></tr>
<tr><td>办公地址</td><td>VFd:5</td></tr>
<tr><td>公司网址</td><td>VFd:6</td></tr>
<tr><td>上市日期</td><td>VFd:512</td></tr>
</table>
)";

// The figures of the newest summary, and the quote.
constexpr std::string_view kSummaryFigures = R"(<h3>最新指标</h3>
<table>
<tr><th>项目</th><th>数值</th><th>项目</th><th>数值</th></tr>
<tr><td>最新报告期</td><td class="n">VFd:550</td><td>最新价(元)</td><td class="n">VFd:17</td></tr>
<tr><td>每股收益(元)</td><td class="n">VFd:552</td><td>年度每股收益(元)</td><td class="n">VFd:533</td></tr>
<tr><td>每股净资产(元)</td><td class="n">VFd:535</td><td>净资产收益率(%)</td><td class="n">VFd:534</td></tr>
<tr><td>每股现金流(元)</td><td class="n">VFd:536</td><td>资产负债率(%)</td><td class="n">VFd:537</td></tr>
<tr><td>主营收入(万元)</td><td class="n">VFd:561</td><td>净利润(万元)</td><td class="n">VFd:560</td></tr>
<tr><td>总股本(万股)</td><td class="n">VFd:526</td><td>流通股(万股)</td><td class="n">VFd:517</td></tr>
<tr><td>市盈率</td><td class="n">VFd:26</td><td>上市年数</td><td class="n">VFd:10000</td></tr>
</table>
)";

// The information items about the security.
constexpr std::string_view kSummaryNews = R"(<h3>相关资讯</h3>
<p>VFd:0VFd:1VFd:2VFd:3VFd:4</p>
)";

// The newest distributions.
constexpr std::string_view kSummaryDividends = R"(<h3>分配和变更</h3>
<table>
<tr><th>除权除息日</th><th>方案</th></tr>
<tr><td>VFd:10000</td><td>VFd:0</td></tr>
<tr><td>VFd:10001</td><td>VFd:1</td></tr>
<tr><td>VFd:10002</td><td>VFd:2</td></tr>
<tr><td>VFd:10003</td><td>VFd:3</td></tr>
<tr><td>VFd:10004</td><td>VFd:4</td></tr>
</table>
)";

// The capital at the chosen report.
constexpr std::string_view kCapital =
    R"(<style>h3{color:#VFd:90000}th{background:#VFd:90001}td{color:#VFd:90002}table,th,td{border-color:#VFd:90003}</style>
<table>
<tr><th>项目</th><th>数值</th></tr>
<tr><td>报告期</td><td class="n">VFd:2002</td></tr>
<tr><td>总股本(万股)</td><td class="n">VFd:2038</td></tr>
<tr><td>流通股(万股)</td><td class="n">VFd:2031</td></tr>
<tr><td>每股收益(元)</td><td class="n">VFd:2004</td></tr>
<tr><td>每股净资产(元)</td><td class="n">VFd:2005</td></tr>
</table>
)";

// The statements: the chosen report beside the annual report of the year before.
constexpr std::string_view kIncome =
    R"(<style>h3{color:#VFd:90000}th{background:#VFd:90001}td{color:#VFd:90002}table,th,td{border-color:#VFd:90003}</style>
<table>
<tr><th>项目</th><th>VFd:2002</th><th>VFdP:2002</th></tr>
<tr><td>主营业务收入(万元)</td><td class="n">VFd:2080</td><td class="n">VFdP:2080</td></tr>
<tr><td>主营业务利润(万元)</td><td class="n">VFd:2083</td><td class="n">VFdP:2083</td></tr>
<tr><td>净利润(万元)</td><td class="n">VFd:2103</td><td class="n">VFdP:2103</td></tr>
<tr><td>每股收益(元)</td><td class="n">VFd:2004</td><td class="n">VFdP:2004</td></tr>
</table>
)";

constexpr std::string_view kBalance =
    R"(<style>h3{color:#VFd:90000}th{background:#VFd:90001}td{color:#VFd:90002}table,th,td{border-color:#VFd:90003}</style>
<table>
<tr><th>项目</th><th>VFd:2002</th><th>VFdP:2002</th></tr>
<tr><td>总资产(万元)</td><td class="n">VFd:2062</td><td class="n">VFdP:2062</td></tr>
<tr><td>股东权益(万元)</td><td class="n">VFd:2078</td><td class="n">VFdP:2078</td></tr>
<tr><td>每股净资产(元)</td><td class="n">VFd:2005</td><td class="n">VFdP:2005</td></tr>
<tr><td>净资产收益率(%)</td><td class="n">VFd:2006</td><td class="n">VFdP:2006</td></tr>
</table>
)";

constexpr std::string_view kCashFlow =
    R"(<style>h3{color:#VFd:90000}th{background:#VFd:90001}td{color:#VFd:90002}table,th,td{border-color:#VFd:90003}</style>
<table>
<tr><th>项目</th><th>VFd:2002</th><th>VFdP:2002</th></tr>
<tr><td>经营活动现金流量净额(万元)</td><td class="n">VFd:2119</td><td class="n">VFdP:2119</td></tr>
<tr><td>净利润(万元)</td><td class="n">VFd:2103</td><td class="n">VFdP:2103</td></tr>
</table>
)";

// The fund: its names, the company that manages it and who keeps its money.
constexpr std::string_view kFundHead =
    R"(<style>h3{color:#VFd:90000}th{background:#VFd:90001}td{color:#VFd:90002}table,th,td{border-color:#VFd:90003}</style>
<h3>基金概况</h3>
<table>
<tr><th>品种全称</th><th>基金类型</th><th>基金分类</th><th>基金管理人</th><th>托管人</th></tr>
<tr><td>VFd:1</td><td>VFd:5</td><td>VFd:6</td><td>VFd:8</td><td>VFd:9</td></tr>
</table>
)";

// The newest net value and shares. The fund's information items and distributions have sections of their own, so
// its summary has no built-in templates for them: an installed one is filled all the same.
constexpr std::string_view kFundValues = R"(<h3>VFd:1 净值和份额</h3>
<table>
<tr><th>基金净值</th><th>基金份额</th><th>单位净值</th><th>股票投资比例</th></tr>
<tr><td class="n">VFd:11</td><td class="n">VFd:3</td><td class="n">VFd:2</td><td class="n">VFd:4</td></tr>
</table>
)";

constexpr std::pair<std::string_view, std::string_view> kTemplates[] = {
    {"GSZY0.HTM", kSummaryHead},      {"GSZY1.HTM", kSummaryFigures}, {"GSZY2.HTM", kSummaryNews},
    {"GSZY3.HTM", kSummaryDividends}, {"GBQK.HTM", kCapital},         {"BB_LR.HTM", kIncome},
    {"BB_ZCFZ.HTM", kBalance},        {"BB_XJLL.HTM", kCashFlow},     {"FUNDZY0.HTM", kFundHead},
    {"FUNDZY1.HTM", kFundValues},
};

}  // namespace

std::string_view BuiltInTemplate(std::string_view name)
{
    const auto* found = std::ranges::find(kTemplates, name, &std::pair<std::string_view, std::string_view>::first);
    return found != std::end(kTemplates) ? found->second : std::string_view();
}

}  // namespace tt::profile
