/*
 * Works out which basket members give way to other stocks, either unattended from a saved choice
 * or through a modal dialog. In the dialog the whole state lives in local variables that the form
 * and the lambdas share by reference. Three nested steps react to changes: rechoose drops the
 * user's unticking, then remember resets the target value, then rebuild recalculates and refills
 * both lists. Each rebuild makes the replacement anew from the head, the chosen stocks, the legs
 * and the unticked positions, so an edit must go into one of these to last. The store is written
 * only after confirmation.
 */
#include "trading/baskets/basketorders/ReplaceDialog.h"

#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::basketorders {
namespace {

// Indexed by the member's state, so the order must follow the state values; a state outside 0 to 2
// shows as blank.
constexpr std::string_view kStateTexts[] = {"涨停", "跌停", "停牌"};
// Tried in this order when a stock is added.
constexpr const char* kMarkets[] = {"SH", "SZ"};
// COLORREF keeps red in its low byte, so this is a red of 250 without green or blue.
constexpr COLORREF kUpColor = 0x0000FA;
constexpr std::string_view kDuplicateStock = "替代股票组合中，成分股代码不能够重复";

/// "被替代股票": the members that cannot trade, each replaced while it is checked.
class ReplacedMemberList : public CVQList_Base {
public:
    ReplacedMemberList()
    {
        SetHeadDef(std::vector<ListColumn<PREREPSTOCK>>{
            {"代码", 64, &PREREPSTOCK::code},
            {"名称", 80, &PREREPSTOCK::name},
            {"状态",
             48,
             [](const PREREPSTOCK& member) {
                 return member.state >= 0 && member.state < 3 ? std::string(kStateTexts[member.state]) : std::string();
             },
             {},
             [](const PREREPSTOCK& member, ListCell& cell) {
                 // Every state other than the two limits is drawn blue, including one that has no
                 // text.
                 cell.textColor = member.state == LIMIT_STATE_UP     ? kUpColor
                                  : member.state == LIMIT_STATE_DOWN ? TradeColor::Green
                                                                     : TradeColor::Blue;
             }},
            {"数量", 64, &PREREPSTOCK::quantity},
            {"最新价", 64, &PREREPSTOCK::latest, {.decimals = 2}},
            {"昨收", 64, &PREREPSTOCK::previousClose, {.decimals = 2}},
        });
        EnableCheck(true);
    }

    void Show(const std::vector<PREREPSTOCK>& members)
    {
        SetListData(members);
        // Row n is taken to be member n. The index handed to onChecked rests on the same order,
        // and so do the positions kept in the dialog.
        for (int record = 0; record < GetRecordCount(); ++record)
            SetCheck(record, members[static_cast<std::size_t>(record)].checked != 0);
        Invalidate();
    }

    // May be empty, in which case a change of tick is ignored; otherwise it gets the row and its
    // new state.
    std::function<void(int record, bool checked)> onChecked;

private:
    void OnCheckChanged(int record) override
    {
        if (onChecked)
            onChecked(record, GetCheck(record));
    }
};

/// "替代股票": the stocks that take the value, with what each gets.
class ReplacingStockList : public CVQList_Base {
public:
    ReplacingStockList()
    {
        SetHeadDef(std::vector<ListColumn<REPSTOCK>>{
            {"代码", 64, &REPSTOCK::code},
            {"名称", 80, &REPSTOCK::name},
            {"当前数量", 64, &REPSTOCK::currentQty},
            {"权重(%)", 64, &REPSTOCK::weightPercent, {.decimals = 2}},
            {"替代数量", 64, &REPSTOCK::replaceQty},
            {"现价",
             64,
             &REPSTOCK::latest,
             {.decimals = 2},
             [](const REPSTOCK& stock, ListCell& cell) {
                 // Without a latest price the cell is empty. 10.50 after a close of 10.20 is red,
                 // 10.00 is green, and an unchanged price keeps the default colour.
                 if (stock.latest <= 0)
                     cell.text.clear();
                 else if (stock.latest > stock.previousClose)
                     cell.textColor = kUpColor;
                 else if (stock.latest < stock.previousClose)
                     cell.textColor = TradeColor::Green;
             }},
            {"替代金额", 88, &REPSTOCK::amount, {.decimals = 2}},
        });
    }

    void Show(const std::vector<REPSTOCK>& stocks)
    {
        SetListData(stocks);
        Invalidate();
    }
};

// The choice for a basket with nothing saved to take up: halted members are replaced, and the
// other fields keep the defaults of STOPREPHEAD.
STOPREPHEAD DefaultHead(std::int64_t basketId)
{
    STOPREPHEAD head;
    head.replaceHalted = 1;
    head.basketId = basketId;
    return head;
}

}  // namespace

std::vector<COMBLEG> AutoReplace(const DeskQuotes& quotes, const ReplacementSettings& store, std::int64_t basketId,
                                 std::vector<COMBLEG> legs)
{
    // The legs come back unchanged when the switch is off, when the basket has no saved choice, or
    // when the choice finds no member to replace.
    if (!store.AutoReplace())
        return legs;
    const auto saved = store.FindSaved(basketId);
    if (!saved)
        return legs;
    const Replacement replacement = ReplacementFor(saved->first, saved->second, legs, LegQuotesOf(quotes));
    // Only one branch runs, so legs is moved from only when a replacement is applied.
    return replacement.members.empty() ? legs : ApplyReplacement(std::move(legs), replacement);
}

std::optional<Replacement> EditReplacement(CWnd* owner, const DeskQuotes& quotes, ReplacementSettings& store,
                                           std::int64_t basketId, std::vector<COMBLEG> legs)
{
    // Without "是否自动替代" a basket's saved choice is not taken up: the dialog starts from the halted members.
    const auto saved = store.AutoReplace() ? store.FindSaved(basketId) : std::nullopt;
    STOPREPHEAD head = saved ? saved->first : DefaultHead(basketId);
    std::vector<REPSTOCK> chosen = saved ? saved->second : std::vector<REPSTOCK>{};
    // The form's controls bind to ints, so the flags of the head are unpacked here and written
    // back as 0 or 1 by choose.
    int halted = head.replaceHalted, upper = head.replaceUpperLimit, lower = head.replaceLowerLimit;
    // The price basis starts at the latest price whatever was saved. The automatic switch is only
    // a copy until the dialog is confirmed.
    int equal = head.equalWeight, mode = head.mode, latest = 1, automatic = store.AutoReplace() ? 1 : 0;
    double targetValue = 0;  // "替代市值", ten-thousand yuan: the replaced value until the user sets another
    std::string code;
    double weight = 10;

    Replacement replacement;
    ReplacedMemberList members;
    ReplacingStockList stocks;
    std::vector<int> unchecked;  // members the user left out, by position, in the order they were left out
    // The members that the boxes choose, less those the user left out, and the stocks that may take their value.
    const auto choose = [&] {
        head.replaceHalted = static_cast<std::uint8_t>(halted != 0);
        head.replaceUpperLimit = static_cast<std::uint8_t>(upper != 0);
        head.replaceLowerLimit = static_cast<std::uint8_t>(lower != 0);
        head.equalWeight = static_cast<std::uint8_t>(equal != 0);
        head.mode = mode;
        Replacement chosenNow = ReplacementFor(head, chosen, legs, LegQuotesOf(quotes));
        chosenNow.basedOnLatest = latest != 0;
        // ReplacementFor lists the members afresh, so the user's unticking is replayed on each
        // call. The positions mean something only for the list they were taken from.
        for (const int index : unchecked)
            chosenNow.CheckMember(static_cast<std::size_t>(index), false);
        return chosenNow;
    };
    const auto rebuild = [&] {
        replacement = choose();
        // The form holds ten-thousand yuan and Recalc takes yuan: 12.5 goes in as 125000.
        replacement.Recalc(targetValue * 10000, LegQuotesOf(quotes));
        members.Show(replacement.members);
        stocks.Show(replacement.stocks);
    };
    // Checking or unchecking a member gives the target the value replaced, whatever the user had set.
    const auto remember = [&] {
        // This replacement is built only to read its value; the target must be set before rebuild,
        // which passes it to Recalc.
        targetValue = choose().ReplacedValue() / 10000;
        rebuild();
    };
    // Another choice of states lists other members: the user's unticking starts again.
    const auto rechoose = [&] {
        // Must come before remember: choose would otherwise apply the old positions to the new
        // list and untick other members.
        unchecked.clear();
        remember();
    };
    const auto addStock = [&] {
        // A stock takes one line: its weight is changed by taking it out and adding it again.
        if (std::ranges::any_of(replacement.stocks, [&](const REPSTOCK& shown) { return shown.code.view() == code; })) {
            VQMessageBox(owner, kDuplicateStock, "提示", MB_ICONERROR);
            return;
        }
        // The first market with a quote wins, so a code quoted in both is taken from SH.
        for (const char* market : kMarkets)
            if (const auto quote = quotes.Quote(code, market)) {
                REPSTOCK stock;
                stock.code = code;
                stock.market = market;
                stock.name = quote->name.view();
                stock.latest = (*quote)[Field::Last];
                stock.previousClose = (*quote)[Field::PreviousClose];
                stock.weightPercent = weight;
                // A member already in the basket shows what it has.
                if (const auto leg = std::ranges::find(legs, stock.code, &COMBLEG::code); leg != legs.end())
                    stock.currentQty = leg->target;
                // The stock goes into chosen, not into the replacement, which rebuild overwrites.
                // Calling rebuild rather than remember keeps the target value the user set.
                chosen.push_back(stock);
                rebuild();
                return;
            }
        // Reached only when neither market has a quote for the code.
        VQMessageBox(owner, Format("找不到证券“%s”！", code), "替代停牌", MB_ICONINFORMATION);
    };
    const auto removeStock = [&] {
        if (const REPSTOCK* selected = stocks.GetSelectedData<REPSTOCK>()) {
            const std::string gone = selected->code.str();
            // Erasing works on chosen alone: a listed stock that did not come from there is not
            // removed by this.
            std::erase_if(chosen, [&](const REPSTOCK& old) { return old.code.view() == gone; });
            rebuild();
        }
    };
    // Handed to the form as a function, so the text can be worked out again as the state changes.
    const auto summary = [&] {
        double after = 0;
        int taking = 0;
        // Stocks that get no quantity are left out: with one stock taking 300 for 3600 yuan and
        // another taking 0, the text says one stock and 0.36.
        for (const REPSTOCK& stock : replacement.stocks)
            if (stock.replaceQty > 0) {
                after += stock.amount;
                ++taking;
            }
        const auto replaced = std::ranges::count_if(replacement.members, [](const auto& m) { return m.checked != 0; });
        return Format("被替代：%d只  市值：%0.2f万    替代后：%d只，  市值：%0.2f万", static_cast<int>(replaced),
                      replacement.ReplacedValue() / 10000, taking, after / 10000);
    };

    CVQDialog dialog("替代停牌", [&](Form& form) {
        // The state boxes and the mode run rechoose and so drop the unticking and the target.
        // Equal weighting, the price basis and the target itself run rebuild, which keeps both.
        form.Row()
            .Check("停牌", &halted)
            .OnChange(rechoose)
            .Check("涨停", &upper)
            .OnChange(rechoose)
            .Check("跌停", &lower)
            .OnChange(rechoose)
            .Check("等权重", &equal)
            .OnChange(rebuild)
            .Label("替代方式")
            .Combo(kReplaceModeNames, &mode)
            .OnChange(rechoose);
        form.Row()
            .Label("基准价格:")
            .Radio("昨收盘", &latest, 0)
            .OnChange(rebuild)
            .Radio("最新价", &latest, 1)
            .OnChange(rebuild)
            .Label("替代市值:")
            .Number(&targetValue, {0, 10000, 2, 0.01})
            .OnChange(rebuild)
            .Label("万元");
        form.Row().Label("被替代股票").Stretch().Label("替代股票");
        form.Row().Window(members, {420, 260}).Window(stocks, {520, 260});
        // Stocks can be added and removed only in the mode that uses the user's own choice; the
        // condition reads the mode the combo is bound to.
        Form& adding = form.Section().EnabledIf([&mode] { return mode == REPLACE_CHOSEN; });
        adding.Row("代码:")
            .Edit(&code, 6)
            .Label("权重(%):")
            .Number(&weight, {0, 100, 2, 1})
            .Button("添加", addStock)
            .Button("删除", removeStock);
        form.Row().Label(summary).Stretch().Label("注：被替代品种将从组合样本股中移除");
        form.Row().Check("是否自动替代", &automatic);
    });
    dialog.SetButtons("确认", "取消");
    // A tick in the list is no edit of the form: the target and the summary are shown again here.
    members.onChecked = [&](int record, bool checked) {
        // Erasing first keeps a position in the list at most once: unticking rows 2 and 0 gives
        // {2, 0}, and ticking 2 again leaves {0}.
        std::erase(unchecked, record);
        if (!checked)
            unchecked.push_back(record);
        // Not rechoose, which would clear the position just noted.
        remember();
        dialog.UpdateData();
    };
    // Fills both lists and sets the target from the starting choice; without it the dialog would
    // open with empty lists and a target of zero.
    rechoose();
    // Nothing has been written to the store up to here, so cancelling leaves the saved choice and
    // the switch as they were.
    if (dialog.DoModal(owner) != IDOK)
        return std::nullopt;
    // Both are saved; the user hears once of a failure. A basket without an id has nothing to keep.
    const auto unsaved = TellUnsaved("“替代停牌”设置");
    // The switch is not tied to a basket and is saved even when the basket has no id.
    store.SetAutoReplace(automatic != 0, unsaved);
    // The head already carries the form's values, since choose writes them on every rebuild. The
    // stocks saved are the listed ones after the last recalculation.
    if (basketId > 0)
        store.SaveReplacement(head, replacement.stocks, unsaved);
    return replacement;
}

}  // namespace tt::trading::basketorders
