#pragma once

// The texts that the small intraday chart writes on its axes and tips.

#include "base/Calendar.h"
#include "base/Format.h"

#include <string>

namespace tt::charts {

/// A price with so many decimals, at most nine characters; one that lies halfway is rounded up.
inline std::string MiniPriceText(double price, int decimals)
{
    static constexpr std::string_view kFormats[] = {"%1.0f", "%3.1f", "%4.2f", "%5.3f",
                                                    "%6.4f", "%9.0f", "%9.1f", "%9.2f"};
    std::string text =
        Format(kFormats[decimals >= 0 && decimals < std::ssize(kFormats) ? decimals : 2], price + 0.000005);
    return text.substr(0, 9);
}

/// A change against the reference as the right axis shows it: six characters and a percent sign.
inline std::string PercentText(double price, double reference)
{
    const double percent = reference != 0 ? (price - reference) * 100 / reference : 0;
    return Format("%+5.2f", percent).substr(0, 6) + "%";
}

/// A volume in lots; Hong Kong shows large ones in thousands.
inline std::string VolumeText(double lots, bool hongKong)
{
    if (hongKong && lots > 10000)
        return Format("%1.0fK", lots / 1000);
    return Format("%1.0f", lots);
}

/// "9:35", of minutes or seconds of the day.
inline std::string MinuteText(int minutes)
{
    minutes %= 1440;
    return Format("%2d:%02d", minutes / 60, minutes % 60);
}
inline std::string SecondText(int seconds)
{
    return SecondsText(seconds % SecondsPerDay);
}

}  // namespace tt::charts
