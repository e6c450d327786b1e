#include "info/portfolio/BookDocument.h"

#include "frameworkapi/ui/Desktop.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/api/PortfolioCommands.h"

#include <bit>

namespace tt::portfolio {
namespace {

/// The book's blocks in its file.
enum Block {
    HeadBlock = 1,
    AccountsBlock = 2,
    LegacyCodesBlock = 3,
    LegacyJournalBlock = 4,
    ListFontsBlock = 5,
    ListColoursBlock = 6,
    DisplayBlock = 7,
    GridBlock = 8,
    FirstColourBlock = 9,
    ReportFontBlock = 16,
    DefaultFeesBlock = 17,
    HolderCodesBlock = 31,
    JournalBlock = 32,
    FeeTablesBlock = 33,
};

constexpr std::uint32_t kButtonFace = 0xF0F0F0;
/// A shade of a colour, each channel moved by `step` and kept within 0 to 255: the lighter face must not wrap to black.
constexpr std::uint32_t Shaded(std::uint32_t colour, int step)
{
    std::uint32_t shaded = 0;
    for (int shift = 0; shift < 24; shift += 8)
        shaded |= static_cast<std::uint32_t>(std::clamp(static_cast<int>((colour >> shift) & 0xFF) + step, 0, 255))
                  << shift;
    return shaded;
}

}  // namespace

BookLook DefaultBookLook()
{
    BookLook look;
    look.listFonts.title.bold = 1;
    // The colours and options as the book has always kept them, in the lists' own layouts.
    look.listColours = std::bit_cast<VQLISTSET_COLOR>(std::array<std::uint32_t, 22>{0x0000FF,
                                                                                    0xFFFFFF,
                                                                                    0xFFFFFF,
                                                                                    0,
                                                                                    kButtonFace,
                                                                                    Shaded(kButtonFace, 0x10),
                                                                                    0xA0A0A0,
                                                                                    0,
                                                                                    0xFFFFFF,
                                                                                    0xE6E6E6,
                                                                                    0,
                                                                                    0xD6BEB5,
                                                                                    0xD6BEB5,
                                                                                    Shaded(kButtonFace, -0x10),
                                                                                    Shaded(kButtonFace, -0x10),
                                                                                    0,
                                                                                    0xFEFEFE,
                                                                                    0xFF0000,
                                                                                    0x800000,
                                                                                    0,
                                                                                    0xC0C0C0,
                                                                                    0xA0A0A0});
    look.displayOptions =
        std::bit_cast<VQLISTSET_SET>(std::array<std::uint8_t, 12>{1, 2, 2, 1, 0x01, 0x01, 0x01, 0x06, 4, 0, 0, 0});
    look.scrollColours = std::bit_cast<VQFC_VQSCROLLCOLORSET>(std::array<std::int32_t, 13>{
        3, 0x606060, 0, 0, 0xC8C8C8, 0xFFFFFF, 0xC8C8C8, 0xFFFFFF, 0x8C8C8C, 0xBEBEBE, 0xA0A0A0, 0xFFFFFF, 17});
    look.colours = {0, 0xFFFFFF, 0x8CB4D2, 0x00FFFF, 0xFAE6E6, 0xFFE4FF, 0x5BADFF};
    return look;
}

void CPimInvest::Changed()
{
    SetModifiedFlag();
    SetDocumentModify();
    // Written at once, behind the window: a book is changed a few times a day, and a program that is ended before the
    // quit must not take an account or an entry of the day with it.
    SaveVQDocumentBehind();
}

std::optional<std::size_t> CPimInvest::AddEntry(const INVEST_DETAIL& entry, CWnd* parent)
{
    AddRefusal refusal = AddRefusal::None;
    const auto index = m_data.AddEntry(entry, &refusal);
    if (!index) {
        VQMessageBox(parent, RefusalMessage(refusal), "投资管理", MB_ICONWARNING);
        return std::nullopt;
    }
    Changed();
    return index;
}

void CPimInvest::OnRenameVQDocument()
{
    if (auto* view = dynamic_cast<CVQKrvInvestView*>(GetView()))
        view->ShowViewTitle();
}

void CPimInvest::OnInitVQDocument()
{
    // Arrays are restored whole, whatever their count: a book that grew past the usual limits loses nothing.
    RegisterSaveData(HeadBlock, m_data.head);
    RegisterSaveDataAddress(AccountsBlock, m_data.accounts);
    RegisterSaveDataAddress(LegacyCodesBlock, m_data.legacyHolderCodes);
    RegisterSaveDataAddress(LegacyJournalBlock, m_data.legacyJournal);
    RegisterSaveData(ListFontsBlock, m_look.listFonts, SaveClass::Font);
    RegisterSaveData(ListColoursBlock, m_look.listColours, SaveClass::Color);
    RegisterSaveData(DisplayBlock, m_look.displayOptions, SaveClass::Setting);
    RegisterSaveData(GridBlock, m_look.scrollColours, SaveClass::Color);
    for (int i = 0; i < static_cast<int>(m_look.colours.size()); ++i)
        RegisterSaveData(FirstColourBlock + i, m_look.colours[i], SaveClass::Color);
    RegisterSaveData(ReportFontBlock, m_look.reportFont, SaveClass::Font);
    // The file keeps a copy of the module's fee table, as books always have; the module's own settings hold it, so
    // that two open books cannot overwrite each other's.
    RegisterSaveItems(DefaultFeesBlock, SaveClass::State, [this](SaveItems& items) {
        if (!items.IsReading())
            m_storedFees = DefaultFees();
        items.Item(DefaultFeesBlock, m_storedFees);
    });
    RegisterSaveDataAddress(HolderCodesBlock, m_data.holderCodes);
    RegisterSaveDataAddress(JournalBlock, m_data.journal);
    RegisterSaveDataAddress(FeeTablesBlock, m_data.feeTables);
}

CommandValue CPimInvest::SetVQDocumentData(int kind, CommandValue statement, CommandValue)
{
    if (kind != 1)
        return 0;
    const auto* import = statement.As<const StatementImport*>();
    if (import && import->head && !import->rows.empty()) {
        ImportStatement(m_data, *import->head, import->rows, ReadMarketSlots());
        Changed();
    }
    if (auto* view = dynamic_cast<CVQKrvInvestView*>(GetView()))
        view->AccountsChanged();
    return 1;
}

void CZelKrvInvest::OnRegistFileType()
{
    RegistFileType({.documentClass = RuntimeClassOf<CPimInvest>(),
                    .extension = std::string(kBookExtension),
                    .name = std::string(kBookType),
                    .description = "澄岚投资管理",
                    .kind = kResourceId,
                    .viewClass = RuntimeClassOf<CVQKrvInvestView>(),
                    .firstDocumentId = kFirstBookDocumentId});
}

}  // namespace tt::portfolio
