/*
 * Builds the Auto CQ page as one row of controls per phrase, with phrases numbered from 1, and
 * sends each click or edit straight to the AutoCQ model with its phrase number. The model's
 * Changed signal drives Show, which redraws every row from the model's Row data. The page keeps no
 * values of its own beyond the control pointers, so the model is the only source of captions,
 * tooltips, enabled and checked states and pause texts.
 */
#include "CAutoCQ.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "audio/AutoCQ.h"
#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"

namespace olvane {

CAutoCQ::CAutoCQ(AutoCQ& model, Services& app, QWidget* parent)
    : QWidget(parent), model_(model), app_(app), tips_(new CToolTipLoc(this, app)) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Loop pause"), this), 0, 4, 1, 2);
    // Row k lives at rows_[k - 1], and rows_ holds four entries, so kPhrases must not exceed four.
    for (int k = 1; k <= AutoCQ::kPhrases; ++k) {
        RowControls& row = rows_[k - 1];
        row.record = NamedControl<QPushButton>(this, AutoCQ::RecordControl(k));
        row.transmit = NamedControl<QPushButton>(this, AutoCQ::TransmitControl(k));
        row.loop = NamedControl<QPushButton>(this, AutoCQ::LoopControl(k));
        row.loop->setCheckable(true);
        row.pause = NamedControl<QLineEdit>(this, AutoCQ::PauseControl(k));
        // The validator lets through only whole numbers from 0 to 99999; an empty field still
        // counts as an unfinished entry, so the model can receive an empty pause text.
        row.pause->setValidator(new QIntValidator(0, 99999, row.pause));
        row.pause->setMaximumWidth(60);
        tips_->AddTool(row.pause, QStringLiteral("Pause in seconds between each recording sample"));
        grid->addWidget(new QLabel(QStringLiteral("Phrase %1").arg(k), this), k, 0);
        grid->addWidget(row.record, k, 1);
        grid->addWidget(row.transmit, k, 2);
        grid->addWidget(row.loop, k, 3);
        grid->addWidget(row.pause, k, 4);
        grid->addWidget(new QLabel(QStringLiteral("s"), this), k, 5);

        // The model is the connection context, so the connections end when the model is destroyed;
        // k is captured by value, one per row.
        connect(row.record, &QPushButton::clicked, &model_, [this, k] { model_.ClickRecord(k); });
        connect(row.transmit, &QPushButton::clicked, &model_,
                [this, k] { model_.ClickTransmit(k); });
        connect(row.loop, &QPushButton::clicked, &model_,
                [this, k](bool checked) { model_.ClickLoop(k, checked); });
        // textEdited fires only when the user types, not on setText, so Show writing the model's
        // text back does not call SetPauseText again.
        connect(row.pause, &QLineEdit::textEdited, &model_,
                [this, k](const QString& text) { model_.SetPauseText(k, text); });
    }
    // The extra row and column take all spare space, keeping the rows packed at the top left.
    grid->setRowStretch(AutoCQ::kPhrases + 1, 1);
    grid->setColumnStretch(6, 1);
    connect(&model_, &AutoCQ::Changed, this, &CAutoCQ::Show);
    TranslateWindow(this, app.Language());
    Show();
}

void CAutoCQ::Show() {
    for (int k = 1; k <= AutoCQ::kPhrases; ++k) {
        const AutoCQ::Row& data = model_.RowOf(k);
        RowControls& row = rows_[k - 1];
        const struct {
            QPushButton* button;
            const AutoCQ::Button& state;
        } buttons[] = {
            {row.record, data.record}, {row.transmit, data.transmit}, {row.loop, data.loop}};
        for (const auto& b : buttons) {
            // Signals of each button are blocked while its state is rewritten from the model, so
            // the redraw emits nothing.
            const QSignalBlocker block(b.button);
            b.button->setText(app_.Translate(b.state.caption));
            tips_->AddTool(b.button, b.state.toolTip);
            b.button->setEnabled(b.state.enabled);
            b.button->setChecked(b.state.checked);
        }
        // A pause field that has the focus is not overwritten, so a number being typed is not
        // replaced by the model's copy.
        if (!row.pause->hasFocus()) row.pause->setText(data.pause);
        row.pause->setEnabled(data.pauseEnabled);
    }
}

}  // namespace olvane
