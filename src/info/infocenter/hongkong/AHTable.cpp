#include "info/infocenter/hongkong/AHTable.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "frameworkapi/ui/Guid.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::info {

namespace {

constexpr std::string_view kRateRecord = "0000000";
constexpr std::size_t kHLength = 7, kALength = 8, kMarketLength = 2;
constexpr int kEarliestDate = 19800102;
constexpr UINT kSortTimer = 1000;
constexpr int kSortPeriod = 1000;
constexpr double kNoPrice = 0.0000005;
constexpr COLORREF kUp = RGB(255, 84, 84), kDown = RGB(0, 128, 0), kFlat = RGB(0, 0, 255);
constexpr COLORREF kChangedText = RGB(255, 255, 0), kChangedBack = RGB(230, 230, 230), kSecondBack = RGB(230, 230, 255);

enum Column : int { Number, HCode, ACode, Name, HPrice, AClose, Premium, PremiumRate };

int Sign(double value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

COLORREF ColorOfSign(int sign)
{
    return sign > 0 ? kUp : sign < 0 ? kDown : kFlat;
}

}  // namespace

std::optional<AHTable> ReadAHTable(Bytes bytes)
{
    CVQFoxBase reader;
    if (!reader.Open(std::move(bytes)))
        return std::nullopt;
    AHTable table;
    for (int row = 0; row < reader.RecordCount(); ++row, reader.Skip(1)) {
        const std::string_view h = CutText(reader.Get_Field_Var("H"), kHLength);
        const std::string_view a = CutText(reader.Get_Field_Var("A"), kALength);
        const std::string_view close = reader.Get_Field_Var("ACLOSE");
        if (h == kRateRecord) {
            const double rate = ToDouble(a);
            table.rate = rate == 0 ? 1.0 : rate;
            table.date = ToInt(close);
            continue;
        }
        if (h.size() <= kMarketLength || a.size() <= kMarketLength)
            continue;
        AHTABLE_PAIR pair;
        pair.hCode = h.substr(kMarketLength);
        pair.aMarket = a.substr(0, kMarketLength);
        pair.aCode = a.substr(kMarketLength);
        pair.name = CutText(reader.Get_Field_Var("N"), sizeof pair.name - 1);
        pair.aClose = ToDouble(close);
        table.pairs.push_back(pair);
    }
    return table;
}

AHRow PriceRow(const AHTABLE_PAIR& pair, double hPrice, double rate)
{
    AHRow row{.hPrice = hPrice, .aInHkd = rate > 0 ? pair.aClose / rate : 0};
    row.priced = row.hPrice > 0 && row.aInHkd > 0;
    if (row.priced) {
        row.premium = row.aInHkd - row.hPrice;
        row.premiumRate = row.premium * 100 / row.hPrice;
    }
    return row;
}

AHRow CVQList_AHTable::RowOf(const AHTABLE_PAIR& pair) const
{
    const auto quote = quotes::GetQuoteByCode(pair.hCode.view(), "HK");
    double price = 0;
    if (quote)
        price = (*quote)[Field::Last] > kNoPrice ? (*quote)[Field::Last] : (*quote)[Field::PreviousClose];
    return PriceRow(pair, price, m_rate);
}

std::string CVQList_AHTable::TitleText() const
{
    const std::string date = m_date >= kEarliestDate
                                 ? Format("%04d/%02d/%02d", m_date / 10000, m_date / 100 % 100, m_date % 100)
                                 : std::string(" ---");
    return Format("港币/人民币=%.2f    *Ａ股报价日期:%s", m_rate * 100, date);
}

int CVQList_AHTable::OnCreate()
{
    if (CVQSelectList::OnCreate() != 0)
        return -1;
    m_subscriber = UuidCreate();
    SetColumns();
    SetListStyle(ListStyle::Head | ListStyle::Title);
    EnableSort(true);
    SetListTitle(TitleText());
    LoadTable(true);
    SetTimer(kSortTimer, kSortPeriod);
    return 0;
}

void CVQList_AHTable::SetColumns()
{
    const auto figures = [this](auto figure) {
        return [this, figure](const AHTABLE_PAIR& pair) { return figure(RowOf(pair)); };
    };
    SetHeadDef<AHTABLE_PAIR>({
        {"Ｈ股代码", 90, [](const AHTABLE_PAIR& pair) { return pair.hCode.str(); }, {.id = HCode}},
        {"Ａ股代码",
         90,
         [](const AHTABLE_PAIR& pair) { return Format("%s(%s)", pair.aCode.view(), pair.aMarket.view()); },
         {.id = ACode}},
        {"名称",
         160,
         [](const AHTABLE_PAIR& pair) {
             const auto quote = quotes::GetQuoteByCode(pair.hCode.view(), "HK");
             return quote && !quote->name.empty() ? quote->name.str() : pair.name.str();
         },
         {.id = Name}},
        {"Ｈ股价格", 90, figures([](const AHRow& row) { return row.hPrice; }), {.id = HPrice, .decimals = 3}},
        {"Ａ股价格", 90, &AHTABLE_PAIR::aClose, {.id = AClose, .decimals = 3}},
        {"Ａ-Ｈ溢价", 90, figures([](const AHRow& row) { return row.premium; }), {.id = Premium, .decimals = 3}},
        {"Ａ-Ｈ溢价率%",
         90,
         figures([](const AHRow& row) { return row.premiumRate; }),
         {.id = PremiumRate, .decimals = 2}},
    });
    SetListItemOrder(true, 40);
}

void CVQList_AHTable::LoadTable(bool request)
{
    const auto file = LocalFile(kAHTableFile);
    Result<Bytes> bytes = file ? ReadFile(*file) : Result<Bytes>(Bytes());
    if (std::optional<AHTable> table = bytes ? ReadAHTable(std::move(*bytes)) : std::nullopt) {
        m_table = std::move(*table);
        m_rate = m_table.rate.value_or(m_rate);
        m_date = m_table.date.value_or(m_date);
        SetListDataPointer(m_table.pairs);
        SetListTitle(TitleText());
    }
    if (CVQInfoCenterResource::Instance().IsSharedDataMode())
        return;
    Subscribe();
    if (request)
        m_request = quotes::RequestFileIfNewer(GetSafeHwnd(), m_request, Format("HK:%s", kAHTableFile));
}

void CVQList_AHTable::Subscribe()
{
    std::vector<SecurityKey> keys;
    for (const AHTABLE_PAIR& pair : m_table.pairs)
        keys.push_back({.market = "HK", .code = pair.hCode.view()});
    m_served = quotes::SubscribeQuotes(keys, m_subscriber, m_served);
}

void CVQList_AHTable::OnDestroy()
{
    quotes::ReleaseRequest(m_request);
    if (m_served)
        quotes::SubscribeQuotes({}, m_subscriber, m_served);
    CVQSelectList::OnDestroy();
}

void CVQList_AHTable::OnTimer(UINT id)
{
    if (id != kSortTimer)
        return CVQSelectList::OnTimer(id);
    if (IsWindowVisible())
        Invalidate();
}

void CVQList_AHTable::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const AHTABLE_PAIR* pair = GetRecordData<AHTABLE_PAIR>(record);
    if (!pair)
        return;
    const AHRow row = RowOf(*pair);
    int sign = 0;
    switch (head.id) {
    case HPrice: {
        const auto quote = quotes::GetQuoteByCode(pair->hCode.view(), "HK");
        if (!quote || row.hPrice <= 0) {
            cell.text.clear();
            break;
        }
        cell.text = Format("%.*f", quote->decimals, row.hPrice);
        if ((*quote)[Field::Last] > 0)
            sign = Sign((*quote)[Field::Last] - (*quote)[Field::PreviousClose]);
        cell.mark = quote->trend == 'u' ? ListMark::Up : quote->trend == 'd' ? ListMark::Down : ListMark::Blank;
        cell.markColor = quote->trend == 'u' ? kUp : kDown;
        break;
    }
    case AClose:
        if (pair->aClose <= 0.000005)
            cell.text.clear();
        break;
    case Premium:
        if (!row.priced || row.premium == 0) {
            cell.text.clear();
            break;
        }
        cell.text = Format("%+7.3f", row.premium);
        sign = Sign(row.premium);
        break;
    case PremiumRate:
        if (!row.priced) {
            cell.text.clear();
            break;
        }
        cell.text = Format("%7.2f", row.premiumRate);
        sign = Sign(row.premiumRate);
        break;
    default: break;
    }
    cell.textColor = ColorOfSign(sign);
    cell.back2 = kSecondBack;
    // A cell whose text changed since it was last drawn shows it once in the changed colours.
    if (cell.line < kMarkedRows) {
        std::string& shown = m_shown[{cell.line, head.id}];
        if (!shown.empty() && shown != cell.text) {
            cell.textColor = kChangedText;
            cell.back1 = kSecondBack;
            cell.back2 = kChangedBack;
        }
        shown = cell.text;
    }
}

bool CVQList_AHTable::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == quotes::FEED_NOTICE_DONE) {
        const auto* notice = quotes::AnswerNotice::From(argument);
        // The notice names the file by its stored path, with or without the folder above it.
        if (notice && ToUpper(notice->text).ends_with("BASEDATA\\AHTABLE.DBF")) {
            LoadTable(false);
            quotes::ReleaseRequest(m_request);
        }
        return true;
    }
    return CVQSelectList::OnVQProcessor(command, argument);
}

CommandValue CVQList_AHTable::GetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    if (name == "AHList")
        return static_cast<CVQSelectList*>(this);
    return CVQSelectList::GetVQData(name, first, second);
}

}  // namespace tt::info
