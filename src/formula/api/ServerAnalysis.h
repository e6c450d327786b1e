#pragma once

// The commands of "RORAVEvaVevuzod", the service that computes indicators, list fields and money flow on a server.
// Without it the lists are empty and nothing is answered. Answers come later, on the window thread.

#include "base/Calendar.h"
#include "formula/api/IndicatorDefinition.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Types.h"

#include <optional>

namespace tt::formula::server {

inline constexpr std::string_view kResourceName = "RORAVEvaVevuzod";

/// Names a running request. Pass the previous one to replace it.
using Handle = int;
inline constexpr Handle kNoRequest = -1;
inline constexpr TypedCommand<void(Handle)> Release{kResourceName, 0x10009999};

/// Which security and bars a request is about, and who waits for the answer.
struct Subject {
    HWND window = 0;  ///< nothing is answered once it is gone
    SecurityKey security;
    int firstDate = 0;
    int lastDate = 99999999;
    /// Seconds of the day: on the first date only what traded after `afterTime`, on the last date only what traded
    /// by `untilTime`. A range of bars of any period is the ticks after the bar before it and up to its last bar.
    int afterTime = 0;
    int untilTime = SecondsPerDay;
};

struct Indicator {
    GUID id;
    std::string name;
    std::string group;
    std::string source;
};

/// One bar of an indicator: a value for each line.
struct IndicatorRow {
    int date = 0;
    std::vector<double> values;
};

struct IndicatorRequest : Subject {
    GUID indicator;
    std::function<void(const std::vector<IndicatorRow>&)> answer;
};

inline constexpr TypedCommand<std::vector<Indicator>()> ListIndicators{kResourceName, 0x10002000};
inline constexpr TypedCommand<std::optional<analysis_LineProperty>(const GUID&)> GetDefinition{kResourceName,
                                                                                               0x10002001};
inline constexpr TypedCommand<Handle(Handle previous, const IndicatorRequest&)> RequestIndicator{
    kResourceName, 0x10002002, kNoRequest};

/// A column that the service can fill.
struct FieldValue {
    std::int8_t subIndex = 0;
    std::uint8_t style = 0;  ///< as in the field catalogue, like the format
    std::int8_t format = 0;
    std::string name;
};

struct FieldService {
    GUID id;
    std::string name;
    std::vector<FieldValue> values;
};

inline constexpr TypedCommand<std::vector<FieldService>()> ListFields{kResourceName, 0x10004000};
/// The present value, for any security and at once: there is nothing to subscribe to.
inline constexpr TypedCommand<std::optional<double>(const GUID& service, int subIndex, StockPosition)> GetFieldValue{
    kResourceName, 0x10004002};

/// Yuan traded, by the size of the order: small, medium, large, extra-large.
struct MoneyFlow {
    std::array<double, 4> bought{};
    std::array<double, 4> sold{};
};

/// The flow of one day.
struct DayMoneyFlow {
    int date = 0;
    MoneyFlow flow;
};

struct MoneyFlowRequest : Subject {
    std::function<void(const MoneyFlow&)> answer;
    /// In place of `answer`: every day of the range on its own, oldest first.
    std::function<void(const std::vector<DayMoneyFlow>&)> days = {};
};

/// Today's flow so far, and that of the days from `firstDate` to `lastDate`.
inline constexpr TypedCommand<Handle(Handle previous, const MoneyFlowRequest&)> RequestMoneyFlow{
    kResourceName, 0x10005002, kNoRequest};
inline constexpr TypedCommand<Handle(Handle previous, const MoneyFlowRequest&)> RequestRangeFlow{
    kResourceName, 0x10002010, kNoRequest};

}  // namespace tt::formula::server
