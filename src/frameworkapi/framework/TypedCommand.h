#pragma once

#include "frameworkapi/framework/Resource.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tt {

/// Serves one command id of a resource.
using CommandHandler = std::function<CommandValue(const ResourceCommand&)>;

namespace detail {

/// Numbers and pointers travel as they are, texts as terminated texts, everything else by address.
template <class T>
concept TravelsByValue = std::is_integral_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>;

template <class T>
concept FitsInt = TravelsByValue<T> && sizeof(T) <= sizeof(int);

/// Holds an argument in its travelling form for the length of a call.
template <class T>
struct SentArgument {
    T& argument;
    CommandValue Value() const
    {
        if constexpr (TravelsByValue<T>)
            return argument;
        else
            return &argument;
    }
};

template <>
struct SentArgument<std::string_view> {
    explicit SentArgument(std::string_view view) : text(view) {}
    CommandValue Value() const { return text.c_str(); }
    std::string text;
};

template <class T>
T ReceivedArgument(CommandValue value)
{
    if constexpr (TravelsByValue<T>)
        return value.As<T>();
    else if constexpr (std::is_same_v<T, std::string_view>)
        return value ? value.As<const char*>() : "";
    else
        return *value.As<std::remove_reference_t<T>*>();
}

inline CommandValue ArgumentAt(const ResourceCommand& command, std::size_t index)
{
    const CommandValue places[] = {command.wParam, command.lParam, command.buffer, command.length};
    return places[index];
}

}  // namespace detail

template <class Signature>
class TypedCommand;

/// A resource's command with its signature, so that sender and server cannot disagree.
///
///     inline constexpr TypedCommand<int(std::string_view market)> GetLevel{"Resource", GET_LEVEL};
///     const int level = GetLevel("SH");                                             // the sender
///     handlers.insert(GetLevel.Serve([](std::string_view market) { return 2; }));   // the resource
///
/// The arguments take `wParam`, `lParam`, `buffer` and `length` in turn. A result that is a number or a pointer is the
/// answer; any other is written through `out`. Without the resource the result is `absent`, or empty.
template <class Result, class... Arguments>
class TypedCommand<Result(Arguments...)> {
public:
    constexpr TypedCommand(std::string_view resource, std::uint32_t id, int absent = 0)
        : m_resource(resource), m_id(id), m_absent(absent)
    {
    }

    /// Sends the command, on the caller's thread.
    Result operator()(Arguments... arguments) const
    {
        if constexpr (std::is_void_v<Result>) {
            Send({}, detail::SentArgument<Arguments>{arguments}.Value()...);
        } else if constexpr (detail::TravelsByValue<Result>) {
            return Send({}, detail::SentArgument<Arguments>{arguments}.Value()...).template As<Result>();
        } else {
            Result result{};
            Send(&result, detail::SentArgument<Arguments>{arguments}.Value()...);
            return result;
        }
    }

    /// The entry of a handler table that answers this command with `handler(arguments...)`.
    template <class Handler>
    std::pair<std::uint32_t, CommandHandler> Serve(Handler handler) const
    {
        return {m_id, [handler](const ResourceCommand& command) {
                    return Answer(handler, command, std::index_sequence_for<Arguments...>{});
                }};
    }

private:
    static_assert(sizeof...(Arguments) <= 4);
    static_assert(
        [] {
            constexpr bool fitsLength[] = {detail::FitsInt<Arguments>..., true, true, true, true};
            return fitsLength[3];
        }(),
        "the fourth argument travels as an int");

    CommandValue Send(CommandValue out, CommandValue wParam = {}, CommandValue lParam = {}, CommandValue buffer = {},
                      CommandValue length = {}) const
    {
        CVQResource* resource = GetResourceClass(m_resource);
        return resource ? resource->ResourceData({m_id, wParam, lParam, buffer, length.Int(), out}) : m_absent;
    }

    template <class Handler, std::size_t... Index>
    static CommandValue Answer(const Handler& handler, const ResourceCommand& command, std::index_sequence<Index...>)
    {
        const auto call = [&]() -> Result {
            return std::invoke(handler, detail::ReceivedArgument<Arguments>(detail::ArgumentAt(command, Index))...);
        };
        if constexpr (detail::TravelsByValue<Result>)
            return call();
        else if constexpr (std::is_void_v<Result>)
            call();
        else if (command.out)
            *command.out.As<Result*>() = call();
        return {};
    }

    std::string_view m_resource;
    std::uint32_t m_id;
    int m_absent;
};

/// Answers a command with the handler of its id, out of a map of handlers that `Serve` made; empty without one.
template <class Handlers>
CommandValue ServeCommand(const Handlers& handlers, const ResourceCommand& command)
{
    const auto handler = handlers.find(command.id);
    return handler == handlers.end() ? CommandValue() : handler->second(command);
}

}  // namespace tt
