#pragma once
// Contract search of the code box: all contracts of the day with their
// order counts, and the working history (contracts ordered at least once)
// kept in HistoryEntrust.csv of the account folder.
//
// Every entry read from the file is kept and written back, also those whose
// contract is not (yet) among the day's contracts: they join the working
// history when setContracts() brings their contract, so a file read before
// the contracts arrived, or on a day without one of its contracts, is never
// written back shorter.
#include <QString>
#include <QStringList>
#include <vector>

namespace pravex::orders {

struct THistoryEntrustItem {
    QString code;
    QString name;
    int count = 0;
};

struct HistoryLoadResult {
    int read = 0;             // lines read from the file
    int valid = 0;            // of which match a contract of the day
    QStringList badLines;     // "Invalid line format: " + line, one per malformed line
    bool fileFound = false;
};

class EntrustHistory {
public:
    // The day's contracts (code, name); counts come from the history. May be
    // called again when more contracts have arrived.
    void setContracts(std::vector<THistoryEntrustItem> contracts);

    // Reads the file; counts are matched against the day's contracts.
    HistoryLoadResult load(const QString& path);
    bool loaded() const { return loaded_; }
    // Writes the working history and the kept entries of unknown contracts,
    // most used first, quoted so names may hold commas.
    bool save(const QString& path) const;
    // Entries save() writes.
    std::size_t entryCount() const { return history_.size() + unmatched_.size(); }

    // One more order for a code: counted in the history and in the day's list;
    // a code of the day not yet in the history joins it.
    void count(const QString& code);

    // Items for the code box: contracts whose code or name contains the text
    // (no regard to case), most used first, then by code; an empty text gives the history.
    std::vector<THistoryEntrustItem> filter(const QString& text) const;
    // "code|name" list items of filter().
    QStringList filterItems(const QString& text) const;

    const std::vector<THistoryEntrustItem>& history() const { return history_; }
    int countOf(const QString& code) const;

private:
    struct Entry {
        THistoryEntrustItem item;
        QString upperCode, upperName;
    };
    int findContract(const QString& code) const;  // index in all_ or -1
    int findHistory(const QString& code) const;   // index in history_ or -1
    // Moves an entry into the working history when its contract is known; false otherwise.
    bool adopt(const THistoryEntrustItem& entry);

    std::vector<Entry> all_;        // sorted by code, no regard to case
    std::vector<THistoryEntrustItem> history_;  // sorted by code, no regard to case
    std::vector<THistoryEntrustItem> unmatched_;  // read, contract not among the day's, in file order
    bool loaded_ = false;
};

// CSV helpers: a field is quoted when written; reading accepts both forms.
QString CsvQuote(const QString& field);
QStringList CsvSplit(const QString& line);

}  // namespace pravex::orders
