// The book plug-in: the book type, the books menu, the shared fee table and the quote data the books read.

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Language.h"
#include "info/portfolio/api/PortfolioCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"

namespace tt::portfolio {
namespace {

// Only the file name: FeeSettings::Open puts the user's document folder in front of it.
constexpr std::string_view kFeeSettingsFile = "投资管理费率.set";
constexpr int kFeeTableBlock = 1;
/// The market of the system's class indices, which are worked out from their members and traded nowhere.
constexpr std::string_view kClassIndexMarket = "HZ";
/// With this user setting the book type is not offered.
constexpr std::string_view kBooksOffSetting = "KRVINVEST";

/// The fee table that every book without an account table uses, in a settings file of its own.
class FeeSettings {
public:
    // Starts out with the built-in fees, so DefaultFees has usable rates before Open has run.
    FeeTable table = DefaultFeeTable();

    void Open()
    {
        // The path hangs on the user's document folder, so this runs from OnOpenUserDocument and
        // not from OnCreate, which the plug-in passes through without a user folder being asked
        // for.
        m_file = std::make_unique<CVQDataChannelCtrl>(Format("%s\\%s", GetUserDocumentPath(), kFeeSettingsFile));
        // Ties the table to its block. It has to come before the read below, and it is also why
        // Save can hand over the file object alone.
        m_file->RegisterSaveData(kFeeTableBlock, table);
        m_file->ReadRegistSaveData();
    }
    void Save()
    {
        // Before Open and after Close there is no file, and a save does nothing: changes then stay
        // in memory.
        if (m_file)
            SaveRegistSaveDataBehind(*m_file);
    }
    // Lets go of the file but keeps the table, so references handed out by DefaultFees stay valid.
    void Close() { m_file.reset(); }

private:
    std::unique_ptr<CVQDataChannelCtrl> m_file;
};

FeeSettings& Fees()
{
    // Built on the first call and kept for the rest of the program; the fee functions and the
    // resource's open and close events all share this one object.
    static FeeSettings fees;
    return fees;
}

class HubPrices : public PriceSource {
public:
    std::optional<SecurityQuote> Quote(std::string_view market, std::string_view code) override
    {
        // The quote functions take the code first and the market second, the reverse of
        // PriceSource. Both are plain text, so a swap would compile without a word.
        const auto quote = quotes::GetQuoteByCode(code, market);
        if (!quote)
            return std::nullopt;
        // Name and market come from the quote that was found, not from the arguments; the slot is
        // worked out from the quote's position.
        return SecurityQuote{.name = quote->name.str(),
                             .market = quote->market.str(),
                             .decimals = quote->decimals,
                             .latest = quote->values[Field::Last],
                             .previousClose = quote->values[Field::PreviousClose],
                             .type = quote->type,
                             .marketSlot = MarketOf(quote->position)};
    }
    std::vector<DayPrice> DayBars(std::string_view market, std::string_view code) override
    {
        std::vector<DayPrice> bars;
        // Asks for at most 6144 bars, some 24 years at 250 trading days each, and keeps their
        // order, which PriceSource promises to be oldest first.
        for (const analysisdata& bar : quotes::ReadDayBars(code, market, kMostDayBars))
            bars.push_back({bar.date, bar.open, bar.close});
        return bars;
    }
    std::int32_t TradingDate(std::string_view market) override { return quotes::GetMarketDate(market); }

private:
    static constexpr int kMostDayBars = 6144;
};

std::vector<CVQDocument*> Books()
{
    // With the book type not registered, as when the user setting turns it off, the answer is an
    // empty list and no document is looked up.
    return GetZel(kBookType) ? GetVQDocuments(kBookType) : std::vector<CVQDocument*>{};
}

void FillMenu(CMenu* menu)
{
    if (!menu)
        return;
    const std::vector<CVQDocument*> books = Books();
    // A book's command is its index in Books() added to kFirstBookCommand, so the third book gets
    // kFirstBookCommand + 2. RunMenuCommand undoes this sum, and both must list the books in the
    // same order.
    for (std::size_t n = 0; n < books.size(); ++n)
        menu->Add(kFirstBookCommand + static_cast<UINT>(n), books[n]->GetFileName());
    if (!books.empty())
        menu->AddSeparator();
    menu->Add(kNewBookCommand, WindowText("新建投资管理"));
}

void RunMenuCommand(UINT command, const StatementImport* statement)
{
    CVQDocument* book = nullptr;
    // Tested before the range of book commands, so this command is never taken for a book's index.
    if (command == kNewBookCommand) {
        book = NewProjectVQDocument(kBookType);
    } else if (command >= kFirstBookCommand) {
        const std::vector<CVQDocument*> books = Books();
        const std::size_t n = command - kFirstBookCommand;
        // The list is fetched anew and may be shorter than when the menu was filled; an index past
        // its end gives no book, and the command is dropped below.
        book = n < books.size() ? books[n] : nullptr;
    }
    if (!book)
        return;
    book->OnActiveVQDocument();
    book->SetVQDocumentData(1, statement);
}

class CVQKrvInvestResource : public CVQResource {
public:
    CVQKrvInvestResource() : m_handlers{FillBookMenu.Serve(FillMenu), RunBookMenuCommand.Serve(RunMenuCommand)} {}

    bool OnCreate() override
    {
        // A setting other than 0 leaves out the book type only: the texts are still registered and
        // creation still succeeds.
        if (GetPrivateProfileInt_UserDef(kBooksOffSetting, 0) == 0)
            RegistVQFileType(kBookType, RuntimeClassOf<CZelKrvInvest>());
        RegisterBookTexts();
        return true;
    }
    void OnOpenUserDocument() override { Fees().Open(); }
    void OnCloseUserDocument() override { Fees().Close(); }
    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

private:
    std::map<std::uint32_t, CommandHandler> m_handlers;
};

}  // namespace

void RegisterBookTexts()
{
    constexpr std::string_view kModule = "投资管理";
    RegisterVFCLanguageKeyID(TextGroup::Dialogs, kModule, "对话框");
    RegisterVFCLanguageKeyID(TextGroup::Windows, kModule, "菜单窗口");
}

FeeTable& DefaultFees()
{
    // This is the live table, not a copy: a change shows at once to whoever reads it, but reaches
    // the settings file only through SaveDefaultFees.
    return Fees().table;
}
void SaveDefaultFees()
{
    Fees().Save();
}

MarketSlots ReadMarketSlots()
{
    MarketSlots slots;
    for (int market = 0; market < kMarketSlots; ++market) {
        MarketSlot& slot = slots[market];
        slot.name = CutText(quotes::GetMarketName(market, quotes::MarketNameKind::Full), 20);
        slot.code = quotes::GetMarketFlag(market);
        // A slot counts as present when it has a code and at least a first history record; without
        // a code the record is not looked up.
        slot.present = !slot.code.empty() && quotes::GetHistoryCodeRecord(market, 0).has_value();
        const std::optional<VQKrvSystemSet_SSE> define = quotes::GetMarketDefine(market);
        // A market without a definition counts as traded. This does not look at present, so an
        // empty slot can be marked traded too: test both.
        slot.traded = slot.code != kClassIndexMarket && !(define && define->local != 0);
    }
    return slots;
}

PriceSource& QuotePrices()
{
    static HubPrices prices;
    return prices;
}

}  // namespace tt::portfolio

TT_EXTENSION_PLUGIN({tt::portfolio::kResourceId, std::string(tt::portfolio::kResourceName), "投资管理",
                     tt::RuntimeClassOf<tt::portfolio::CVQKrvInvestResource>()})
