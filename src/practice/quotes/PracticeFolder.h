#pragma once

#include "practice/quotes/TradingDay.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/ServerSession.h"

namespace tt::practice {

/// The files that clients can fetch: those that the server offers, which are made when they are first asked for, and
/// whatever lies in a folder on disk. Paths are stored paths below the client's data root, in any case.
class TT_API PracticeFolder {
public:
    using File = feed::ServedFile;

    /// Offered files carry this date and time.
    PracticeFolder(Path folder, int date, int time);

    /// Offers a file, such as "basedata\industry.syc".
    void Offer(std::string_view path, std::function<Bytes()> make);
    /// Offers a file that grows with the market's time: `make` gives it afresh, with its own version, on every
    /// request, or null while it does not exist yet.
    void OfferChanging(std::string_view path, std::function<std::shared_ptr<const File>()> make);
    /// Offers the files below a folder, such as "data\viewdata\", that `make` makes afresh from the rest of their
    /// path on every request; they are not kept, for there are too many. When `make` gives nothing, other offers and
    /// the folder on disk are asked.
    void OfferBelow(std::string_view folder, std::function<std::optional<Bytes>(std::string_view rest)> make);
    /// Makes a piece of a file on each call, and gives its bytes with the last.
    using Steps = std::function<std::optional<Bytes>()>;
    /// Offers files below a folder that take long to make, and are made in steps; as `OfferBelow` otherwise.
    void OfferBelowInSteps(std::string_view folder, std::function<std::optional<Steps>(std::string_view rest)> make);
    /// The file that a request names with "..\" in front; null for a missing one and for any path that leaves the
    /// folder.
    std::shared_ptr<const File> Find(std::string_view requested);
    /// The same, made in steps where that takes long, so that a server answers other requests meanwhile.
    feed::FileSteps FindInSteps(std::string_view requested);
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
    std::map<std::string, std::function<std::shared_ptr<const File>()>> m_changing;
    std::vector<std::pair<std::string, std::function<std::optional<Steps>(std::string_view)>>> m_made;
};

/// The folder of a trading day, with everything that the practice server offers.
TT_API PracticeFolder OfferFiles(TradingDay& day, const Path& folder);
/// Offers the past days of the market as the history download fetches them: for each market and trading day before
/// today its price list (".ddv"), its 30-minute bars (".tlm"), and its minutes (".tl1") and ticks (".tlf").
TT_API void OfferPastDays(PracticeFolder& folder, TradingDay& day);
/// Where a client keeps an ETF's creation and redemption list: "basedata\SH510300.ETF".
TT_API std::string EtfListFileName(const Security& fund);
/// That list for the market's date; empty for a security that is no ETF.
TT_API std::string MakeEtfListText(const Market& market, int etf);
/// Offers the fund holding rankings, and for each company the funds that hold it.
TT_API void OfferFundRankings(PracticeFolder& folder, const Market& market);
/// Offers the funds' profiles, companies and portfolio categories, and each fund's net values and portfolio.
TT_API void OfferFundFiles(PracticeFolder& folder, const Market& market);
/// Offers the list of every ETF.
TT_API void OfferEtfLists(PracticeFolder& folder, const Market& market);
/// Offers the mainland's company libraries, stamped with the folder's date and time, and their update list.
TT_API void OfferCompanyLibraries(PracticeFolder& folder, TradingDay& day, int date, int time);
/// Gives the day's own engine the company summaries, so that it can sort by turnover and value.
TT_API void LoadSummaries(TradingDay& day);

}  // namespace tt::practice
