#include "frameworkapi/quoteengine/TableFile.h"

#include "base/Codec.h"
#include "base/Files.h"
#include "base/FixedText.h"

namespace tt {
namespace {

struct TableHead {
    std::uint8_t version = 3;
    std::array<std::uint8_t, 3> date{};
    std::uint32_t rowCount = 0;
    std::uint16_t headSize = 0;
    std::uint16_t rowSize = 0;
    std::uint8_t reserved[20] = {};
};

struct FieldHead {
    FixedText<11> name;
    char type = 0;
    std::uint32_t reserved = 0;
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::uint8_t reserved2[14] = {};
};
static_assert(sizeof(TableHead) == 32 && sizeof(FieldHead) == 32);

constexpr char kEndOfFields = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr char kLiveRow = ' ';
constexpr char kDeletedRow = '*';

}  // namespace

bool CVQFoxBase::Open(Bytes bytes)
{
    Close();
    ByteReader in(bytes);
    const auto head = in.Read<TableHead>();
    std::size_t offset = sizeof kLiveRow;
    while (in.Position() + sizeof(FieldHead) <= head.headSize && !in.AtEnd() && in.Rest()[0] != kEndOfFields) {
        const auto field = in.Read<FieldHead>();
        m_fields.push_back({field.name.str(), field.type, field.length, field.decimals});
        m_fieldOffsets.push_back(std::exchange(offset, offset + field.length));
    }
    in.Seek(head.headSize);
    if (!in.Ok() || m_fields.empty() || offset > head.rowSize || head.rowCount > in.Remaining() / head.rowSize) {
        Close();
        return false;
    }
    for (std::size_t row = 0; row < head.rowCount; ++row) {
        if (const std::size_t at = head.headSize + row * head.rowSize; bytes[at] != kDeletedRow)
            m_rows.push_back(at);
    }
    m_bytes = std::move(bytes);
    return true;
}

void CVQFoxBase::Close()
{
    *this = {};
}

std::string_view CVQFoxBase::Get_Field_Var(std::string_view name) const
{
    const auto field = std::ranges::find_if(m_fields, [&](const TableField& f) { return EqualsNoCase(f.name, name); });
    return Get_Field_Var(field - m_fields.begin());
}

std::string_view CVQFoxBase::Get_Field_Var(std::size_t field) const
{
    if (field >= m_fields.size() || m_rows.empty())
        return {};
    return Trim(
        ByteReader(ByteView(m_bytes).subspan(m_rows[m_row] + m_fieldOffsets[field])).ReadText(m_fields[field].length));
}

int CVQFoxBase::Skip(int rows)
{
    if (rows < -m_row || rows >= RecordCount() - m_row)
        return -1;
    return m_row += rows;
}

bool CVQBDHBase::OpenBDH(const Path& file)
{
    auto bytes = ReadFile(file);
    return Open(bytes ? std::move(*bytes) : Bytes());
}

std::array<std::uint32_t, 2> CVQBDHBase::Stamps() const
{
    return {static_cast<std::uint32_t>(m_bytes.size()), Crc32(m_bytes)};
}

Bytes MakeTableFile(std::span<const TableField> fields, std::span<const std::vector<std::string>> rows)
{
    TableHead head{.rowCount = static_cast<std::uint32_t>(rows.size()),
                   .headSize = static_cast<std::uint16_t>(sizeof(TableHead) + fields.size() * sizeof(FieldHead) + 1),
                   .rowSize = sizeof kLiveRow};
    for (const TableField& field : fields)
        head.rowSize += field.length;

    ByteWriter out;
    out.Write(head);
    for (const TableField& field : fields)
        out.Write(FieldHead{.name = field.name,
                            .type = field.type,
                            .length = static_cast<std::uint8_t>(field.length),
                            .decimals = static_cast<std::uint8_t>(field.decimals)});
    out.Write(kEndOfFields);
    for (const auto& row : rows) {
        out.Write(kLiveRow);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string text(i < row.size() ? CutText(row[i], fields[i].length) : "");
            text.insert(fields[i].type == 'N' ? 0 : text.size(), fields[i].length - text.size(), ' ');
            out.WriteArray(text);
        }
    }
    out.Write(kEndOfFile);
    return out.Take();
}

}  // namespace tt
