#pragma once
// COlvaneSetup's core, the configuration dialog "Olvane - Configuration": station, transceiver,
// serial link, clipboard, display and update settings. It reads them from the settings stores
// when it opens, builds the summaries the window shows on its buttons, runs the serial and
// language dialogs through the dialog host, and on OK validates and writes everything back in
// a fixed order and asks for a restart. Nothing reaches the disk before OK (or "Change HamLib
// Version"); the window only shows these fields and forwards the user's actions.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "SetupSettings.h"
#include "base/SerialPorts.h"
#include "rig/ModelList.h"

namespace olvane {

class COlvaneApp;

class SetupDialog {
public:
    static constexpr const char* kCaption = "Olvane - Configuration";
    // Where the focus goes when OK is refused.
    static constexpr int kCallEdit = 1136;
    static constexpr int kNameEdit = 1111;

    enum ColourRole { kBackground, kText, kCheckOn };

    // restartRequest: the panel's request so far; it only grows (1 restart, 2 hamlib starter).
    SetupDialog(COlvaneApp& app, ModelList models, int restartRequest = 0);

    SetupFields& Fields() { return fields_; }
    const SetupFields& Fields() const { return fields_; }

    // The RTX list, sorted as the drop-down list shows it, and the entry of the chosen model.
    const QStringList& RtxEntries() const { return rtxEntries_; }
    QString RtxText() const;
    // Choosing an entry: its model, and the model's own CI-V address in lower-case hex.
    void ChooseRtx(const QString& entry);
    // "AUTO" and the whole hours; a stored value that is not among them is kept too.
    QStringList UtcOffsets() const;

    // Button summaries (serial 1184, PTT 1185, audio 1186).
    const QString& SerialCaption() const { return serialCaption_; }
    const QString& PttCaption() const { return pttCaption_; }
    const QString& AudioCaption() const { return audioCaption_; }
    void RebuildCaptions();

    // Buttons. Each returns true when the dialog is to close (OK) or the sub-dialog was
    // accepted.
    bool PressSerialSettings();
    bool PressPttSettings();
    bool PressAudioSettings();
    bool PressChangeLanguage();
    void SetLanEnabled(bool on);
    // "New token": the web page's access token is made anew (stored on OK; pages opened with
    // the old one are refused from then on).
    void PressNewWebToken();
    Rgb Colour(ColourRole role) const;
    void SetColour(ColourRole role, const Rgb& colour);
    void PressRestoreDefault();
    bool PressOk();
    bool PressChangeHamlibVersion();

    // The control to focus after a refused OK (0 none).
    int FocusControl() const { return focus_; }
    int RestartRequest() const { return restartRequest_; }

    // The serial ports offered by the serial dialog (the system's, unless a test says else).
    void SetSystemPorts(std::function<QList<SystemPort>()> source) { ports_ = std::move(source); }
    // The LAN server's conflict check with the maker's network program (the stored settings of
    // that program unless a test says else).
    void SetLanConflictCheck(std::function<bool()> check) { lanConflict_ = std::move(check); }

    // The model list for the dialog: the panel's, else built from hamlib.
    static ModelList ModelsOf(COlvaneApp& app);

private:
    void Read();
    bool Validate();
    bool InstallDriver();
    void Write();
    bool Save(bool forHamlibStarter);
    QString DriverPath() const;

    COlvaneApp& app_;
    ModelList models_;
    QStringList rtxEntries_;
    SetupFields fields_;
    int lastRtx_ = 0;
    bool lastRtxChanged_ = false;
    int restartRequest_;
    int focus_ = 0;
    QString serialCaption_;
    QString pttCaption_;
    QString audioCaption_;
    std::function<QList<SystemPort>()> ports_ = SystemSerialPorts;
    std::function<bool()> lanConflict_;
};

}  // namespace olvane
