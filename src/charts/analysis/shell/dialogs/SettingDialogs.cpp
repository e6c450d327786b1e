// The dialogs for class labels, markets and big trades.

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/IntradaySettings.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

using ClassType = VQTradeData_StockClassType;

constexpr int kLongestGroupName = 31;

std::optional<std::string> AskGroupName(CWnd* parent)
{
    std::string name = Tr("新建分组");
    CVQDialog dialog("新建分组标签", [&](Form& form) { form.Row("名称:").Edit(&name, kLongestGroupName).Focus(); });
    dialog.onValidate = [&] {
        if (name.empty())
            MessageBeep();
        return !name.empty();
    };
    return dialog.DoModal(parent) == IDOK ? std::optional(name) : std::nullopt;
}

class CDialog_SetLabel : public CVQDialog {
public:
    CDialog_SetLabel(std::vector<LabelGroup> groups, int current)
        : CVQDialog("分类标签管理"), m_groups(std::move(groups))
    {
        RegisterLanguageKeyID(TextGroup::Words);
        m_groups.resize(std::clamp<std::size_t>(m_groups.size(), 1, LabelGroup::kMostGroups));
        m_shown = std::clamp(current, 0, static_cast<int>(m_groups.size()) - 1);
    }

    std::vector<LabelGroup> m_groups;

private:
    void OnInitDialog(Form& form) override
    {
        Form& groups = form.Column();
        groups.Row().Window(m_groupList, {150, 280});
        groups.Row()
            .Button("新建分组", [this] { AddGroup(); })
            .EnabledIf([this] { return m_groups.size() < LabelGroup::kMostGroups; })
            .Button("删除分组", [this] { DeleteGroup(); })
            .EnabledIf([this] { return m_groups.size() > 1; });

        Form& members = form.Column();
        members.Row("分组名称:").Edit(&m_name, kLongestGroupName).OnChange([this] {
            m_groups[m_shown].name = m_name;
            m_groupList.Invalidate();
        });
        members.Row().Window(m_tree, {220, 250}).Window(m_classList, {140, 250});
        members.Row().Stretch().Button("增加 >", [this] { AddClass(); }).Button("删除 <", [this] { RemoveClass(); });

        m_groupList.SetHeadDef<LabelGroup>({{"分组名称", 120, &LabelGroup::name}});
        m_groupList.onSelect = [this](int line) { ShowGroup(line); };
        m_classList.SetHeadDef<quotes::NamedClass>({{"证券类型", 108, &quotes::NamedClass::name}});
        m_classList.onSelect = [this](int line) {
            if (const auto* named = m_classList.GetItemData<quotes::NamedClass>(line))
                quotes::SelectClassItem(named->type, &m_tree);
        };
        m_tree.onActivate = [this](HTREEITEM) { AddClass(); };
        quotes::FillClassTree(nullptr, m_tree, 0);
        ListGroups(m_shown);
    }

    void ListGroups(int shown)
    {
        m_shown = shown;
        m_groupList.SetListDataPointer(m_groups);
        m_groupList.SetCursorLine(shown, false);
        ShowGroup(shown);
    }

    void ShowGroup(int index)
    {
        if (index < 0 || index >= std::ssize(m_groups))
            return;
        m_shown = index;
        m_name = m_groups[index].name;
        std::vector<quotes::NamedClass> rows;
        for (const ClassType& type : m_groups[index].Classes()) {
            if (auto name = quotes::FindClassName(type))
                rows.push_back({type, std::move(*name)});
        }
        m_classList.SetListData(std::move(rows));
        UpdateData();
    }

    void AddClass()
    {
        const auto* type = m_tree.GetSelectedData<ClassType>();
        LabelGroup& group = m_groups[m_shown];
        const std::size_t count = group.Classes().size();
        if (!type || !quotes::IsChoosableClass(*type) || count == LabelGroup::kMostClasses ||
            std::ranges::count(group.Classes(), *type))
            return;
        group.classes[count] = *type;
        group.classes[count + 1] = {};
        ShowGroup(m_shown);
    }

    void RemoveClass()
    {
        if (const auto* named = m_classList.GetSelectedData<quotes::NamedClass>()) {
            std::ranges::fill(std::ranges::remove(m_groups[m_shown].classes, named->type), ClassType{});
            ShowGroup(m_shown);
        }
    }

    void AddGroup()
    {
        if (const auto name = AskGroupName(this)) {
            m_groups.push_back({*name});
            ListGroups(static_cast<int>(m_groups.size()) - 1);
            m_tree.SetFocus();
        }
    }

    void DeleteGroup()
    {
        if (AskYesNo(this, Format(Tr("确信删除“%s”吗?"), m_name), Tr("删除标签组"))) {
            m_groups.erase(m_groups.begin() + m_shown);
            ListGroups(0);
        }
    }

    int m_shown = 0;
    std::string m_name;
    CVQSelectList m_groupList;
    CVQSelectList m_classList;
    CTreeCtrl m_tree;
};

}  // namespace

bool EditLabelGroups(CWnd* parent, std::vector<LabelGroup>& groups, int& current)
{
    CDialog_SetLabel dialog(groups, current);
    if (dialog.DoModal(parent) != IDOK)
        return false;
    groups = dialog.m_groups;
    current = std::clamp(current, 0, static_cast<int>(groups.size()) - 1);
    return true;
}

void ShowMarketCombo(CWnd* parent)
{
    std::array<bool, 6> markets{};
    bool systemIndexes = false, ownIndexes = false;
    CVQDialog("设置市场组合", [&](Form& form) {
        for (int market = 0; market < std::ssize(markets); ++market) {
            if (const std::string name = quotes::GetMarketName(market, quotes::MarketNameKind::Full); !name.empty())
                form.Row().Check(name, &markets[market]);
        }
        form.Group("分类指数").Row().Check("系统分类指数", &systemIndexes).Check("用户分类指数", &ownIndexes);
    }).DoModal(parent);
}

bool EditBigTradeDefinition(CWnd* parent, BigTradeDefinition& definition)
{
    using enum BigTradeDefinition::Kind;
    const struct {
        BigTradeDefinition::Kind kind;
        std::string_view caption;
        float& threshold;
        float tooSmall;
        float replacement;
        int decimals;
    } rows[] = {
        {ByAverage, "成交量大于平均成交量的N倍:", definition.timesAverage, 0.0011f, 2, 2},
        {ByTurnover, "换手率大于(‰):", definition.turnoverPerMille, 0.0011f, 0.1f, 2},
        {ByVolume, "成交量大于(手):", definition.lots, 0, 100, 2},
        {ByAmount, "成交金额大于(万元):", definition.amount, 0, 50, 0},
    };
    for (const auto& row : rows) {
        if (!(row.threshold > row.tooSmall))
            row.threshold = row.replacement;
    }

    CVQDialog dialog("大单定义", [&](Form& form) {
        Form& table = form.Table();
        for (const auto& row : rows)
            table.Row().Radio(row.caption, &definition.kind, row.kind).Number(&row.threshold, {0, 1e8, row.decimals});
    });
    dialog.SetButtons("确认", "取消");
    return dialog.DoModal(parent) == IDOK;
}

}  // namespace tt::charts
