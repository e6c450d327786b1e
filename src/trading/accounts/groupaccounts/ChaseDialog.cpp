/*
 * Lets the user choose a price source and a price offset for each kind of order, and for one batch
 * starts a chase with those choices. The kinds become rows, which start from the settings file and
 * are bound to the dialog's lists, so the lists write straight into the rows. On OK the rows are
 * turned into records and saved, and what the save returns is the result. The chase dialog takes
 * its kinds from the batch once, at construction, and hands that result to the task manager, so
 * saving has to come before chasing.
 */
#include "trading/accounts/groupaccounts/ChaseDialog.h"

#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/TaskManager.h"
#include "trading/core/api/PriceModes.h"
#include "trading/tickets/common/api/WndBase.h"

#include <algorithm>
#include <limits>

namespace tt::trading::groupaccounts {
namespace {

constexpr std::string_view kHint = "先撤单成功后再重新下单，无可撤单则直接补单！";
constexpr std::string_view kKeysHint = "可用【+/-】键调价";
constexpr std::string_view kPanelKeysHint = "可以用【+/-】键调价";
constexpr int kKindWidth = 90, kListWidth = 90;

/// Buys are red, sells green, as everywhere in the trading windows.
COLORREF KindColor(const OrderKind& kind)
{
    return IsBuySide(kind.side) ? TradeColor::Red : TradeColor::Green;
}

std::vector<std::string> OffsetTexts(const std::vector<int>& offsets)
{
    std::vector<std::string> texts;
    for (const int value : offsets)
        texts.push_back(OffsetText(value));
    return texts;
}

}  // namespace

std::vector<OrderKind> OpenOrderKinds(const DeskQuotes& quotes, CTask& task)
{
    std::vector<OrderKind> open;
    {
        // Held over the whole loop, because refreshing changes the orders that it walks.
        std::scoped_lock guard(task.lock);
        for (CGroupOrder& order : task.groupOrders) {
            // Its kind of order depends on its account's type.
            order.Account();
            // Has to come before the test below, which reads the counts of the order.
            order.Refresh(quotes, TradingDate(quotes, order.chCode, order.chMarket));
            // An order with nothing left to cancel still counts while it is short of its volume:
            // 600 filled of 1000 leaves 400 to order again.
            if (order.nCanCancelOrderCount > 0 || order.filledVolume < order.orderVolume)
                open.push_back({order.chSide, order.KindFlag(), {}});
        }
    }
    // Walking the table instead of the orders gives each kind once and in table order: three open
    // orders of one kind make one row.
    std::vector<OrderKind> kinds;
    for (const OrderKind& kind : OrderKindTable())
        if (std::ranges::find(open, kind) != open.end())
            kinds.push_back(kind);
    return kinds;
}

void PriceModeRows::Row::Offer(int offset)
{
    // Rebuilt from the standard list each time, so an extra value from an earlier call does not
    // pile up. If the list lacks 7 and 8, stepping from 7 to 8 drops the 7 and puts 8 first.
    offsets.clear();
    for (const PRICEMODEITEM& listed : GetPriceOffsets(OFFSET_TABLE_ADD))
        offsets.push_back(listed.nCode);
    // An offset that the list lacks is offered first.
    if (std::ranges::find(offsets, offset) == offsets.end())
        offsets.insert(offsets.begin(), offset);
    // The offset is in the list by now, so the index is valid.
    offsetIndex = static_cast<int>(std::ranges::find(offsets, offset) - offsets.begin());
    // Null until Describe has kept the box; the call from the constructor only fills the list.
    if (CComboBox* box = offsetBox)
        box->SetItems(OffsetTexts(offsets));
}

PriceModeRows::PriceModeRows(std::span<const OrderKind> kinds, const OrderModeSettings& stored)
{
    for (const OrderKind& kind : kinds) {
        Row row{.kind = kind};
        int offset = 0;
        if (const auto record = stored.Find(kind.side, kind.flag)) {
            // The stored source is an index into the mode list, which may be shorter than the file
            // expects: with 5 modes, a stored 9 becomes 4. The offset needs no such limit, since
            // Offer takes in any value.
            row.source = std::clamp(record->source, 0, static_cast<int>(GetPriceModes(PRICE_TABLE_PLAIN).size()) - 1);
            offset = record->offset;
        }
        row.Offer(offset);
        m_rows.push_back(std::move(row));
    }
}

void PriceModeRows::Describe(Form& form)
{
    const std::vector<std::string> sources = GetPriceModeList(PRICE_TABLE_PLAIN);
    Form& table = form.Table();
    // The lists hold pointers into the rows, so m_rows must not grow or be replaced while the
    // dialog shows them.
    for (Row& row : m_rows) {
        CComboBox* offsetBox = nullptr;
        table.Row()
            .Label(std::string(row.kind.text) + ":")
            .Width(kKindWidth)
            .TextColor(KindColor(row.kind))
            .Combo(sources, &row.source)
            .Width(kListWidth)
            .Combo(OffsetTexts(row.offsets), &row.offsetIndex)
            .Width(kListWidth)
            .Keep(offsetBox);
        row.offsetBox = offsetBox;
    }
}

void PriceModeRows::StepOffsets(int direction)
{
    for (Row& row : m_rows) {
        const int now = row.offsets[row.offsetIndex];
        // A row already at the end of the int range stays where it is instead of overflowing; the
        // other rows still move.
        const bool room = direction > 0 ? now < std::numeric_limits<int>::max() : now > std::numeric_limits<int>::min();
        if (room)
            row.Offer(now + (direction > 0 ? 1 : -1));
    }
}

std::vector<PriceModeRecord> PriceModeRows::Records() const
{
    std::vector<PriceModeRecord> records;
    for (const Row& row : m_rows)
        records.push_back(MakePriceModeRecord(row.kind, row.source, row.offsets[row.offsetIndex]));
    return records;
}

// The members are initialised in the order of their declaration, which this relies on: the path is
// moved in first, the settings are loaded from it, and the rows are built from the settings.
CVQDialog_SetOrderPriceMode::CVQDialog_SetOrderPriceMode(std::string title, std::span<const OrderKind> kinds,
                                                         Path settingsFile)
    : CVQDialog(std::move(title)), m_settingsFile(std::move(settingsFile)),
      m_stored(OrderModeSettings::Load(m_settingsFile)), m_rows(kinds, m_stored)
{
}

void CVQDialog_SetOrderPriceMode::SaveSettings()
{
    // Result() is empty until this has run once.
    m_result = m_stored.Save(m_settingsFile, m_rows.Records());
}

void CVQDialog_SetOrderPriceMode::OnInitDialog(Form& form)
{
    SetButtons("确认", "取消");
    form.Row().Label(kPanelKeysHint);
    m_rows.Describe(form);
}

bool CVQDialog_SetOrderPriceMode::OnOK()
{
    SaveSettings();
    return true;
}

bool CVQDialog_SetOrderPriceMode::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN) {
        const UINT key = static_cast<UINT>(message.wParam);
        // Takes the keys of the number pad and of the main keyboard alike. The message still goes
        // on to the base class after a step.
        if (key == VK_ADD || key == VK_EQUALS || key == VK_SUBTRACT || key == VK_MINUS) {
            m_rows.StepOffsets(key == VK_ADD || key == VK_EQUALS ? 1 : -1);
            UpdateData();
        }
    }
    return CVQDialog::PreTranslateMessage(message);
}

// The base is initialised before the members, so the task is read for its kinds before the pointer
// to it is moved away.
CVQDialog_CancelAndReOrder::CVQDialog_CancelAndReOrder(const DeskServices& desk, std::shared_ptr<CTask> task,
                                                       Path settingsFile)
    : CVQDialog_SetOrderPriceMode("追单补单", OpenOrderKinds(desk.quotes, *task), std::move(settingsFile)),
      m_desk(desk), m_task(std::move(task))
{
}

// Replaces the layout of the base panel without calling it, since the hints differ.
void CVQDialog_CancelAndReOrder::OnInitDialog(Form& form)
{
    SetButtons("确认", "取消");
    form.Row().Label(kHint);
    Rows().Describe(form);
    form.Row().Label(kKeysHint);
}

bool CVQDialog_CancelAndReOrder::Confirm()
{
    bool finished = false;
    {
        // Covers the check alone, so the batch is not locked while the message box waits for the
        // user.
        std::scoped_lock guard(m_task->lock);
        finished = m_task->IsFinished();
    }
    if (finished) {
        VQMessageBox(this, "该委托已经全部完成，无需再追单补单!", "提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Fills the Result() that the chase is given on the next line.
    SaveSettings();
    m_desk.tasks.ChaseBatch(*m_task, Result());
    return true;
}

bool CVQDialog_CancelAndReOrder::OnOK()
{
    // The outcome is not passed on: a finished batch has had its message by now, and OK is
    // accepted either way.
    Confirm();
    return true;
}

}  // namespace tt::trading::groupaccounts
