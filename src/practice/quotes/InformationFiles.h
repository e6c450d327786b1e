#pragma once

#include "practice/quotes/PracticeFolder.h"

namespace tt::practice {

/// A piece of information that the practice server publishes: an announcement, a report or market news.
struct InfoText {
    int security = -1;  ///< none for market news
    int date = 0, time = 0;
    std::string title, text;
    bool report = false;
    bool important = false;  ///< broadcast as a marquee
};

/// The broker whose research the practice server passes on: its code names its folder, its lists and, at the
/// information service, the kind that gives its name.
struct ResearchBroker {
    std::string_view code, name;
};
inline constexpr ResearchBroker kResearchBroker{"0000101", "模拟证券研究所"};

/// "SZ" or "SH": the market of a security's information files.
TT_API std::string MarketFlag(const Security& security);

/// The folder of the companies' research notes of a market, which the installation's source "公司研究" names:
/// "news\gsyj_sz" and the like, among the other information files.
TT_API std::string ResearchFolder(const Security& security);

/// What has been published by the market's date, oldest first.
TT_API std::vector<InfoText> MakeInformation(const Market& market);

/// Quick news during the session, a few minutes apart, each of where the Shanghai index stood at its time; one of
/// them is important.
struct SessionNews {
    int time = 0;  ///< hhmmss
    std::string title, text;
    bool important = false;
};
inline constexpr std::string_view kSessionIndex = "999999";
/// Today's quick news, also those still to come; none on a mainland holiday.
TT_API std::vector<SessionNews> MakeSessionNews(const Market& market);

/// Offers the title files of the latest news, of every security, of the information kinds and of the broker's lists,
/// their texts, the kind table "InfoDef.rep", the news menu and the news set names. Each holds what has been published
/// by the day's time when it is asked for: earlier days whole, and today up to that time.
TT_API void OfferInformation(PracticeFolder& folder, const TradingDay& day);

/// Whether the day's clock has reached a date and a time (hhmmss) of it: every earlier day it has, wholly.
TT_API bool IsPublished(const TradingDay& day, int date, int time);

/// Offers the Hong Kong files: the A+H table, the exchange's news, the company pages and the information sources. The
/// news lists and gives each notice once the day's clock has reached its time.
TT_API void OfferHongKongInformation(PracticeFolder& folder, const TradingDay& day);

/// Today's broadcast packets, in the order of their times.
TT_API std::vector<Bytes> MakeBroadcasts(const Market& market);

}  // namespace tt::practice
