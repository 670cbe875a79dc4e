/*
 * Builds the configuration window over a SetupDialog model and keeps the two in step by copying.
 * Collect writes what the user typed into the model's fields, and Show rewrites every control from
 * them. Each button that hands work to the model (RTX choice, serial, PTT, audio, language, new
 * token, restore) runs Collect, then the model call, then Show, so typing survives Show's refresh.
 * Font faces and colours skip Collect and reach the model as soon as they are chosen. OK and the
 * HamLib button close the dialog only when the model agrees; otherwise the focus goes to the
 * control the model names.
 */
#include "COlvaneSetup.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/SetupDialog.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"

namespace olvane {

namespace {

// Builds a QColor from the three channels; the alpha keeps Qt's default, so every colour shown is
// fully opaque.
QColor colourOf(const Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

// The size list is editable, so its fixed entries are only suggestions: the user may type any
// value, and sizeOf checks it later.
QComboBox* sizeList(QWidget* parent, int id) {
    auto* list = NamedControl<QComboBox>(parent, id);
    list->setEditable(true);
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24})
        list->addItem(QString::number(size));
    return list;
}

// Sets the edit text instead of choosing an entry, so a size missing from the list, such as 13,
// still shows as stored.
void showSize(QComboBox* list, int size) {
    list->setEditText(QString::number(size));
}

// Accepts only a positive integer and otherwise keeps the model's current size. For example, " 12
// " gives 12 after trimming, while "12.5", "abc", "0" or an empty field each return fallback
// unchanged.
int sizeOf(const QComboBox* list, int fallback) {
    bool ok = false;
    const int size = list->currentText().trimmed().toInt(&ok);
    return ok && size > 0 ? size : fallback;
}

}  // namespace

// The order matters. The controls must exist before tooltips are attached and the window is
// translated. Show fills them from the model after Connect, so the window opens holding the
// model's values.
COlvaneSetup::COlvaneSetup(SetupDialog& model, COlvaneApp& app, QWidget* parent)
    : QDialog(parent), model_(model), app_(app) {
    setWindowTitle(QString::fromLatin1(SetupDialog::kCaption));
    Build();
    SetToolTips();
    TranslateWindow(this, app.Language());
    Connect();
    Show();
}

// Creates every control with its identifier, then arranges them. The layout has two equally
// stretched columns (station and clipboard on the left, the other settings on the right), then a
// colour row, two font groups and the button row.
void COlvaneSetup::Build() {
    call_ = NamedControl<QLineEdit>(this, 1136);
    name_ = NamedControl<QLineEdit>(this, 1111);
    rtx_ = NamedControl<QComboBox>(this, 1209);
    // The RTX list is filled only here. Show selects the model's entry by its text, so RtxEntries
    // must contain RtxText for a selection to appear.
    rtx_->addItems(model_.RtxEntries());
    rtx_->setMinimumContentsLength(28);
    civ_ = NamedControl<QLineEdit>(this, 1025);
    serial_ = NamedControl<QPushButton>(this, 1184);
    ptt_ = NamedControl<QPushButton>(this, 1185);
    audio_ = NamedControl<QPushButton>(this, 1186);

    multiplier_ = NamedControl<QLineEdit>(this, 1120);
    autoMode_ = NamedControl<QCheckBox>(this, 1121, QStringLiteral("Automatic setting of mode"));
    decimal_ = NamedControl<QLineEdit>(this, 1122);
    // Limits entry to one character; the model still receives whatever text is there, including an
    // empty string.
    decimal_->setMaxLength(1);
    auto* clipboard = new QGroupBox(QStringLiteral("Communication with the Clipboard"), this);
    auto* clipboardGrid = new QGridLayout(clipboard);
    clipboardGrid->addWidget(new QLabel(QStringLiteral("Multiplication Factor  :"), clipboard), 0,
                             0);
    clipboardGrid->addWidget(multiplier_, 0, 1);
    clipboardGrid->addWidget(autoMode_, 1, 0, 1, 2);
    clipboardGrid->addWidget(
        new QLabel(QStringLiteral("Character for the decimal ones"), clipboard), 2, 0);
    clipboardGrid->addWidget(decimal_, 2, 1);

    utcOffset_ = NamedControl<QComboBox>(this, 1162);
    log_ = NamedControl<QLineEdit>(this, 1041);
    language_ = NamedControl<QPushButton>(this, 1215, QStringLiteral("Change Language"));
    delayCommand_ = NamedControl<QLineEdit>(this, 1034);
    timeout_ = NamedControl<QLineEdit>(this, 1035);
    delayCommand_->hide();
    timeout_->hide();
    lan_ = NamedControl<QCheckBox>(this, 1322, QStringLiteral("Enable LAN protocol on port:"));
    lanPort_ = NamedControl<QLineEdit>(this, 1036);
    rigctld_ = NamedControl<QCheckBox>(this, 1323, QStringLiteral("Enable rigctld port on port:"));
    rigctldPort_ = NamedControl<QLineEdit>(this, 1039);
    rigctldAddress_ = NamedControl<QLineEdit>(this, 1038);
    flrig_ = NamedControl<QCheckBox>(this, 2283, QStringLiteral("Enable flrig port on port:"));
    flrigPort_ = NamedControl<QLineEdit>(this, 2284);
    flrigAddress_ = NamedControl<QLineEdit>(this, 2285);
    lanAddress_ = NamedControl<QLineEdit>(this, 1037);
    web_ = NamedControl<QCheckBox>(this, 1324, QStringLiteral("Enable web page on port:"));
    webPort_ = NamedControl<QLineEdit>(this, 1325);
    webAddress_ = NamedControl<QLineEdit>(this, 1326);
    webAllowTx_ =
        NamedControl<QCheckBox>(this, 1327, QStringLiteral("Allow transmitting from the web page"));
    webToken_ = NamedControl<QLineEdit>(this, 1328);
    // Read-only because the token changes only through the New token button, which asks the model
    // for a new one and reloads it through Show.
    webToken_->setReadOnly(true);
    webNewToken_ = NamedControl<QPushButton>(this, 1329, QStringLiteral("New token"));
    hamlib_ = NamedControl<QPushButton>(this, 1269, QStringLiteral("Change HamLib Version"));
    toolTips_ = NamedControl<QCheckBox>(this, 1320, QStringLiteral("Enable ToolTips"));
    autoReconnect_ = NamedControl<QCheckBox>(this, 1330, QStringLiteral("Reconnect by itself"));
    updateDays_ = NamedControl<QLineEdit>(this, 1321);

    background_ = NamedControl<QPushButton>(this, 1113, QStringLiteral("Background"));
    text_ = NamedControl<QPushButton>(this, 1114, QStringLiteral("Text"));
    checkOn_ = NamedControl<QPushButton>(this, 1115, QStringLiteral("Check On"));
    example_ = NamedControl<QPushButton>(this, 1299, QStringLiteral("Example"));
    // Example only displays colours. Like the buttons in the loop below, it must not become the
    // default when focused.
    example_->setAutoDefault(false);
    sample_ = NamedControl<QLineEdit>(this, 1182, QStringLiteral("14.074.000"));
    // Display only; ShowColours styles it with the background and text colours.
    sample_->setReadOnly(true);
    sample_->setAlignment(Qt::AlignRight);

    mainFont_ = NamedControl<QFontComboBox>(this, 1259);
    mainSize_ = sizeList(this, 1261);
    otherFont_ = NamedControl<QFontComboBox>(this, 1260);
    otherSize_ = sizeList(this, 1104);
    // Puts a face list and a size list in a titled group; the face list takes all spare width
    // through stretch 1.
    auto fontGroup = [this](const char* title, QWidget* face, QWidget* size) {
        auto* group = new QGroupBox(QString::fromLatin1(title), this);
        auto* row = new QHBoxLayout(group);
        row->addWidget(face, 1);
        row->addWidget(size);
        return group;
    };

    ok_ = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    // OK is the default button, so Enter in a field runs the accept() override.
    ok_->setDefault(true);
    cancel_ = NamedControl<QPushButton>(this, 2, QStringLiteral("Cancel"));
    restore_ = NamedControl<QPushButton>(this, 1262, QStringLiteral("Restore Default"));
    // An auto-default button becomes the default while it has focus and would take Enter from OK.
    // Turning this off for these buttons keeps Enter on OK.
    for (QPushButton* b : {serial_, ptt_, audio_, language_, hamlib_, background_, text_, checkOn_,
                           cancel_, restore_, webNewToken_})
        b->setAutoDefault(false);

    // The station grid is four columns wide. Labels and fields sit in pairs, while the RTX list
    // and the three settings buttons span the full width.
    auto* station = new QGridLayout;
    station->addWidget(new QLabel(QStringLiteral("Call :"), this), 0, 0);
    station->addWidget(call_, 0, 1);
    station->addWidget(new QLabel(QStringLiteral("Name :"), this), 0, 2);
    station->addWidget(name_, 0, 3);
    station->addWidget(new QLabel(QStringLiteral("RTX : "), this), 1, 0);
    station->addWidget(rtx_, 1, 1, 1, 3);
    station->addWidget(new QLabel(QStringLiteral("CI-V Address"), this), 2, 0);
    station->addWidget(civ_, 2, 1);
    station->addWidget(new QLabel(QStringLiteral("(hexadecimal value)"), this), 2, 2, 1, 2);
    station->addWidget(serial_, 3, 0, 1, 4);
    station->addWidget(ptt_, 4, 0, 1, 4);
    station->addWidget(audio_, 5, 0, 1, 4);

    // Grid rows are placed by number, not by the order of insertion. LAN is row 5, HamLib 6,
    // tooltips and reconnect 7, and the update interval 8. Rigctld, flrig and web take rows 9 to
    // 16, so they appear below those rows although they are added first. Rows 3 and 4 hold the
    // hidden delay and timeout fields.
    auto* other = new QGridLayout;
    other->addWidget(new QLabel(QStringLiteral("UTC Offset :"), this), 0, 0);
    other->addWidget(utcOffset_, 0, 1);
    other->addWidget(new QLabel(QStringLiteral("Log :"), this), 1, 0);
    other->addWidget(log_, 1, 1);
    other->addWidget(language_, 2, 0, 1, 2);
    // Command delay and time-out are kept as they are, out of sight.
    auto* delayLabel = new QLabel(QStringLiteral("Command delay "), this);
    auto* timeoutLabel = new QLabel(QStringLiteral("Timeout"), this);
    delayLabel->hide();
    timeoutLabel->hide();
    other->addWidget(delayLabel, 3, 0);
    other->addWidget(delayCommand_, 3, 1);
    other->addWidget(timeoutLabel, 4, 0);
    other->addWidget(timeout_, 4, 1);
    other->addWidget(lan_, 5, 0);
    auto* lan = new QHBoxLayout;
    lan->addWidget(lanPort_);
    lan->addWidget(new QLabel(QStringLiteral("Address :"), this));
    lan->addWidget(lanAddress_, 1);
    other->addLayout(lan, 5, 1);
    other->addWidget(rigctld_, 9, 0);
    other->addWidget(rigctldPort_, 9, 1);
    other->addWidget(new QLabel(QStringLiteral("rigctld address :"), this), 10, 0);
    other->addWidget(rigctldAddress_, 10, 1);
    other->addWidget(flrig_, 11, 0);
    other->addWidget(flrigPort_, 11, 1);
    other->addWidget(new QLabel(QStringLiteral("flrig address :"), this), 12, 0);
    other->addWidget(flrigAddress_, 12, 1);
    other->addWidget(web_, 13, 0);
    other->addWidget(webPort_, 13, 1);
    other->addWidget(new QLabel(QStringLiteral("Web page address :"), this), 14, 0);
    other->addWidget(webAddress_, 14, 1);
    other->addWidget(webAllowTx_, 15, 0, 1, 2);
    other->addWidget(new QLabel(QStringLiteral("Web page access token :"), this), 16, 0);
    auto* token = new QHBoxLayout;
    token->addWidget(webToken_, 1);
    token->addWidget(webNewToken_);
    other->addLayout(token, 16, 1);
    other->addWidget(hamlib_, 6, 0, 1, 2);
    other->addWidget(toolTips_, 7, 0);
    other->addWidget(autoReconnect_, 7, 1);
    auto* updates = new QHBoxLayout;
    updates->addWidget(new QLabel(QStringLiteral("Check for updates every"), this));
    updates->addWidget(updateDays_);
    updates->addWidget(new QLabel(QStringLiteral("days"), this));
    other->addLayout(updates, 8, 0, 1, 2);

    // The colour buttons, the example button and the sample field share one row. The casts give
    // the initializer list a single element type.
    auto* colours = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(background_), static_cast<QWidget*>(text_),
                       static_cast<QWidget*>(checkOn_), static_cast<QWidget*>(example_),
                       static_cast<QWidget*>(sample_)})
        colours->addWidget(w);

    // Both columns get stretch 1. The left column ends in a stretch so its contents stay at the
    // top.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(station);
    left->addWidget(clipboard);
    left->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(other, 1);

    // Restore Default stands alone at the left; the stretch pushes OK and Cancel to the right.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restore_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(colours);
    layout->addWidget(fontGroup("Font Main Window", mainFont_, mainSize_));
    layout->addWidget(fontGroup("Font Memory, PTT and Audio Recorder", otherFont_, otherSize_));
    layout->addLayout(buttons);
}

// Attaches a tooltip text number to each control through one CToolTipLoc parented to the dialog.
// Hidden controls such as delayCommand_ and timeout_ are listed too, while call_ and name_ get no
// tooltip.
void COlvaneSetup::SetToolTips() {
    auto* tips = new CToolTipLoc(this, app_);
    const struct {
        QWidget* control;
        int text;
    } table[] = {
        {autoMode_, 1097},     {decimal_, 1098},
        {multiplier_, 1096},   {cancel_, 1107},
        {ok_, 1106},           {utcOffset_, 1184},
        {rtx_, 1300},          {delayCommand_, 1219},
        {background_, 1235},   {text_, 1236},
        {serial_, 1237},       {ptt_, 1241},
        {audio_, 1258},        {language_, 1162},
        {checkOn_, 1422},      {example_, 1424},
        {sample_, 1423},       {toolTips_, 1367},
        {updateDays_, 190},    {timeout_, 1233},
        {civ_, 1101},          {mainFont_, 1411},
        {mainSize_, 1409},     {otherFont_, 1412},
        {otherSize_, 1410},    {restore_, 1090},
        {log_, 1102},          {lan_, 2027},
        {lanPort_, 2024},      {lanAddress_, 2028},
        {hamlib_, 203},        {rigctld_, 2060},
        {rigctldPort_, 2061},  {rigctldAddress_, 2062},
        {flrig_, 2280},        {flrigPort_, 2281},
        {flrigAddress_, 2282}, {web_, 2320},
        {webPort_, 2321},      {webAddress_, 2322},
        {webAllowTx_, 2323},   {webToken_, 2324},
        {webNewToken_, 2325},  {autoReconnect_, 2351},
    };
    for (const auto& tip : table) tips->AddTool(tip.control, tip.text);
}

void COlvaneSetup::Connect() {
    // The RTX is chosen by the entry's text, not its index. activated fires only on a user's
    // choice, so Show's setCurrentIndex does not re-enter this handler.
    connect(rtx_, &QComboBox::activated, this, [this](int index) {
        Collect();
        model_.ChooseRtx(rtx_->itemText(index));
        Show();
    });
    connect(serial_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressSerialSettings();
        Show();
    });
    connect(audio_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressAudioSettings();
        Show();
    });
    connect(ptt_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressPttSettings();
        Show();
    });
    connect(language_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressChangeLanguage();
        Show();
    });
    // These checkboxes only enable or disable their fields; the checked state reaches the model at
    // the next Collect. clicked is not emitted by Show's setChecked, so Show sets the enabled
    // state itself.
    connect(rigctld_, &QCheckBox::clicked, this, [this](bool on) {
        rigctldPort_->setEnabled(on);
        rigctldAddress_->setEnabled(on);
    });
    connect(flrig_, &QCheckBox::clicked, this, [this](bool on) {
        flrigPort_->setEnabled(on);
        flrigAddress_->setEnabled(on);
    });
    connect(web_, &QCheckBox::clicked, this, &COlvaneSetup::EnableWebFields);
    connect(webNewToken_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressNewWebToken();
        Show();
    });
    // Unlike rigctld and flrig, the LAN switch goes to the model at once through SetLanEnabled,
    // and Collect also reads it later.
    connect(lan_, &QCheckBox::clicked, this, [this](bool on) {
        lanPort_->setEnabled(on);
        lanAddress_->setEnabled(on);
        model_.SetLanEnabled(on);
    });
    connect(background_, &QPushButton::clicked, this,
            [this] { ChooseColour(SetupDialog::kBackground); });
    connect(text_, &QPushButton::clicked, this, [this] { ChooseColour(SetupDialog::kText); });
    connect(checkOn_, &QPushButton::clicked, this, [this] { ChooseColour(SetupDialog::kCheckOn); });
    // Collect reads only the font sizes, so a face reaches the model only through these handlers,
    // when the user picks it.
    connect(mainFont_, &QComboBox::activated, this,
            [this](int index) { model_.Fields().mainFont.face = mainFont_->itemText(index); });
    connect(otherFont_, &QComboBox::activated, this,
            [this](int index) { model_.Fields().otherFont.face = otherFont_->itemText(index); });
    connect(restore_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.PressRestoreDefault();
        Show();
    });
    // done(Accepted) closes the dialog directly and skips the accept() override, so PressOk is not
    // called; the HamLib press has already decided.
    connect(hamlib_, &QPushButton::clicked, this, [this] {
        Collect();
        if (model_.PressChangeHamlibVersion())
            done(QDialog::Accepted);
        else
            FocusRefusedField();
    });
    // OK goes through the accept() override. Cancel collects nothing, but faces, colours and
    // anything a button already collected are in the model by then.
    connect(ok_, &QPushButton::clicked, this, &COlvaneSetup::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Only port, address and the transmit option follow the web switch; the token field and its button
// stay enabled either way.
void COlvaneSetup::EnableWebFields(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(webPort_), static_cast<QWidget*>(webAddress_),
                       static_cast<QWidget*>(webAllowTx_)})
        w->setEnabled(on);
}

// Copies typed and ticked values into the model's fields. It leaves alone the RTX, serial, PTT and
// audio choices, font faces, colours and the web token, which reach the model in other ways. The
// size fields keep the stored size when their text is not a positive number.
void COlvaneSetup::Collect() {
    SetupFields& f = model_.Fields();
    f.call = call_->text();
    f.name = name_->text();
    f.civAddress = civ_->text();
    f.multiplier = multiplier_->text();
    f.autoMode = autoMode_->isChecked();
    f.decimal = decimal_->text();
    f.utcOffset = utcOffset_->currentText();
    f.log = log_->text();
    f.delayCommand = delayCommand_->text();
    f.timeout = timeout_->text();
    f.lanEnabled = lan_->isChecked();
    f.lanPort = lanPort_->text();
    f.rigctldEnabled = rigctld_->isChecked();
    f.rigctldPort = rigctldPort_->text();
    f.rigctldAddress = rigctldAddress_->text();
    f.flrigEnabled = flrig_->isChecked();
    f.flrigPort = flrigPort_->text();
    f.flrigAddress = flrigAddress_->text();
    f.lanAddress = lanAddress_->text();
    f.webEnabled = web_->isChecked();
    f.webPort = webPort_->text();
    f.webAddress = webAddress_->text();
    f.webAllowTx = webAllowTx_->isChecked();
    f.toolTips = toolTips_->isChecked();
    f.autoReconnect = autoReconnect_->isChecked();
    f.updateDays = updateDays_->text();
    f.mainFont.size = sizeOf(mainSize_, f.mainFont.size);
    f.otherFont.size = sizeOf(otherSize_, f.otherFont.size);
}

// Rewrites every control from the model, including the captions the model computes for the serial,
// PTT and audio buttons, so after any model call the window matches the model.
void COlvaneSetup::Show() {
    const SetupFields& f = model_.Fields();
    call_->setText(f.call);
    name_->setText(f.name);
    // findText yields -1 when the model's RTX text is not in the list, and index -1 leaves the
    // list with no selection.
    rtx_->setCurrentIndex(rtx_->findText(model_.RtxText()));
    civ_->setText(f.civAddress);
    serial_->setText(model_.SerialCaption());
    ptt_->setText(model_.PttCaption());
    audio_->setText(model_.AudioCaption());
    multiplier_->setText(f.multiplier);
    autoMode_->setChecked(f.autoMode);
    decimal_->setText(f.decimal);
    // The UTC offset list is rebuilt on each Show, so its entries follow the model. The stored
    // text is then selected, or nothing is selected when that text is absent.
    utcOffset_->clear();
    utcOffset_->addItems(model_.UtcOffsets());
    utcOffset_->setCurrentIndex(utcOffset_->findText(f.utcOffset));
    log_->setText(f.log);
    delayCommand_->setText(f.delayCommand);
    timeout_->setText(f.timeout);
    lan_->setChecked(f.lanEnabled);
    lanPort_->setText(f.lanPort);
    lanPort_->setEnabled(f.lanEnabled);
    rigctld_->setChecked(f.rigctldEnabled);
    rigctldPort_->setText(f.rigctldPort);
    rigctldAddress_->setText(f.rigctldAddress);
    rigctldPort_->setEnabled(f.rigctldEnabled);
    rigctldAddress_->setEnabled(f.rigctldEnabled);
    flrig_->setChecked(f.flrigEnabled);
    flrigPort_->setText(f.flrigPort);
    flrigAddress_->setText(f.flrigAddress);
    flrigPort_->setEnabled(f.flrigEnabled);
    flrigAddress_->setEnabled(f.flrigEnabled);
    lanAddress_->setText(f.lanAddress);
    lanAddress_->setEnabled(f.lanEnabled);
    web_->setChecked(f.webEnabled);
    webPort_->setText(f.webPort);
    webAddress_->setText(f.webAddress);
    webAllowTx_->setChecked(f.webAllowTx);
    webToken_->setText(f.webToken);
    EnableWebFields(f.webEnabled);
    toolTips_->setChecked(f.toolTips);
    autoReconnect_->setChecked(f.autoReconnect);
    updateDays_->setText(f.updateDays);
    // Each pair holds a copy of the font settings, so the loop reads the faces as they stand at
    // this point.
    for (auto [list, font] :
         {std::pair{mainFont_, f.mainFont}, std::pair{otherFont_, f.otherFont}}) {
        // Blocking the list's signals keeps these programmatic changes from reaching connected
        // slots. setEditText then makes the field show the stored face name itself.
        const QSignalBlocker block(list);
        list->setCurrentFont(QFont(font.face));
        list->setEditText(font.face);
    }
    showSize(mainSize_, f.mainFont.size);
    showSize(otherSize_, f.otherFont.size);
    ShowColours();
}

// Styles the sample field with the background and text colours, and the example button with the
// lit face and caption colours the model derives. name() gives the #rrggbb form that style sheets
// accept.
void COlvaneSetup::ShowColours() {
    const PanelColours& c = model_.Fields().colours;
    const QString display = QStringLiteral("background-color: %1; color: %2;")
                                .arg(colourOf(c.background).name(), colourOf(c.text).name());
    sample_->setStyleSheet(display);
    // A lit button as the panel draws it.
    example_->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;")
            .arg(colourOf(c.LitFace()).name(), colourOf(c.LitCaption()).name()));
}

// The role comes in as an int and is cast back. A cancelled colour dialog returns an invalid
// QColor, which leaves the model unchanged. Only the previews are refreshed, as no other control
// shows colours.
void COlvaneSetup::ChooseColour(int role) {
    const auto which = static_cast<SetupDialog::ColourRole>(role);
    const QColor chosen = QColorDialog::getColor(colourOf(model_.Colour(which)), this);
    if (!chosen.isValid()) return;
    model_.SetColour(which, {chosen.red(), chosen.green(), chosen.blue()});
    ShowColours();
}

// Finds the refused control by an object name equal to the model's control number in decimal,
// which relies on controls being named by their identifiers. When no child matches, the focus
// stays where it is.
void COlvaneSetup::FocusRefusedField() {
    if (QWidget* field = findChild<QWidget*>(QString::number(model_.FocusControl())))
        field->setFocus();
}

// Collects first so the model checks what is on screen. The dialog closes only when PressOk
// accepts, so a refused OK keeps all typing in place.
void COlvaneSetup::accept() {
    Collect();
    if (model_.PressOk())
        QDialog::accept();
    else
        FocusRefusedField();
}

}  // namespace olvane
