#pragma once
// The transceiver models hamlib knows, in hamlib's order, as "maker model -> number" texts for
// the configuration dialogs (built when one opens: listing loads every backend); and the
// mapping of a stored model number onto today's numbering.

#include <QList>
#include <QString>
#include <QStringList>

namespace olvane {

class CIni;

struct ModelEntry {
    QString text;  // "%s %s -> %i"; hamlib's Dummy rig reads " --  Dummy -> 1"
    int model = -1;
    QString manufacturer;
    QString name;
};

class ModelList {
public:
    static constexpr int kCapacity = 4096;

    // Loads every backend and lists its models.
    void Build();
    void Clear() { entries_.clear(); }
    void Add(const QString& manufacturer, const QString& name, int model);

    const QList<ModelEntry>& Entries() const { return entries_; }
    QStringList RtxList() const;  // the non-empty texts, in table order
    const ModelEntry* Find(int model) const;
    // The model number that a list text names ("... -> 3073"), -1 for none.
    static int ModelOfText(const QString& text);

    // Whether hamlib has the model, loading only the backend that would hold it.
    static bool Known(int model);
    // -1 stays -1; a known number is itself; otherwise the older numbering (a 0 inserted after
    // the first digit: 311 -> 3011) when that is known, written back to "RTX"; else -1. Only
    // the backends concerned are loaded, not hamlib's whole list.
    static int ModelFromSetting(int stored, CIni& ini);

private:
    QList<ModelEntry> entries_;
};

}  // namespace olvane
