#pragma once

#include "practice/quotes/TradingDay.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"

namespace tt::practice {

/// The files that clients can fetch: those that the server offers, which are made when they are first asked for, and
/// whatever lies in a folder on disk. Paths are stored paths below the client's data root, in any case.
class TT_API PracticeFolder {
public:
    struct File {
        feed::FileVersion version;
        Bytes content;
    };

    /// Offered files carry this date and time.
    PracticeFolder(Path folder, int date, int time);

    /// Offers a file, such as "basedata\industry.syc".
    void Offer(std::string_view path, std::function<Bytes()> make);
    /// The file that a request names with "..\" in front; null for a missing one and for any path that leaves the
    /// folder.
    std::shared_ptr<const File> Find(std::string_view requested);
    /// The offered class files (".syc" and ".syh"), as the settings answer lists them.
    std::vector<feed::SystemSettings::ClassFile> ClassFiles();

private:
    struct Offered {
        std::function<Bytes()> make;
        std::shared_ptr<const File> made;
    };

    std::shared_ptr<const File> Made(Offered& offered) const;

    Path m_folder;
    int m_date, m_time;
    std::map<std::string, Offered> m_offers;
};

/// The folder of a trading day, with everything that the practice server offers.
TT_API PracticeFolder OfferFiles(TradingDay& day, const Path& folder);
/// Gives the day's own engine the company summaries, so that it can sort by turnover and value.
TT_API void LoadSummaries(TradingDay& day);

}  // namespace tt::practice
