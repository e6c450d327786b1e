#include "bridges/ctpbridge/SettingsDialog.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "bridges/ctpbridge/Settings.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"

#include <array>
#include <tuple>

namespace tt::ctpbridge {
namespace {

constexpr const char* kMarketHint = "(依次是期指、郑州、大连、上海,有效填'1',没有填'*')";
constexpr const char* kAuthNote =
    "( 把产品标识发给期货公司，期货公司根据产品标识和经纪人代码生成16位的认证码，填入即可。产品标识不可更改，"
    "不同的券商会生成不同的认证码。只有设置了认证码，才会进行客户端认证。)";

/// What the dialog edits; the other branches and the product id are not its.
constexpr auto kEditedFields =
    std::tuple{&MidSettings::branchCode,        &MidSettings::branchName,    &MidSettings::brokerId,
               &MidSettings::marketFlags,       &MidSettings::frontAddress,  &MidSettings::authCode,
               &MidSettings::workerThreads,     &MidSettings::instanceCount, &MidSettings::timeoutSeconds,
               &MidSettings::idleLogoutMinutes, &MidSettings::sessionLimit,  &MidSettings::queryTradingCodes,
               &MidSettings::backupAddresses};

/// A count that the dialog takes as typed and holds to its range on OK, as the host's users know it: a value out of
/// range is refused and kept for the user to mend, not brought into the range unseen.
struct CountField {
    const char* caption;
    int MidSettings::*field;
    int least, most;
    const char* hint;
};
constexpr CountField kCounts[] = {
    {"工作线程数:", &MidSettings::workerThreads, 1, 100, "(1-100)"},
    {"Api初始数量:", &MidSettings::instanceCount, 5, 100, "(5-100)"},
    {"等待超时时间:", &MidSettings::timeoutSeconds, 1, 10'000'000, "(单位:秒)"},
    {"无指令登出时间:", &MidSettings::idleLogoutMinutes, 1, 10'000'000, "(单位:分钟)"},
    {"最大允许在线会话数:", &MidSettings::sessionLimit, 2, 50, "(2-50,一般为6)"},
};
constexpr int kCountCount = static_cast<int>(std::size(kCounts));
constexpr int kCountDigits = 8;

/// Puts into `live` what the user changed from `shown` to `edited`, and only that: the host may have handed over its
/// servers or had the file read again while the dialog was open.
void TakeChanges(const MidSettings& shown, const MidSettings& edited, MidSettings& live)
{
    const auto take = [&](const auto& field) {
        if (edited.*field != shown.*field)
            live.*field = edited.*field;
    };
    std::apply([&](const auto&... field) { (take(field), ...); }, kEditedFields);
    for (int market = 0; market < kMarkets; ++market)
        if (edited.exchanges[market] != shown.exchanges[market])
            live.exchanges[market] = edited.exchanges[market];
}

/// The dialog's copy of the settings, and the backup address it shows.
class CMidSetDlg : public CVQDialog {
public:
    CMidSetDlg() : CVQDialog("中间件设置"), m_shown(*Current()), m_work(m_shown)
    {
        if (!m_work.backupAddresses.empty())
            m_shownBackup = m_work.backupAddresses.front();
        for (int count = 0; count < kCountCount; ++count)
            m_counts[count] = std::to_string(m_work.*kCounts[count].field);
    }

    /// The settings as the dialog opened on them, and as the user left them.
    const MidSettings& Shown() const { return m_shown; }
    const MidSettings& Result() const { return m_work; }

protected:
    void OnInitDialog(Form& form) override
    {
        auto& branch = form.Group("营业部");
        branch.Row("营业部代码:").Edit(&m_work.branchCode, 9).Label("经纪人代码:").Edit(&m_work.brokerId, 15);
        branch.Row("营业部名称:").Edit(&m_work.branchName, 29);
        branch.Row("市场有效标志:").Edit(&m_work.marketFlags, 9).Note(kMarketHint);

        auto& exchanges = form.Group("交易所代码:");
        constexpr const char* kMarketNames[kMarkets] = {"期指市场", "郑州市场", "大连市场", "上海市场"};
        FormRow& codes = exchanges.Row();
        for (int market = 0; market < kMarkets; ++market)
            codes.Label(kMarketNames[market]).Edit(&m_work.exchanges[market], 9);

        auto& fronts = form.Group("柜台地址");
        fronts.Row("连接地址:").Edit(&m_work.frontAddress, 99);
        fronts.Row("备用地址:").Edit(&m_shownBackup, 99).Button("添加", [this] { AddBackup(); });
        fronts.Row()
            .Button("前一个备用地址", [this] { Step(-1); })
            .EnabledIf([this] { return !m_work.backupAddresses.empty(); })
            .Button("后一个备用地址", [this] { Step(1); })
            .EnabledIf([this] { return !m_work.backupAddresses.empty(); })
            .Label(" 当前/总数:")
            .Label([this] { return Position(); })
            .Button("清空所有备用地址", [this] { ClearBackups(); })
            .EnabledIf([this] { return !m_work.backupAddresses.empty(); });

        // Two fields a row, as in the original layout: one a row made the dialog taller than a 768-pixel screen.
        auto& client = form.Group("客户端认证");
        client.Row("产品标识:").Edit(&m_work.productId, 10).ReadOnly().Label("认证码:").Edit(&m_work.authCode, 16);
        client.Row().Note(kAuthNote);

        // Two counts a row; the last row ends in the check box.
        auto& pool = form.Group("连接").Table();
        for (int count = 0; count < kCountCount; count += 2) {
            const CountField& first = kCounts[count];
            FormRow& row = pool.Row(first.caption).Edit(&m_counts[count], kCountDigits).Label(first.hint);
            if (count + 1 < kCountCount) {
                const CountField& second = kCounts[count + 1];
                row.Label(second.caption).Edit(&m_counts[count + 1], kCountDigits).Label(second.hint);
            } else {
                row.Check("查询交易编码", &m_queryCodes);
            }
        }
    }

    bool OnOK() override
    {
        if (!CVQDialog::OnOK() || !TakeCounts())
            return false;
        // The broker id names the flow files of the connections: it may not lead out of their folder.
        if (!IsSafeBrokerId(m_work.brokerId)) {
            VQMessageBox(
                this, Format("经纪人代码“%s”不能含有“/”、“\\”、“:”或“..”：它是连接流文件名的一部分.", m_work.brokerId));
            return false;
        }
        // A backup address typed in and never added still counts: it is added, or replaces the one shown.
        const std::string typed = ToLower(m_shownBackup);
        if (ContainsText(typed, "tcp://")) {
            if (m_work.backupAddresses.empty())
                m_work.backupAddresses.push_back(typed);
            else
                m_work.backupAddresses[m_index] = typed;
        }
        m_work.queryTradingCodes = m_queryCodes != 0;
        return true;
    }

private:
    /// Each count as typed, or the first one outside its range refused with the range, and the focus on it.
    bool TakeCounts()
    {
        for (int count = 0; count < kCountCount; ++count) {
            const CountField& field = kCounts[count];
            const auto value = ParseInt(m_counts[count]);
            if (!value || *value < field.least || *value > field.most) {
                VQMessageBox(this, Format("请输入一个介于 %d 和 %d 之间的整数。", field.least, field.most));
                if (CWnd* edit = FindControl(field.caption))
                    edit->SetFocus();
                return false;
            }
            m_work.*field.field = static_cast<int>(*value);
        }
        return true;
    }

    std::string Position() const
    {
        return m_work.backupAddresses.empty() ? std::string("0/0")
                                              : Format("%d/%d", m_index + 1, m_work.backupAddresses.size());
    }

    void Step(int by)
    {
        const int next = static_cast<int>(m_index) + by;
        if (next < 0 || next >= static_cast<int>(m_work.backupAddresses.size()))
            return;
        m_index = static_cast<std::size_t>(next);
        m_shownBackup = m_work.backupAddresses[m_index];
        UpdateData();
    }

    void ClearBackups()
    {
        m_work.backupAddresses.clear();
        m_shownBackup.clear();
        m_index = 0;
        UpdateData();
    }

    void AddBackup()
    {
        const std::string address = ToLower(m_shownBackup);
        const bool known = std::ranges::find(m_work.backupAddresses, address) != m_work.backupAddresses.end();
        if (known || address == ToLower(m_work.frontAddress)) {
            VQMessageBox(this, Format("%s\n已经存在,不需要重复添加.", address));
            return;
        }
        if (!address.starts_with("tcp://")) {
            VQMessageBox(this, Format("%s\n输入的地址没有以'tcp://'开头", address));
            return;
        }
        m_work.backupAddresses.push_back(address);
        m_index = m_work.backupAddresses.size() - 1;
        m_shownBackup = address;
        UpdateData();
    }

    const MidSettings m_shown;
    MidSettings m_work;
    std::string m_shownBackup;
    std::array<std::string, kCountCount> m_counts;
    std::size_t m_index = 0;
    int m_queryCodes = m_work.queryTradingCodes ? 1 : 0;
};

}  // namespace

bool RunSettingsDialog()
{
    CMidSetDlg dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    Change([&](MidSettings& settings) { TakeChanges(dialog.Shown(), dialog.Result(), settings); });
    if (const Status saved = SaveSettings(); !saved)
        LogError("期货中间件：设置无法保存：%s", saved.Reason());
    return true;
}

}  // namespace tt::ctpbridge
