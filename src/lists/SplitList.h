#pragma once
// The split list behind the Split tab (CSplit): named split settings (a description, the signed
// offset of the transmit frequency, a transmit mode and a filter) kept sorted in memory, read
// from and written to "Split.Dat", edited through the page's fields, and put on the radio
// through a SplitTarget (the panel's split commands and refresh).

#include <QObject>
#include <QString>
#include <QStringList>

namespace olvane {

class Services;
class SplitTarget;

// What the page's fields hold.
struct SplitFields {
    QString description;
    qint64 offset = 0;  // transmit minus receive frequency, Hz
    int mode = -1;      // position in the mode list, -1 none
    int filter = -1;    // 0 narrow, 1 normal, 2 wide, -1 none
};

class SplitList : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "Split.Dat";
    static constexpr int kOffsetDigits = 9;
    // The fields an operation puts the focus into.
    enum Field { kNoField = 0, kOffset = 1025, kDescription = 1068 };

    // path: the data file ("Split.Dat" in the data folder).
    SplitList(Services& app, QString path);

    void SetTarget(SplitTarget* target) { target_ = target; }

    // The mode list follows the panel's mode menu of the transceiver model; unless forced, a
    // second fill for the same model does nothing. Forced, the selected record is shown again.
    void FillSplitChoices(const QStringList& modes, int model, bool forced);
    // Reads "Split.Dat"; lines that are not records are kept to be written back.
    void LoadSplits();
    // Writes the list atomically; on an error says so (the old file stays) and returns false.
    // A file that was too large to be read is left as it is.
    bool SaveSplits();

    // The user's choice of position n in the list.
    void Choose(int n);
    void ShowSplit();
    // Typing into the description selects the first record whose description begins with the
    // typed text; the fields keep what they hold.
    void TypeDescription(const QString& text);
    Field NewSplit();
    Field StoreSplit();
    void DeleteSplit();
    Field ActivateSplit();

    // What the page shows
    const QStringList& Records() const { return records_; }
    QStringList Descriptions() const;
    int Selected() const { return selected_; }
    const QStringList& Modes() const { return modes_; }
    QStringList FilterTexts() const;
    SplitFields& Fields() { return fields_; }
    const SplitFields& Fields() const { return fields_; }

    // "+5.000" for 5000 Hz, "-1.500" for -1500 Hz: the sign always shown.
    static QString OffsetText(qint64 offset);
    // A record's description: the text before its first "~" less the blank in front of it.
    static QString DescriptionOf(const QString& record);

signals:
    void Changed();
    // The wait cursor while a split is put on the radio.
    void Busy(bool busy);

private:
    void Select(int n);
    QString ModeText() const;

    Services& app_;
    QString path_;
    SplitTarget* target_ = nullptr;
    QStringList records_;
    QStringList unreadable_;  // lines of the file that are not records
    bool refused_ = false;    // the file was too large to be read
    int selected_ = -1;
    QStringList modes_;
    int model_ = -1;
    SplitFields fields_;
};

}  // namespace olvane
