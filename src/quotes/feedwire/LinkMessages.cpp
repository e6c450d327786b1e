/*
 * Writes and reads the bodies for login, release and upgrade offers. A login answer has one of two
 * layouts: the upgrade form, or, when there are services to list, the services form followed by
 * its items, a gap and the tick option. Both start with a result field whose first letter tells
 * ReadLoginAnswer the layout, the outcome and the position form. Refusals keep to the upgrade
 * form's size, with their text either inside the result field or behind it.
 */
#include "quotes/feedwire/api/LinkMessages.h"

#include "base/Format.h"
#include "base/IniFile.h"

namespace tt::feed {

namespace {

constexpr char Accepted = '0', AcceptedCompact = 'O', WithServices = '2', WithServicesCompact = 'Z', IllegalUser = '3',
               Refused = '1';

bool ReadServices(ByteView body, LoginAnswer& answer)
{
    ByteReader in(body);
    const auto form = in.Read<LoginServicesForm>();
    if (form.itemSize < static_cast<int>(sizeof(ServiceItem)) || form.itemSize == 127 || form.itemCount < 1)
        return false;
    for (int n = 0; n < form.itemCount; ++n)
        answer.services.push_back(ReadRecord<ServiceItem>(in.ReadBytes(static_cast<std::size_t>(form.itemSize))));
    // Success is settled before the tick option is read, so a body that ends after its items still
    // counts as read.
    if (!in.Ok())
        return false;
    in.Seek(sizeof form + answer.services.size() * sizeof(ServiceItem) + GapBeforeTickOption);
    answer.tickOption = in.Read<std::int32_t>();
    return true;
}

/// An outside check's refusal: its text lies behind the result's field.
struct CheckRefusalForm {
    FixedText<20> result;
    FixedText<sizeof(LoginUpgradeForm) - sizeof result> text;
};
static_assert(sizeof(CheckRefusalForm) == sizeof(LoginUpgradeForm));

/// What follows the result letter and the decoder version, "O;1;" or "1", in the result field.
std::string WordAfterResult(std::string_view field)
{
    std::size_t start = field.empty() ? 0 : 1;
    // "O;1;hello" has its second semicolon at index 3 and gives "hello"; "O;1" has no second one
    // and gives an empty string; "1hello" has none at index 1, so just the letter is dropped.
    if (field.size() > 1 && field[1] == ';') {
        const std::size_t end = field.find(';', 2);
        start = end == std::string_view::npos ? field.size() : end + 1;
    }
    return std::string(field.substr(start));
}

}  // namespace

Bytes WriteLoginAnswer(const LoginAnswer& answer)
{
    const bool compact = answer.positions == PositionForm::Compact;
    const auto text = [&](char result) { return std::string{result} + Format(";%d;", answer.decoderVersion); };
    if (answer.result != LoginAnswer::Result::Accepted)
        return MakeBody(
            LoginUpgradeForm{text(answer.result == LoginAnswer::Result::IllegalUser ? IllegalUser : Refused)});
    // The welcome follows the result in the same field, and is cut where the field ends.
    if (answer.services.empty())
        return MakeBody(LoginUpgradeForm{text(compact ? AcceptedCompact : Accepted) + answer.text,
                                         answer.offeredVersion, answer.upgradeFile, answer.tickOption});

    ByteWriter out;
    out.Write(LoginServicesForm{.result = text(compact ? WithServicesCompact : WithServices),
                                .welcome = answer.text,
                                .itemCount = static_cast<std::int8_t>(answer.services.size())});
    out.WriteArray(answer.services);
    out.WriteZeros(GapBeforeTickOption);
    out.Write(answer.tickOption);
    return out.Take();
}

Bytes WriteLoginRefusal(std::string_view text)
{
    // The text fills the result field from its first byte, so its first character is what
    // ReadLoginAnswer takes as the result letter.
    return MakeBody(LoginUpgradeForm{.result = text});
}

Bytes WriteCheckRefusal(std::string_view text)
{
    // IllegalUser is a single char without a terminator, so the view must be given its length.
    return MakeBody(CheckRefusalForm{.result = std::string_view(&IllegalUser, 1), .text = text});
}

LoginAnswer ReadLoginAnswer(ByteView body)
{
    const auto form = ReadRecord<LoginUpgradeForm>(body);
    const char result = form.result[0];
    LoginAnswer answer;
    if (result == Accepted || result == AcceptedCompact) {
        answer.offeredVersion = form.version;
        answer.upgradeFile = form.file.str();
        answer.tickOption = form.tickOption;
        answer.text = WordAfterResult(form.result.view());
    } else if ((result == WithServices || result == WithServicesCompact) && ReadServices(body, answer)) {
        answer.text = ReadRecord<LoginServicesForm>(body).welcome.str();
    } else {
        // Any other letter ends here, and so does a services answer that ReadServices turned down;
        // returning a fresh answer drops the items it may already have added. When nothing follows
        // the letter, the text is taken from behind the result field, where WriteCheckRefusal puts
        // it.
        std::string text = WordAfterResult(form.result.view());
        return {.result = result == IllegalUser ? LoginAnswer::Result::IllegalUser : LoginAnswer::Result::Refused,
                .text = text.empty() ? ReadRecord<CheckRefusalForm>(body).text.str() : std::move(text)};
    }
    answer.result = LoginAnswer::Result::Accepted;
    answer.positions =
        result == AcceptedCompact || result == WithServicesCompact ? PositionForm::Compact : PositionForm::Plain;
    // Without a semicolon after the letter, the decoder version keeps its default.
    if (form.result[1] == ';')
        answer.decoderVersion = static_cast<std::uint8_t>(ToInt(form.result.view().substr(2)));
    return answer;
}

Bytes WriteRelease(std::size_t queued, const ReleasedRequest& last)
{
    Bytes body = MakeBody(ReleaseForm{.count = static_cast<std::uint32_t>(queued), .named = last});
    // Makes room for every queued entry, although just the last one is named. With nothing queued
    // the max keeps the form whole, since ReadRelease turns down anything shorter.
    body.resize(std::max(body.size(), offsetof(ReleaseForm, firstEntry) + queued * sizeof(ReleasedRequest)));
    return body;
}

std::optional<ReleasedRequest> ReadRelease(ByteView body)
{
    if (body.size() < sizeof(ReleaseForm))
        return std::nullopt;
    return ReadRecord<ReleaseForm>(body).named;
}

UpgradeOffer ReadUpgradeVersion(std::string_view section)
{
    constexpr std::size_t LongestFileName = 18;
    const IniFile file = IniFile::LoadOrEmpty(DataPath("vqconfig\\Upgrade.ini"));
    UpgradeOffer offer;
    // The keys count from 1: version[0] comes from Ver1.
    for (std::size_t n = 0; n < offer.version.size(); ++n)
        offer.version[n] = file.GetInt(section, Format("Ver%d", n + 1));
    offer.file = CutText(file.GetText(section.empty() ? "VQKrv" : section, "File"), LongestFileName);
    return offer;
}

}  // namespace tt::feed
