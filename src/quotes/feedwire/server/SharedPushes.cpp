#include "quotes/feedwire/api/SharedPushes.h"

#include "quotes/feedwire/api/MarketMessages.h"

namespace tt::feed {

namespace {

/// A push answer is cut after the block that takes it past this size.
constexpr std::size_t kAnswerSize = 16384;

/// Every block that is due of the securities, as push answers one after another: the rounds go on until one has found
/// nothing more to send.
Bytes EncodeChanges(CVQSendCache& held, const PushForm& form, std::span<const StockPosition> positions)
{
    ByteWriter answers, blocks;
    int count = 0;
    const auto endAnswer = [&] {
        if (count > 0)
            answers.WriteBytes(MakePacket(form.request, MakeBody(PushHead{.longCodes = LongCodesMark(form.positions),
                                                                          .count = static_cast<std::uint16_t>(count)},
                                                                 blocks.View())));
        blocks = {};
        count = 0;
    };
    for (std::size_t next = 0, idle = 0; idle < positions.size(); next = (next + 1) % positions.size()) {
        const StockPosition position = positions[next];
        if (held.CompressStockData(position, form.send[MarketOf(position)], false, blocks) == 0) {
            ++idle;
            continue;
        }
        idle = 0;
        if (++count, blocks.Size() >= kAnswerSize)
            endAnswer();
    }
    endAnswer();
    return answers.Take();
}

}  // namespace

bool PushForm::operator==(const PushForm& other) const
{
    return request.requestId == other.request.requestId && request.channel == other.request.channel &&
           request.type == other.request.type && request.argument == other.request.argument &&
           markets == other.markets && send == other.send && version == other.version && positions == other.positions &&
           periods.has_value() == other.periods.has_value() &&
           (!periods || std::ranges::equal(BytesOf(*periods), BytesOf(*other.periods)));
}

struct SharedPushes::Group {
    Group(const CVQTradeData& engine, const PushForm& form, std::span<const StockPosition> positions)
        : form(form), positions(positions.begin(), positions.end()), held(engine, form.version, form.positions)
    {
    }

    PushForm form;
    std::vector<StockPosition> positions;
    CVQSendCache held;   ///< what every member's client holds
    int settledAt = -1;  ///< the count of changes up to which the members have everything
    std::vector<Member*> members;
};

SharedPushes::SharedPushes(const CVQTradeData& engine) : m_engine(engine) {}

SharedPushes::~SharedPushes() = default;

std::shared_ptr<SharedPushes::Member> SharedPushes::Join(const PushForm& form, const CVQSendCache& held,
                                                         std::span<const StockPosition> positions, int changes,
                                                         Deliver deliver)
{
    const std::scoped_lock lock(m_mutex);
    auto found = std::ranges::find_if(m_groups, [&](const auto& group) {
        return group->form == form && std::ranges::equal(group->positions, positions);
    });
    if (found == m_groups.end()) {
        auto group = std::make_unique<Group>(m_engine, form, positions);
        group->held.CopyRecords(held, form.markets);
        group->settledAt = changes;
        found = m_groups.insert(m_groups.end(), std::move(group));
    }
    Group& group = **found;
    Bring(group, changes);
    if (!group.held.SameRecords(held, form.markets))
        return nullptr;
    auto member = std::make_shared<Member>(*this, group, std::move(deliver));
    group.members.push_back(member.get());
    return member;
}

void SharedPushes::Publish(int changes)
{
    const std::scoped_lock lock(m_mutex);
    for (const auto& group : m_groups)
        Bring(*group, changes);
    std::erase_if(m_groups, [](const auto& group) { return group->members.empty(); });
}

std::size_t SharedPushes::Groups() const
{
    const std::scoped_lock lock(m_mutex);
    return m_groups.size();
}

void SharedPushes::Bring(Group& group, int changes)
{
    if (std::exchange(group.settledAt, changes) == changes)
        return;
    const auto answers = std::make_shared<const Bytes>(EncodeChanges(group.held, group.form, group.positions));
    if (answers->empty())
        return;
    std::erase_if(group.members, [&](Member* member) {
        if (member->m_deliver(answers))
            return false;
        member->m_group = nullptr;
        member->m_dropped = true;
        return true;
    });
}

SharedPushes::Member::~Member()
{
    const std::scoped_lock lock(m_owner.m_mutex);
    if (!m_group)
        return;
    std::erase(m_group->members, this);
    if (m_group->members.empty())
        std::erase_if(m_owner.m_groups, [&](const auto& group) { return group.get() == m_group; });
}

}  // namespace tt::feed
