#pragma once
// The sked list behind the Skeds tab (CSkeds): every sked line in memory in text order (which
// is the order of their UTC stamps), read from and written to "Skeds.Dat", edited through the
// page's fields (New, Save, Delete), deleted by range (SkedRangeDeletion) and repeated on
// chosen weekdays (SkedRecurrence). SkedActivation finds the due sked here.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "Sked.h"

namespace olvane {

class Services;
class Progress;

// What the page's fields hold.
struct SkedFields {
    struct Vfo {
        qint64 frequency = 0;
        int mode = 0;    // position in the mode list, -1 none
        int filter = 1;  // 0 narrow, 1 normal, 2 wide, -1 none
    };
    QString description;
    QDateTime when;  // UTC, whole minutes: the date picker and the time field
    Vfo a, b;
    bool split = false;
    bool activeA = true;
    int recording = Sked::kNoRecord;
    int minutes = 0;
};

class SkedList : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "Skeds.Dat";
    // The fields an operation puts the focus into.
    enum Field {
        kNoField = 0,
        kFrequencyA = 1031,
        kFrequencyB = 1032,
        kDate = 1146,
        kTime = 1148,
        kDescription = 1153
    };
    // The radio's lower and upper frequency limits.
    using Limits = std::function<std::pair<int, int>()>;
    using Clock = std::function<QDateTime()>;

    // path: the data file ("Skeds.Dat" in the data folder); progress: the progress window of
    // the range deletion and the recurrence.
    SkedList(Services& app, Progress& progress, QString path, Limits limits);

    // The system's UTC (old skeds, the range deletion) and the panel's UTC, which follows the
    // UTC offset setting (the preset of a new sked). Both default to the system clock.
    void SetClocks(Clock systemUtc, Clock panelUtc);

    // The page's set-up with the panel's mode menu, ending with LoadSkeds.
    void SetUp(const QStringList& modes);
    // The mode menu changed: both mode lists follow and the selected sked is shown again.
    void SetModes(const QStringList& modes);
    // Reads "Skeds.Dat"; lines that are not skeds are kept to be written back.
    void LoadSkeds();
    // Writes the list atomically; on an error says so (the old file stays) and returns false.
    // A file that was too large to be read is left as it is.
    bool SaveSkeds();

    // The page's operations
    void Choose(int index);  // the user's choice in the list
    void ShowSked();
    Field NewSked();
    Field SaveSked();
    void DeleteSked();
    void DeleteSkedRange();   // "Delete skeds"
    Field CreateRecurSked();  // "Create recur sked"
    void SetAutoDeleteOld(bool on) { autoDeleteOld_ = on; }

    // The frequency test of Save, of the recurrence and of an activation: shows its message and
    // names the field to correct, kNoField when the frequencies pass.
    Field CheckFrequencies(qint64 a, qint64 b, bool split);
    std::pair<int, int> FrequencyLimits() const;
    void RequestFocus(Field field) { emit FocusRequested(field); }

    // The list
    const QStringList& Lines() const { return lines_; }
    QStringList Entries() const;  // "stamp ~ description", as the list shows them
    QStringList Stamps() const;
    int IndexOfStamp(const QString& stamp) const;
    int Selected() const { return selected_; }
    void Select(int index);
    void RemoveAt(int index);
    // A generated sked replaces any sked on its stamp or with its description, without asking.
    void PutGenerated(const Sked& sked);

    // The page's fields
    SkedFields& Fields() { return fields_; }
    const SkedFields& Fields() const { return fields_; }
    const QStringList& Modes() const { return modes_; }
    QStringList FilterTexts() const;
    static QStringList RecordingTexts();
    bool AutoDeleteOld() const { return autoDeleteOld_; }
    // The sked the fields describe ("~" and line breaks of the description made blanks).
    Sked SkedOfFields() const;

    QDateTime SystemUtc() const;

signals:
    void Changed();
    void FocusRequested(int field);

private:
    // The description and frequency tests of Save and of the recurrence.
    Field CheckFields();
    int IndexOfDescription(const QString& description, int except) const;
    int ModePosition(const QString& name) const;
    void ClearRecording();

    Services& app_;
    Progress& progress_;
    QString path_;
    Limits limits_;
    Clock systemUtc_;
    Clock panelUtc_;
    QStringList lines_;
    QStringList unreadable_;  // lines of the file that are not skeds
    bool refused_ = false;    // the file was too large to be read
    int selected_ = -1;
    QStringList modes_;
    SkedFields fields_;
    bool autoDeleteOld_ = false;
};

}  // namespace olvane
