/*
 * Runs a small dock calculator that shows either the profit of a trade or its break-even price. A
 * security code, typed, picked or dropped, leads to RefreshQuote, which fills the quote box, the
 * prices and the fee rate. Each change of a number field leads to Recalculate, which reads the
 * fields as text and keeps the result for OnDraw. m_focus remembers the field in use across focus
 * changes, and m_filling holds back recalculation while the program itself writes into fields. The
 * mode is chosen once in OnCreate and decides which fields and results appear.
 */
#include "charts/analysis/view/calculator/CalcView.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "charts/analysis/wizard/EditStockCode.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

namespace {

// COLORREF values run blue, green, red from the high byte down, so kUpColor 0x5454ff is a light
// red and kLossColor 0xa0fc74 a light green.
constexpr COLORREF kStartColor = 0xffff54, kLabelColor = 0x54ffff, kGainColor = 0x5c5cff, kLossColor = 0xa0fc74,
                   kUpColor = 0x5454ff, kEvenColor = 0xffffff, kFrameColor = 0x808080;
constexpr UINT kQuitCommand = 32212;
constexpr std::string_view kProfitCaption = "利润计算器";

// The fields stand in a column right of the quote box; the spin buttons fill the gap right of the number fields.
constexpr int kFieldLeft = 207, kFieldRight = 297, kFieldTop = 68, kFieldPitch = 22, kFieldHeight = 20, kSpinWidth = 18;
// Used for repainting alone; the 10000 stands for the full width, because the results box widens
// with the view.
constexpr CRect kResultArea{0, 0, 10000, 60};
constexpr int kResultPitch = 156, kResultLabelWidth = 61;
constexpr CRect kQuoteArea{0, 60, 130, 200};

// The two wordings of one result, chosen by the mode. Just the last two rows differ: the fifth
// turns from a profit into a price, and the sixth has no break-even wording because OnDraw leaves
// it out in that mode.
struct ResultLabel {
    std::string_view profit;
    std::string_view breakEven;
};
constexpr std::array<ResultLabel, CalcResult::Count> kResultLabels{{
    {"投入额:", "投入额:"},
    {"手续费:", "手续费:"},
    {"回收额:", "回收额:"},
    {"手续费:", "手续费:"},
    {"盈亏额:", "平衡价:"},
    {"利润率:", ""},
}};
constexpr std::array<std::string_view, 5> kQuoteLabels{"名称:", "叫买:", "叫卖:", "最新:", "总量:"};
// Looked up by field number, so the order must follow the field enumeration.
constexpr std::array<std::string_view, CVQCalcView::FieldCount> kFieldLabels{
    "代码:", "费率‰:", "买入量:", "买入价:", "卖出价:"};

/// The fee record of a type of security: the sum of its second, third and fifth values is the rate in per mille.
using FeeRecord = std::array<float, 8>;
constexpr quotes::DataCommand<int(quotes::MarketText, std::uint32_t, FeeRecord*)> AskFeeRecord{quotes::DATA_NOP};

std::string Label(std::string_view text)
{
    return Tr(text, TextGroup::Calculator);
}

COLORREF AgainstClose(double price, double close)
{
    return price > close ? kUpColor : price < close ? kLossColor : kEvenColor;
}

}  // namespace

// OnCreate needs this to choose the mode before the window has its name; the registered title of
// the dock view with the same id then stands in.
std::string CVQCalcView::Caption() const
{
    // The frame names a dock view only after creating it.
    std::string caption = GetWindowText();
    if (caption.empty())
        for (const DockViewInfo& info : GetDockViews())
            if (info.id == GetViewID())
                caption = info.title;
    return caption;
}

int CVQCalcView::OnCreate()
{
    if (CVQView::OnCreate() == -1)
        return -1;
    // Field 2 runs from 68 + 2 * 22 = 112 to 132. From Volume on, the right edge moves from 297 to
    // 279, and the spin button takes the 18 pixels set free.
    for (int field = 0; field < FieldCount; ++field) {
        const int top = kFieldTop + kFieldPitch * field;
        const int right = field >= Volume ? kFieldRight - kSpinWidth : kFieldRight;
        m_fieldRects[field] = {kFieldLeft, top, right, top + kFieldHeight};
    }

    // The code box comes from a window template. If none can be created, m_codeWindow stays null
    // and the loop below makes a plain edit for the code as well, which is why other methods reach
    // the code through FieldWindow.
    m_codeWindow =
        CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(kStockCodeEditTemplate), *this, 100, m_fieldRects[Code]);
    if (m_codeWindow) {
        m_codeWindow->ShowWindow();
        if (auto* box = dynamic_cast<CVQEdit*>(m_codeWindow.get()))
            box->GetEdit().onFocus = [this](bool focused) {
                if (focused)
                    m_focus = Code;
                else
                    RefreshQuote();
            };
    }
    for (int field = m_codeWindow ? Fee : Code; field < FieldCount; ++field) {
        CEdit& edit = m_edits[field];
        edit.Create(this, {}, 100 + field);
        edit.MoveWindow(m_fieldRects[field]);
        edit.onChange = [this, field] {
            // In the plain code edit a leading carriage return is the sign to move on to the fee;
            // other typing there waits until the field loses focus.
            if (field == Code) {
                if (FieldText(Code).starts_with('\r'))
                    FocusField(Fee);
            } else {
                Recalculate();
            }
        };
        edit.onFocus = [this, field](bool focused) {
            if (!focused) {
                if (field == Code)
                    RefreshQuote();
                return;
            }
            // Refreshing comes before SelectAll, because it may write a new fee rate, and the user
            // should find that text selected and ready to overtype.
            if (field == Fee)
                RefreshQuote();
            m_focus = field;
            m_edits[field].SelectAll();
        };
    }
    m_edits[Volume].LimitText(16);
    for (int field = Volume; field < FieldCount; ++field) {
        // Spin buttons count from Volume, so index 0 belongs to the volume and the last one to the
        // sell price, which break-even mode hides below.
        auto& spin = m_spins[field - Volume];
        spin = MakeWnd<CVQSpinButtonCtrl>();
        spin->Create(this);
        const CRect& rect = m_fieldRects[field];
        spin->MoveWindow({rect.right, rect.top - 1, rect.right + kSpinWidth, rect.bottom});
        spin->onSpin = [this, field](int delta) { StepField(field, delta > 0); };
    }

    m_resultColors.fill(kStartColor);
    m_quoteColors.fill(kStartColor);
    // Fixed for the life of the window: a caption that is exactly the profit one gives profit
    // mode, and any other gives break-even.
    m_mode = Caption() == kProfitCaption ? CalcMode::Profit : CalcMode::BreakEven;
    if (m_mode == CalcMode::BreakEven) {
        m_edits[SellPrice].ShowWindow(false);
        m_spins.back()->ShowWindow(false);
    }
    RegisterAccelerator(VK_ESCAPE, 0, kQuitCommand, "退出");
    return 0;
}

void CVQCalcView::OnDestroy()
{
    m_codeWindow.reset();
    CVQView::OnDestroy();
}

// Resolves a field to the window that really holds it. With a code box present, m_edits[Code] was
// not created and must not be used; a number out of range gives null, which the text helpers treat
// as empty or ignore.
CWnd* CVQCalcView::FieldWindow(int field)
{
    if (field == Code && m_codeWindow)
        return m_codeWindow.get();
    return field >= 0 && field < FieldCount ? &m_edits[field] : nullptr;
}

std::string CVQCalcView::FieldText(int field)
{
    CWnd* window = FieldWindow(field);
    return window ? window->GetWindowText() : std::string();
}

void CVQCalcView::SetFieldText(int field, std::string_view text)
{
    if (CWnd* window = FieldWindow(field))
        window->SetWindowText(text);
}

void CVQCalcView::FocusField(int field)
{
    m_focus = field >= 0 && field < FieldCount ? field : Code;
    if (CWnd* window = FieldWindow(m_focus))
        window->SetFocus();
    // The code box is not one of m_edits, so its text is left unselected.
    if (m_focus != Code || !m_codeWindow)
        m_edits[m_focus].SelectAll();
}

void CVQCalcView::OnSetFocus(CWnd* previous)
{
    CVQView::OnSetFocus(previous);
    FocusField(m_focus);
}

bool CVQCalcView::CodeListOpen() const
{
    const auto* box = dynamic_cast<CVQEditStockCode*>(m_codeWindow.get());
    // The cast is there because DropDown cannot be called on a const box; nothing is changed
    // through it. Without a code box of this type the list counts as closed.
    return box && const_cast<CVQEditStockCode*>(box)->DropDown().IsWindowVisible();
}

// Moves between fields by key before the edits see it. Escape hides the view, and Up, Down, Return
// and Tab change the field, but while the code list is open these keys go on to the base class so
// that the list can be used.
bool CVQCalcView::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return CVQView::PreTranslateMessage(message);
    UINT key = static_cast<UINT>(message.wParam);
    if (key == VK_TAB) {
        if (IsCtrlDown() || IsAltDown())
            return CVQView::PreTranslateMessage(message);
        // Tab becomes an arrow key here, so it shares the wrapping and the open-list check below.
        key = IsShiftDown() ? VK_UP : VK_DOWN;
    }
    if (key == VK_ESCAPE) {
        if (CodeListOpen())
            return CVQView::PreTranslateMessage(message);
        HideVQView(*this);
        return true;
    }
    if (key != VK_UP && key != VK_DOWN && key != VK_RETURN)
        return CVQView::PreTranslateMessage(message);
    if (m_focus == Code && CodeListOpen())
        return CVQView::PreTranslateMessage(message);

    // Return moves on like Down. Up from the code wraps to the last field, and Down from the last
    // field wraps to the code.
    int next = m_focus + (key == VK_UP ? -1 : 1);
    if (next < 0)
        next = LastField();
    else if (next > LastField())
        next = Code;
    FocusField(next);
    return true;
}

bool CVQCalcView::OnCommand(UINT id, LPARAM argument)
{
    if (id == kQuitCommand) {
        HideVQView(*this);
        return true;
    }
    return CVQView::OnCommand(id, argument);
}

bool CVQCalcView::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == CODE_EDIT_TAKEN) {
        RefreshQuote();
        FocusField(Fee);
        return true;
    }
    return CVQView::OnVQProcessor(command, argument);
}

void CVQCalcView::Recalculate()
{
    // Writing into a field can raise its change handler; RefreshQuote sets this flag around its
    // writes and then calculates once, with all fields in place.
    if (m_filling)
        return;
    m_result = Calculate({.feePerMille = FieldText(Fee),
                          .volume = FieldText(Volume),
                          .buyPrice = FieldText(BuyPrice),
                          .sellPrice = FieldText(SellPrice)},
                         m_mode);
    const COLORREF profitColor = m_result.gain ? kGainColor : kLossColor;
    // In break-even mode this result is a price, neither gain nor loss, so it keeps the neutral
    // colour.
    m_resultColors[CalcResult::ProfitOrPrice] = m_mode == CalcMode::Profit ? profitColor : kStartColor;
    m_resultColors[CalcResult::ReturnRate] = profitColor;
    InvalidateRect(kResultArea);
}

void CVQCalcView::StepField(int field, bool up)
{
    if (field == Volume) {
        // An empty or non-numeric volume reads as 0 and is stepped from there.
        const long volume = StepVolume(std::strtol(FieldText(Volume).c_str(), nullptr, 10), up);
        SetFieldText(Volume, std::to_string(volume));
    } else if (field == BuyPrice || field == SellPrice) {
        SetFieldText(field, StepPrice(FieldText(field), up));
    } else {
        return;
    }
    FocusField(field);
    Recalculate();
}

// Turns the typed code into a quote and fills what depends on it. Text shorter than two
// characters, an unknown code or a missing quote ends it early and leaves the previous quote and
// fields as they are.
void CVQCalcView::RefreshQuote()
{
    std::string text = FieldText(Code);
    if (text.size() < 2)
        return;
    const auto code = CodeFromTypedText(text);
    if (!code)
        return;
    if (*code != text)
        SetFieldText(Code, *code);

    // The market chosen in the box counts only while its code equals the one resolved from the
    // text; after further typing, the old choice could name the wrong market.
    std::string market;
    if (auto* box = dynamic_cast<StockCodeEdit*>(m_codeWindow.get()))
        if (const auto chosen = box->GetCurrentStockCode(); chosen && chosen->code == *code)
            market = chosen->market;
    const auto quote = quotes::GetQuoteByCode(*code, market);
    if (!quote)
        return;

    const stock_hq& q = *quote;
    const double close = q[tt::Field::PreviousClose];
    // Without a trade yet, the last price is 0 and the previous close takes its place: a close of
    // 10.00 shows as 10.00 in the even colour. The price fields below test the real last price and
    // stay untouched then.
    const double last = q[tt::Field::Last] < 0.00001 ? close : q[tt::Field::Last];
    m_quoteTexts[0] = std::string(q.name.view().substr(0, 8));
    const std::array<double, 3> prices{q[tt::Field::BidPrice1], q[tt::Field::AskPrice1], last};
    for (std::size_t row = 0; row < prices.size(); ++row) {
        m_quoteTexts[row + 1] = FormatCalcPrice(prices[row], q.decimals);
        m_quoteColors[row + 1] = AgainstClose(prices[row], close);
    }
    m_quoteTexts[4] = Format("%.0f", q[tt::Field::Volume]);

    m_filling = true;
    if (q[tt::Field::Last] > 0.00001) {
        const std::string price = FormatCalcPrice(q[tt::Field::Last], q.decimals);
        // A buy price that is already there is kept, while the sell price follows the latest trade
        // on each refresh.
        if (FieldText(BuyPrice).empty())
            SetFieldText(BuyPrice, price);
        SetFieldText(SellPrice, price);
    }
    // Stays inside the guarded stretch because it may write the fee field.
    AskFeeRate(q);
    m_filling = false;
    Recalculate();
    InvalidateRect(kQuoteArea);
}

void CVQCalcView::AskFeeRate(const stock_hq& quote)
{
    // Asks again only when the type of security changes, so a rate typed by hand survives
    // refreshes within one type.
    if (quote.type == m_feeType)
        return;
    m_feeType = quote.type;
    FeeRecord record{};
    AskFeeRecord(quote.market.view(), quote.type, &record);
    // Values of 0.5, 0.1 and 1.0 give "1.60". The record starts zeroed, so whatever the call
    // leaves unset adds nothing.
    SetFieldText(Fee, Format("%4.2f", record[1] + record[2] + record[4]));
}

DropEffect CVQCalcView::OnDragDropOver(const DragData& data, CPoint)
{
    const bool isStock = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    // A drag that began in this view itself is refused, and OnDragDrop repeats both checks before
    // it takes the security.
    return isStock && data.source != GetSafeHwnd() ? DropEffect::Move : DropEffect::None;
}

void CVQCalcView::OnDragDrop(const DragData& data, CPoint)
{
    const auto* stock = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    if (!stock || data.source == GetSafeHwnd())
        return;
    const SecurityKey security{stock->market, FixedText<17>(stock->code.view())};
    // The code has to be in the field before RefreshQuote, which reads it back from there. The
    // code box also receives the market; the plain edit can hold the code alone.
    if (auto* box = dynamic_cast<StockCodeEdit*>(m_codeWindow.get()))
        box->SetCode(security);
    else
        SetFieldText(Code, security.code.view());
    RefreshQuote();
    ActiveVQView(*this);
}

void CVQCalcView::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const FrameColors frame = GetFrameColor();
    CVQDraw::draw_GradientFillNS(dc, client, frame.gradientTop, frame.gradientBottom);
    dc.SelectObject(CFont(16));

    // The fill comes first, since it would cover the frame and the two light lines inside its
    // lower and right edges.
    const auto box = [&dc](const CRect& rect, COLORREF fill) {
        dc.FillSolidRect(rect, fill);
        dc.FrameRect(rect, kFrameColor);
        dc.Line({rect.left + 1, rect.bottom - 2}, {rect.right - 2, rect.bottom - 2}, CPen{.color = 0xE0E0E0});
        dc.Line({rect.right - 2, rect.top + 1}, {rect.right - 2, rect.bottom - 2}, CPen{.color = 0xE0E0E0});
    };

    const bool profit = m_mode == CalcMode::Profit;
    const CRect results{2, 2, client.right - 2, 62};
    box(results, profit ? 0x00c000 : 0x0000c0);
    const int shown = profit ? CalcResult::Count : CalcResult::Count - 1;
    // A wider view gives the amounts of a large trade the room that they need.
    const int pitch = std::max(kResultPitch, (results.Width() - 6) / 2);
    for (int i = 0; i < shown; ++i) {
        // Results run left to right, two to a row, so the fifth starts the third row at the left.
        const int x = results.left + 3 + pitch * (i % 2), y = results.top + 3 + 19 * (i / 2);
        const auto& label = kResultLabels[i];
        dc.DrawText(Label(profit ? label.profit : label.breakEven), {x, y, x + kResultLabelWidth, y + 19}, DT_CELL_LEFT,
                    kLabelColor);
        // At the smallest pitch the second column can reach past a narrow view, so its text is
        // clipped to the box.
        dc.DrawText(m_result.texts[i], CRect{x + kResultLabelWidth, y, x + pitch, y + 19}.Intersected(results),
                    DT_CELL_LEFT, m_resultColors[i]);
    }

    const CRect quote{2, 68, 140, client.bottom - 3};
    box(quote, 0x000000);
    for (std::size_t k = 0; k < kQuoteLabels.size(); ++k) {
        const int y = quote.top + 6 + 20 * static_cast<int>(k);
        dc.DrawText(Label(kQuoteLabels[k]), {quote.left + 3, y, quote.left + 48, y + 20}, DT_CELL_LEFT, kLabelColor);
        dc.DrawText(m_quoteTexts[k], CRect{quote.left + 48, y, quote.right - 3, y + 20}, DT_CELL_LEFT,
                    m_quoteColors[k]);
    }

    // Labels stop at LastField, as the key movement does, and sit right-aligned between the quote
    // box and the fields.
    for (int field = 0; field <= LastField(); ++field) {
        const CRect& rect = m_fieldRects[field];
        dc.DrawText(Label(kFieldLabels[field]), {quote.right + 2, rect.top + 1, rect.left - 3, rect.bottom},
                    DT_CELL_RIGHT, frame.text);
    }
}

}  // namespace tt::charts
