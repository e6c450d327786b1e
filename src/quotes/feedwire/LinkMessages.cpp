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
    if (!in.Ok())
        return false;
    in.Seek(sizeof form + answer.services.size() * sizeof(ServiceItem) + GapBeforeTickOption);
    answer.tickOption = in.Read<std::int32_t>();
    return true;
}

}  // namespace

Bytes WriteLoginAnswer(const LoginAnswer& answer)
{
    const bool compact = answer.positions == PositionForm::Compact;
    const auto text = [&](char result) { return std::string{result} + Format(";%d;", answer.decoderVersion); };
    if (answer.result != LoginAnswer::Result::Accepted)
        return MakeBody(
            LoginUpgradeForm{text(answer.result == LoginAnswer::Result::IllegalUser ? IllegalUser : Refused)});
    if (answer.services.empty())
        return MakeBody(LoginUpgradeForm{text(compact ? AcceptedCompact : Accepted), answer.offeredVersion,
                                         answer.upgradeFile, answer.tickOption});

    ByteWriter out;
    out.Write(LoginServicesForm{.result = text(compact ? WithServicesCompact : WithServices),
                                .itemCount = static_cast<std::int8_t>(answer.services.size())});
    out.WriteArray(answer.services);
    out.WriteZeros(GapBeforeTickOption);
    out.Write(answer.tickOption);
    return out.Take();
}

Bytes WriteLoginRefusal(std::string_view text)
{
    return MakeBody(LoginUpgradeForm{.result = text});
}

Bytes WriteCheckRefusal(std::string_view text)
{
    LoginUpgradeForm refusal{.result = std::string_view(&IllegalUser, 1)};
    ByteWriter out;
    out.Write(refusal);
    out.Patch(sizeof refusal.result, FixedText<sizeof(LoginUpgradeForm) - sizeof refusal.result>(text));
    return out.Take();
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
    } else if ((result != WithServices && result != WithServicesCompact) || !ReadServices(body, answer)) {
        return {result == IllegalUser ? LoginAnswer::Result::IllegalUser : LoginAnswer::Result::Refused};
    }
    answer.result = LoginAnswer::Result::Accepted;
    answer.positions =
        result == AcceptedCompact || result == WithServicesCompact ? PositionForm::Compact : PositionForm::Plain;
    if (form.result[1] == ';')
        answer.decoderVersion = static_cast<std::uint8_t>(ToInt(form.result.view().substr(2)));
    return answer;
}

Bytes WriteRelease(std::size_t queued, const ReleasedRequest& last)
{
    Bytes body = MakeBody(ReleaseForm{.count = static_cast<std::uint32_t>(queued), .named = last});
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
    for (std::size_t n = 0; n < offer.version.size(); ++n)
        offer.version[n] = file.GetInt(section, Format("Ver%d", n + 1));
    offer.file = CutText(file.GetText(section.empty() ? "VQKrv" : section, "File"), LongestFileName);
    return offer;
}

}  // namespace tt::feed
