/*
 * Holds the settings the setup window edits, in fields_, which Read fills from the INI file and
 * the profile at construction. The Press handlers open sub-dialogs, copy back what they accept and
 * call RebuildCaptions, which derives the serial, PTT and audio summaries from fields_. Save runs
 * the steps that can refuse first (Validate, then InstallDriver) and only then lets Write store
 * every field. OK, a language change and a Hamlib version change raise restartRequest_ for the
 * caller to read.
 */
#include "SetupDialog.h"

#include <algorithm>

#include "Application.h"
#include "CivAddress.h"
#include "ComSetDialog.h"
#include "LanguageChooser.h"
#include "audio/AudioSubsystem.h"
#include "base/EventWait.h"
#include "base/ExternalDriver.h"
#include "base/FillIn.h"
#include "lan/NetInterfaceCheck.h"
#include "panel/Panel.h"
#include "panel/PttSetDialog.h"
#include "rig/ModelDefaults.h"
#include "rig/RigLink.h"
#include "station/Station.h"
#include "web/WebSettings.h"

namespace olvane {

namespace {

// Read and Write both use these section names, so a key is stored where it is later read.
const QString kSetup = QStringLiteral("Setup");
const QString kCluster = QStringLiteral("Cluster");
const QString kTxRx = QStringLiteral("TxRx");
const QString kCurrentSet = QStringLiteral("CurrentSet");

// These are text ids handed to ShowText and LoadText.
constexpr int kInsertOwnName = 1147;
constexpr int kInsertOwnCall = 1148;
constexpr int kPttDisabled = 1242;
constexpr int kPttEnabledOn = 1250;
constexpr int kPttViaCat = 1251;
constexpr int kAudioDisabled = 1257;
constexpr int kLanConflict = 2025;
// The decimal separator is kept as a character code, so '.' is 46. Read turns 0 or less into an
// empty field, and Write turns an empty field back into this code.
constexpr int kDefaultDecimal = '.';

// Trims the text and converts it to Latin-1 before parsing, so " 52002 " from an edit field is
// stored as 52002.
int numberOf(const QString& text) {
    return CIni::ParseInt(text.trimmed().toLatin1());
}

// Adapts WaitProcessingEvents to the plain function InstallDriver hands to
// ExternalDriver::Install.
void waitProcessing(int ms) {
    WaitProcessingEvents(ms);
}

}  // namespace

ModelList SetupDialog::ModelsOf(COlvaneApp& app) {
    // hamlib's own chatter stays off unless the open panel has set a trace level.
    if (!app.GetPanel()) RigLink::Quiet();
    ModelList models;
    models.Build();
    return models;
}

SetupDialog::SetupDialog(COlvaneApp& app, ModelList models, int restartRequest)
    : app_(app), models_(std::move(models)), restartRequest_(restartRequest) {
    // The check runs again on each SetLanEnabled(true), not once here, so it reflects the
    // interfaces as they are at that moment.
    lanConflict_ = [&app] { return lan::NetInterfaceConflict(app.ConfigFolder()).has_value(); };
    // This is a sorted copy for ComSetDialog; the order inside models_ is left unchanged.
    rtxEntries_ = models_.RtxList();
    std::sort(rtxEntries_.begin(), rtxEntries_.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Captions are derived from fields_, so they can only be built once Read has filled it.
    Read();
    RebuildCaptions();
}

// Every key comes from "Setup" unless another section is named. The defaults given here are what a
// missing key yields.
void SetupDialog::Read() {
    const CIni& ini = app_.Ini();
    auto i = [&](const char* key, int def) {
        return ini.GetInt(kSetup, QString::fromLatin1(key), def);
    };
    auto s = [&](const char* key, const QString& def = {}) {
        return ini.GetString(kSetup, QString::fromLatin1(key), def);
    };
    SetupFields& f = fields_;
    f.call = s("Nominativo");
    f.name = s("Nome");
    f.model = i("RTX", -1);
    f.civAddress = CivAddressText(i("Indirizzo", 0));
    // lastRtx_ lives outside fields_, so PressRestoreDefault leaves it alone and Write stores it
    // only when a sub-dialog changed it.
    lastRtx_ = i("LastRTX", 0);

    f.serial = SerialSettings::Read(ini);
    f.ptt = PttSettings::Read(ini);

    // Numbers the user types are held as text and turned back into numbers by numberOf in Write.
    f.multiplier = QString::number(ini.GetInt(kCluster, QStringLiteral("Moltiplicatore"), 1000));
    f.autoMode = ini.GetInt(kCluster, QStringLiteral("AutoMode"), 1) != 0;
    const int decimal = ini.GetInt(kCluster, QStringLiteral("Decimale"), kDefaultDecimal);
    // A stored 44 shows as ",", and a stored 0 shows as an empty field.
    f.decimal = decimal > 0 ? QString(QChar(decimal)) : QString();
    f.utcOffset = s("UTCOffset", QStringLiteral("AUTO"));
    f.log = s("Log");
    f.delayCommand = QString::number(i("DelayCommand", 0));
    f.timeout = QString::number(i("Timeout", 0));
    f.lanEnabled = i("LanProtocolEnable", 0) != 0;
    f.lanPort = QString::number(i("LanProtocolPort", 52002));
    f.rigctldEnabled = i("RigctldEnable", 0) != 0;
    f.rigctldPort = QString::number(i("RigctldPort", 4532));
    f.rigctldAddress = s("RigctldAddress", QStringLiteral("127.0.0.1"));
    f.flrigEnabled = i("FlrigEnable", 0) != 0;
    f.flrigPort = QString::number(i("FlrigPort", 12345));
    f.flrigAddress = s("FlrigAddress", QStringLiteral("127.0.0.1"));
    f.lanAddress = s("LanProtocolAddress", QStringLiteral("127.0.0.1"));
    const WebSettings web = WebSettings::Read(ini);
    f.webEnabled = web.enabled;
    f.webPort = QString::number(web.port);
    f.webAddress = web.address;
    f.webAllowTx = web.allowTx;
    // Made the first time the dialog shows it; stored with the rest on OK.
    f.webToken = web.token.isEmpty() ? web::MakeToken() : web.token;
    f.toolTips = i("ToolTips", 1) != 0;
    f.autoReconnect = i("AutoReconnect", 1) != 0;
    f.updateDays = QString::number(i("GiorniUpd", 30));
    f.colours = PanelColours::Read(ini);
    // The fonts come from the "CurrentSet" profile section, not the INI file, and Write stores
    // them back the same way.
    f.mainFont = {app_.GetProfileString(kCurrentSet, QStringLiteral("FontMain"), "Arial"),
                  app_.GetProfileInt(kCurrentSet, QStringLiteral("FontSizeMain"), 9)};
    f.otherFont = {app_.GetProfileString(kCurrentSet, QStringLiteral("FontOther"), "Arial"),
                   app_.GetProfileInt(kCurrentSet, QStringLiteral("FontSizeOther"), 9)};
    // Write never stores this. PressAudioSettings reads it again once the audio settings have been
    // accepted.
    f.audioEnabled = ini.GetInt(QStringLiteral("AudioRecorder"), QStringLiteral("Abilitato"), 1);
}

QString SetupDialog::RtxText() const {
    const ModelEntry* entry = models_.Find(fields_.model);
    return entry ? entry->text : QString();
}

// Text that names no model is ignored and leaves the model and its address as they are. A known
// model replaces any typed CI-V address with that model's default.
void SetupDialog::ChooseRtx(const QString& entry) {
    const int model = ModelList::ModelOfText(entry);
    if (model < 0) return;
    fields_.model = model;
    fields_.civAddress = CivAddressTextOfDecimal(ReadModelDefaults(model).civAddress);
}

// The list is "AUTO" followed by -12 through 14, which makes 28 entries. A stored value outside
// it, such as "5.5", is appended as a 29th entry so the current choice can still be shown.
QStringList SetupDialog::UtcOffsets() const {
    QStringList offsets = {QStringLiteral("AUTO")};
    for (int hours = -12; hours <= 14; ++hours) offsets << QString::number(hours);
    if (!offsets.contains(fields_.utcOffset)) offsets << fields_.utcOffset;
    return offsets;
}

QString SetupDialog::DriverPath() const {
    return app_.ProgramFolder() + QString::fromLatin1(ExternalDriver::kFolder) +
           ExternalDriver::FileOfLine(fields_.serial.driver);
}

// This is not a pure view: when the PTT shares the link's port, it clears rts (for pin 0) or dtr
// (for any other pin) in fields_.serial, and that cleared value is what Write stores.
void SetupDialog::RebuildCaptions() {
    SerialSettings& serial = fields_.serial;
    const PttSettings& ptt = fields_.ptt;
    const bool driver = serial.DriverChosen();
    // The driver the user chose answers for itself, also before it is installed.
    const ExternalDriver::Answers answers =
        driver ? ExternalDriver::Ask(DriverPath()) : ExternalDriver::Answers{};
    const QString driverFile = ExternalDriver::FileOfLine(serial.driver);

    if (driver) {
        serialCaption_ = serial.driver;
    } else {
        // The pin that keys the PTT on the link's own port must not be held on by the link.
        if (ptt.SharesPortWith(serial)) (ptt.pin == 0 ? serial.rts : serial.dtr) = 0;
        // One pass, so a "%" in a typed path stays as it is.
        serialCaption_ =
            QStringLiteral("%1:%2,%3,%4,%5,%6,%7")
                .arg(serial.PortLabel(), serial.baud, QString::number(serial.dataBits),
                     QString::number(serial.stopBits), serial.parity,
                     serial.rts ? QStringLiteral("RTS ON") : QStringLiteral("RTS OFF"),
                     serial.dtr ? QStringLiteral("DTR ON") : QStringLiteral("DTR OFF"));
    }

    // A driver that drives the PTT comes first, then PTT via CAT, then port 0 meaning disabled.
    // Otherwise the caption names the port and the pin, where pin 0 is RTS and any other pin is
    // DTR.
    if (driver && answers.drivesPtt)
        pttCaption_ = QStringLiteral("PTT: ") + driverFile;
    else if (ptt.viaCat != 0)
        pttCaption_ = app_.LoadText(kPttViaCat);
    else if (ptt.port == 0)
        pttCaption_ = app_.LoadText(kPttDisabled);
    else
        pttCaption_ =
            FillIn(app_.LoadText(kPttEnabledOn),
                   {ptt.PortLabel(), ptt.pin != 0 ? QStringLiteral("DTR") : QStringLiteral("RTS")});

    if (driver && answers.setsAudio)
        audioCaption_ = QStringLiteral("Audio: ") + driverFile;
    else if (fields_.audioEnabled == 0)
        audioCaption_ = app_.LoadText(kAudioDisabled);
    else
        audioCaption_ = AudioSubsystem::SettingsCaption(app_);
}

// On false, because there is no station or the settings were not accepted, fields_ and the
// captions stay unchanged.
bool SetupDialog::PressAudioSettings() {
    Station* station = app_.GetStation();
    if (!station || !station->Audio().OpenSettings()) return false;
    fields_.audioEnabled =
        app_.Ini().GetInt(QStringLiteral("AudioRecorder"), QStringLiteral("Abilitato"), 1);
    RebuildCaptions();
    return true;
}

bool SetupDialog::PressPttSettings() {
    PttSetDialog ptt(app_, fields_.ptt, ports_(), {true, fields_.serial.DriverChosen()});
    // fields_.ptt is replaced only when the PTT dialog was accepted.
    if (app_.Dialogs().Run(ptt, kDialogRejected) != kDialogAccepted) return false;
    fields_.ptt = ptt.Result();
    RebuildCaptions();
    return true;
}

bool SetupDialog::PressSerialSettings() {
    ComSetDialog serial(app_, rtxEntries_, {fields_.model, fields_.serial, lastRtx_}, ports_());
    // The result is copied only when the run reports acceptance and the dialog itself agrees.
    if (app_.Dialogs().Run(serial, kDialogRejected) != kDialogAccepted || !serial.Accepted())
        return false;
    const ComSetDialog::Values& result = serial.Result();
    fields_.serial = result.serial;
    // A model changed here takes its own CI-V address, as when chosen in this dialog.
    if (const ModelEntry* entry = models_.Find(result.model);
        entry && result.model != fields_.model)
        ChooseRtx(entry->text);
    if (result.lastRtx != lastRtx_) {
        lastRtx_ = result.lastRtx;
        lastRtxChanged_ = true;
    }
    RebuildCaptions();
    return true;
}

// LanguageChooser::Accept already loaded and stored the language. Here the restart request is only
// raised to at least 1, so a pending 2 stays.
bool SetupDialog::PressChangeLanguage() {
    LanguageChooser chooser(app_);
    if (app_.Dialogs().Run(chooser, kDialogRejected) != kDialogAccepted) return false;
    restartRequest_ = std::max(restartRequest_, 1);
    return true;
}

// The field is set even when a conflict is found; the user is only warned, and only when turning
// the protocol on.
void SetupDialog::SetLanEnabled(bool on) {
    fields_.lanEnabled = on;
    if (on && lanConflict_()) app_.ShowText(kLanConflict, mb::kIconWarning);
}

// Any role other than kBackground and kText means checkOn.
Rgb SetupDialog::Colour(ColourRole role) const {
    const PanelColours& c = fields_.colours;
    return role == kBackground ? c.background : role == kText ? c.text : c.checkOn;
}

void SetupDialog::SetColour(ColourRole role, const Rgb& colour) {
    PanelColours& c = fields_.colours;
    (role == kBackground ? c.background : role == kText ? c.text : c.checkOn) = colour;
}

void SetupDialog::PressRestoreDefault() {
    // The defaults of the settings this dialog owns; the station, the transceiver and its link
    // (call, name, model, CI-V address, port and its parameters, PTT) stay as they are, since
    // their defaults would only leave a configuration that does not work.
    SetupFields defaults;
    defaults.call = fields_.call;
    defaults.name = fields_.name;
    defaults.model = fields_.model;
    defaults.civAddress = fields_.civAddress;
    defaults.serial = fields_.serial;
    defaults.ptt = fields_.ptt;
    defaults.delayCommand = fields_.delayCommand;
    defaults.timeout = fields_.timeout;
    defaults.audioEnabled = fields_.audioEnabled;
    defaults.webToken = fields_.webToken;  // a secret, not a preference
    // The kept values are copied from the current fields before the swap. Captions are rebuilt
    // because serial, PTT and audio feed them.
    fields_ = defaults;
    RebuildCaptions();
}

void SetupDialog::PressNewWebToken() {
    fields_.webToken = web::MakeToken();
}

// The call sign is checked first, so when both are empty only its message shows. focus_ names the
// edit that must take focus, or 0.
bool SetupDialog::Validate() {
    focus_ = 0;
    if (fields_.call.trimmed().isEmpty()) {
        app_.ShowText(kInsertOwnCall, mb::kIconError);
        focus_ = kCallEdit;
        return false;
    }
    if (fields_.name.trimmed().isEmpty()) {
        app_.ShowText(kInsertOwnName, mb::kIconError);
        focus_ = kNameEdit;
        return false;
    }
    return true;
}

// Without a chosen driver there is nothing to install. An empty error string means success;
// otherwise the error is shown and the save is refused.
bool SetupDialog::InstallDriver() {
    if (!fields_.serial.DriverChosen()) return true;
    const QString error = ExternalDriver::Install(app_.ProgramFolder(),
                                                  ExternalDriver::FileOfLine(fields_.serial.driver),
                                                  &app_.Driver(), waitProcessing);
    if (error.isEmpty()) return true;
    app_.ShowMessage(error, mb::kIconError | mb::kOk);
    return false;
}

// The fields go to "Setup" unless another section is named. The audio switch is not written here.
void SetupDialog::Write() {
    CIni& ini = app_.Ini();
    const SetupFields& f = fields_;
    const SerialSettings& c = f.serial;
    auto i = [&](const char* key, int value) {
        ini.WriteInt(kSetup, QString::fromLatin1(key), value);
    };
    auto s = [&](const char* key, const QString& value) {
        ini.WriteString(kSetup, QString::fromLatin1(key), value);
    };
    s("Nominativo", f.call.trimmed());
    s("Nome", f.name.trimmed());
    i("Baud", numberOf(c.baud));
    i("Bit", c.dataBits);
    i("RTS", c.rts);
    i("DTR", c.dtr);
    i("PortaModo", c.portMode);
    i("FlowModo", c.flow);
    i("Retries", c.retries);
    i("RetryInt", c.retryInterval);
    i("WDelay", c.writeDelay);
    i("PWDelay", c.postWriteDelay);
    i("RTX", f.model);
    if (lastRtxChanged_) i("LastRTX", lastRtx_);
    i("Indirizzo", CivAddressOfText(f.civAddress));
    s("Parita", c.parity);
    // Only one of driver or port is stored, and the other is cleared, so a later Read never finds
    // both set.
    if (c.DriverChosen()) {
        s("Driver", c.driver);
        i("Porta", 0);
        s("PortaNome", {});
    } else {
        s("Driver", {});
        i("Porta", c.port);
        s("PortaNome", c.portName);
    }
    i("Stop", c.stopBits);
    s("UTCOffset", f.utcOffset);
    i("DelayCommand", numberOf(f.delayCommand));
    ini.WriteInt(kCluster, QStringLiteral("AutoMode"), f.autoMode ? 1 : 0);
    // Only the first character's code is stored, so ",," is stored as 44, and an empty field
    // becomes 46.
    ini.WriteInt(kCluster, QStringLiteral("Decimale"),
                 f.decimal.isEmpty() ? kDefaultDecimal : f.decimal.at(0).unicode());
    ini.WriteInt(kCluster, QStringLiteral("Moltiplicatore"), numberOf(f.multiplier));
    i("Timeout", numberOf(f.timeout));

    app_.WriteProfileInt(kCurrentSet, QStringLiteral("FontSizeMain"), f.mainFont.size);
    app_.WriteProfileInt(kCurrentSet, QStringLiteral("FontSizeOther"), f.otherFont.size);
    app_.WriteProfileString(kCurrentSet, QStringLiteral("FontMain"), f.mainFont.face);
    app_.WriteProfileString(kCurrentSet, QStringLiteral("FontOther"), f.otherFont.face);

    const PanelColours& colours = f.colours;
    // Each colour writes three keys, prefix plus R, G or B, giving BkgR through CheckOnB: nine
    // keys in all.
    for (const auto& [prefix, rgb] :
         {std::pair{"Bkg", colours.background}, std::pair{"Text", colours.text},
          std::pair{"CheckOn", colours.checkOn}}) {
        const QString p = QString::fromLatin1(prefix);
        ini.WriteInt(kSetup, p + QLatin1Char('R'), rgb.red);
        ini.WriteInt(kSetup, p + QLatin1Char('G'), rgb.green);
        ini.WriteInt(kSetup, p + QLatin1Char('B'), rgb.blue);
    }

    const PttSettings& p = f.ptt;
    i("PTTPorta", p.port);
    s("PTTPortaNome", p.portName);
    i("PTTViaCAT", p.viaCat);
    i("PTTPin", p.pin);
    s("PTTCopyON", p.copyOn);
    s("PTTCopyOFF", p.copyOff);
    i("PTTFront", p.front);
    i("PTTKey", p.key);
    // The tune time belongs to the "TxRx" section, not "Setup".
    ini.WriteInt(kTxRx, QStringLiteral("TuneSec"), p.tuneSeconds);

    i("ToolTips", f.toolTips ? 1 : 0);
    i("AutoReconnect", f.autoReconnect ? 1 : 0);
    i("GiorniUpd", numberOf(f.updateDays));
    s("Log", f.log);
    i("LanProtocolEnable", f.lanEnabled ? 1 : 0);
    i("LanProtocolPort", numberOf(f.lanPort));
    i("RigctldEnable", f.rigctldEnabled ? 1 : 0);
    i("RigctldPort", numberOf(f.rigctldPort));
    s("RigctldAddress", f.rigctldAddress.trimmed());
    i("FlrigEnable", f.flrigEnabled ? 1 : 0);
    i("FlrigPort", numberOf(f.flrigPort));
    s("FlrigAddress", f.flrigAddress.trimmed());
    s("LanProtocolAddress", f.lanAddress.trimmed());
    i("WebEnable", f.webEnabled ? 1 : 0);
    i("WebPort", numberOf(f.webPort));
    s("WebAddress", f.webAddress.trimmed());
    i("WebAllowTx", f.webAllowTx ? 1 : 0);
    // A token that web::IsToken rejects is not written, so the stored one stays.
    if (web::IsToken(f.webToken)) s("WebToken", f.webToken);
}

// With forHamlibStarter set, "HamLibD" is set to 0 before the remaining fields are written.
bool SetupDialog::Save(bool forHamlibStarter) {
    // Everything that can refuse comes first, so a refused save leaves the settings as they
    // were.
    if (!Validate() || !InstallDriver()) return false;
    if (forHamlibStarter) app_.Ini().WriteInt(kSetup, QStringLiteral("HamLibD"), 0);
    Write();
    return true;
}

// This raises the request to at least 1 and keeps a pending 2.
bool SetupDialog::PressOk() {
    if (!Save(false)) return false;
    restartRequest_ = std::max(restartRequest_, 1);
    return true;
}

// This sets 2 whatever was pending, unlike PressOk.
bool SetupDialog::PressChangeHamlibVersion() {
    if (!Save(true)) return false;
    restartRequest_ = 2;
    return true;
}

}  // namespace olvane
