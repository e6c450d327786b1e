#pragma once

// The news menu: the top level of the news view and of the navigation, built from the information files.

#include "info/infocenter/api/InfoRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace tt::info {

/// The files that the menu is built from, as the server names them.
inline constexpr std::string_view kInfoDefFile = "..\\basedata\\info\\InfoDef.rep",
                                  kNewsMenuFile = "..\\news\\newsfm.ini", kLinkFile = "..\\vqconfig\\VQIELink.Set",
                                  kLatestNewsFile = "..\\news\\lastnews.hti",
                                  kNewsSetFile = "..\\vqconfig\\NewsSet.ini",
                                  kTransferFile = "..\\vqconfig\\traninfo.ini";

/// A broker whose information the server passes on, and its transfer lists.
struct BrokerTransfer {
    std::string code;
    std::vector<TransferItem> items;

    /// "..\news\N<last 7>\KRV<last 5>.idx": the index of its lists.
    std::string IndexFile() const;
    /// "..\news\N<last 7>\TP<item code>.hti": the titles of one list.
    std::string ListFile(const TransferItem& item) const;
};

struct NewsMenu {
    std::vector<InfoItem> entries;  ///< what level 0 shows
    std::vector<InfoItem> newsSets;
    std::vector<InfoItem> menuFileEntries;
    std::vector<InfoDefRecord> kinds;  ///< sorted by their order
    int categories = 0, topics = 0;
    std::vector<LinkRecord> links;
    std::vector<BrokerTransfer> transfers;
    int transferItems = 0;

    /// The parts of the menu, in their order: the navigation trees open entries by their part and place.
    enum class Part { SecurityNews, NewsSet, Transfer, Topic, Category, MenuFile };
    /// The place of the entry; -1 when the part has no entry `index`.
    int Place(Part part, int index) const;

    /// The in-use kinds of a class, in menu order.
    std::vector<InfoDefRecord> KindsOf(std::string_view kindClass) const;
};

/// Whether a transfer list is one of the broker's categories: its code ends in a number below 995 (from there on the
/// lists are the broker's own).
bool IsListedTransfer(const TransferItem& item);

/// The brokers that "traninfo.ini" names, at most 20, with the lists that their indexes hold.
std::vector<BrokerTransfer> ReadBrokerTransfers();

/// Builds the menu from the files in the data root; `newsSetTitle` names news set 0 to 19 (empty: none).
NewsMenu BuildNewsMenu(const std::function<std::string(int set)>& newsSetTitle);

/// The records of a file that has the head of a title file; none when its head or record size differs.
template <class Record>
std::vector<Record> ReadLocalFile(std::string_view storedPath);

/// The entries of a menu file. `indexMenu` for one whose entries are index files; `root` the folder that relative
/// names lie in, as the server names it.
std::vector<InfoItem> ReadMenuFileText(std::string_view text, bool indexMenu, std::string_view root, int level);

}  // namespace tt::info
