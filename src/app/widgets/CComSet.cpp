/*
 * The serial settings window is built over a ComSetDialog, which holds all the values. Every
 * action follows the same order: Collect copies the window's current edits into the model, the
 * model acts on them, then Show redraws every control from the model. This way the model's
 * recalculations, such as a new RTX's defaults or parameters read from the radio, never lose what
 * the user typed. OK collects one last time before handing over to the model's OK, while Cancel
 * closes without collecting.
 */
#include "CComSet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/ComSetDialog.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/FormRows.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"

namespace olvane {

CComSet::CComSet(ComSetDialog& model, COlvaneApp& app, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(QString::fromLatin1(ComSetDialog::kCaption));
    Build();
    SetToolTips(app);
    TranslateWindow(this, app.Language());

    // Collects first, so that the user's unsaved edits survive the model's recalculation for the
    // new RTX.
    connect(rtx_, &QComboBox::activated, this, [this](int index) {
        Collect();
        model_.ChooseRtx(rtx_->itemText(index));
        Show();
    });
    connect(port_, &QComboBox::activated, this, [this](int index) {
        Collect();
        model_.ChoosePort(index);
        Show();
    });
    connect(read_, &QPushButton::clicked, this, [this] {
        Collect();
        model_.ReadParametersFromRtx();
        Show();
    });
    connect(ok_, &QPushButton::clicked, this, &CComSet::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Show();
}

void CComSet::Build() {
    // Controls are named by their numeric identifiers, which the tool tips and the translation
    // look up.
    rtx_ = NamedList(this, 1209, model_.RtxEntries());
    rtx_->setMinimumContentsLength(28);
    port_ = NamedControl<QComboBox>(this, 1020);
    // The typed text is not added to the list. Collect passes it to the model through TypePort.
    port_->setEditable(true);
    port_->setInsertPolicy(QComboBox::NoInsert);
    port_->setMinimumContentsLength(28);
    // A hidden list that runs parallel to port_, holding each port's name at the same index.
    portNames_ = NamedControl<QComboBox>(this, 1025);
    portNames_->hide();
    portMode_ = NamedList(this, 1026, ComSetDialog::PortModes());
    baud_ = NamedList(this, 1021, ComSetDialog::Bauds());
    baud_->setEditable(true);
    baud_->setInsertPolicy(QComboBox::NoInsert);
    dataBits_ = NamedControl<QLineEdit>(this, 1022);
    parity_ = NamedList(this, 1023, ComSetDialog::Parities());
    stopBits_ = NamedControl<QLineEdit>(this, 1024);
    rts_ = NamedList(this, 1183, ComSetDialog::LineStates());
    dtr_ = NamedList(this, 1184, ComSetDialog::LineStates());
    flow_ = NamedList(this, 1027, ComSetDialog::FlowModes());
    retries_ = NamedControl<QLineEdit>(this, 1028);
    retryInterval_ = NamedControl<QLineEdit>(this, 1029);
    writeDelay_ = NamedControl<QLineEdit>(this, 1031);
    postWriteDelay_ = NamedControl<QLineEdit>(this, 1032);
    ok_ = NamedControl<QPushButton>(this, 1, QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = NamedControl<QPushButton>(this, 2, QStringLiteral("Cancel"));
    read_ = NamedControl<QPushButton>(this, 1113, QStringLiteral("Read Parameters From RTX"));
    // Only OK is the default button, so Enter presses OK and not Read or Cancel.
    cancel_->setAutoDefault(false);
    read_->setAutoDefault(false);

    FormRows rows(this);
    rows.Add("RTX : ", rtx_);
    rows.Add("Serial Port : ", port_);
    rows.AddField(portNames_);
    rows.Add("Serial Port Mode : ", portMode_);
    rows.Add("BAUD : ", baud_);
    rows.Add("Bit :", dataBits_);
    rows.Add("Parity :", parity_);
    rows.Add("Bit of Stop :", stopBits_);
    rows.Add("RTS :", rts_);
    rows.Add("DTR :", dtr_);
    rows.Add("Flow Control : ", flow_);
    rows.Add("Retries :", retries_);
    rows.Add("Retry Interval :", retryInterval_, "ms");
    rows.Add("Write Delay :", writeDelay_, "ms");
    rows.Add("Post Write Delay :", postWriteDelay_, "ms");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows.Grid());
    layout->addLayout(buttons);
}

void CComSet::SetToolTips(COlvaneApp& app) {
    auto* tips = new CToolTipLoc(this, app);
    // Each control is paired with the identifier of its tool-tip text.
    const struct {
        QWidget* control;
        int text;
    } table[] = {
        {rtx_, 1300},      {port_, 1103},   {baud_, 1099}, {dataBits_, 1100},
        {stopBits_, 1105}, {parity_, 1104}, {rts_, 1238},  {dtr_, 1239},
        {portMode_, 1392}, {read_, 1404},   {flow_, 1413},
    };
    for (const auto& tip : table) tips->AddTool(tip.control, tip.text);
}

void CComSet::Collect() {
    // The port text goes through TypePort rather than into the fields, so that a typed path is
    // taken as a port.
    model_.TypePort(port_->currentText());
    ComSetDialog::Fields& f = model_.Edit();
    f.baud = baud_->currentText();
    f.dataBits = dataBits_->text();
    f.stopBits = stopBits_->text();
    f.parity = parity_->currentIndex();
    f.rts = rts_->currentIndex();
    f.dtr = dtr_->currentIndex();
    f.portMode = portMode_->currentIndex();
    f.flow = flow_->currentIndex();
    f.retries = retries_->text();
    f.retryInterval = retryInterval_->text();
    f.writeDelay = writeDelay_->text();
    f.postWriteDelay = postWriteDelay_->text();
}

void CComSet::Show() {
    // findText gives -1 when the model's entry is not in the list, which leaves no selection.
    rtx_->setCurrentIndex(rtx_->findText(model_.RtxText()));
    // Both lists are rebuilt on every Show, because the model's port lines can change after any
    // action.
    port_->clear();
    portNames_->clear();
    for (const PortLine& line : model_.PortLines()) {
        port_->addItem(line.text);
        portNames_->addItem(line.name);
    }
    port_->setCurrentIndex(model_.PortIndex());
    portNames_->setCurrentIndex(model_.PortIndex());
    // With no port chosen, the edit text is cleared explicitly.
    if (model_.PortIndex() < 0) port_->setEditText({});

    const ComSetDialog::Fields& f = model_.Edit();
    baud_->setCurrentIndex(baud_->findText(f.baud));
    // A rate that is not among the offered ones still shows, as edit text.
    baud_->setEditText(f.baud);
    dataBits_->setText(f.dataBits);
    parity_->setCurrentIndex(f.parity);
    stopBits_->setText(f.stopBits);
    rts_->setCurrentIndex(f.rts);
    dtr_->setCurrentIndex(f.dtr);
    portMode_->setCurrentIndex(f.portMode);
    flow_->setCurrentIndex(f.flow);
    retries_->setText(f.retries);
    retryInterval_->setText(f.retryInterval);
    writeDelay_->setText(f.writeDelay);
    postWriteDelay_->setText(f.postWriteDelay);
}

// Hands the final edits to the model's OK before the window closes.
void CComSet::accept() {
    Collect();
    model_.PressOk();
    QDialog::accept();
}

}  // namespace olvane
