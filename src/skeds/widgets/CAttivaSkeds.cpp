/*
 * The countdown window is a warning icon, a text label and Abort, and it follows one
 * SkedActivation. FollowCountdowns opens a new window on each CountdownStarted. The window
 * refreshes its text on each CountdownChanged and deletes itself on CountdownEnded. Both the Abort
 * button and closing the window call the model's Abort.
 */
#include "CAttivaSkeds.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/Services.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "skeds/SkedActivation.h"

namespace olvane {

CAttivaSkeds::CAttivaSkeds(SkedActivation& model, Services& app, QWidget* parent)
    : QDialog(parent), model_(model), text_(NamedControl<QLabel>(this, 1096)) {
    setWindowTitle(QString::fromLatin1(SkedActivation::kCaption));
    // Window-modal, so the window it belongs to takes no input until this one goes away.
    setWindowModality(Qt::WindowModal);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    text_->setAlignment(Qt::AlignCenter);
    text_->setMinimumWidth(300);
    auto* abort = NamedControl<QPushButton>(this, 2, QStringLiteral("Abort"));
    abort->setDefault(true);

    auto* message = new QHBoxLayout;
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addWidget(abort, 0, Qt::AlignCenter);

    TranslateWindow(this, app.Language());
    connect(abort, &QPushButton::clicked, &model_, &SkedActivation::Abort);
    connect(&model_, &SkedActivation::CountdownChanged, this, &CAttivaSkeds::ShowText);
    // deleteLater defers the deletion, so the window is not destroyed while the model's signal is
    // still being delivered.
    connect(&model_, &SkedActivation::CountdownEnded, this, [this] {
        hide();
        deleteLater();
    });
    // Fills the label at once instead of waiting for the first change.
    ShowText();
}

void CAttivaSkeds::FollowCountdowns(SkedActivation& model, Services& app, QWidget* parent) {
    // The QPointer turns into null if parent is destroyed, so a later countdown opens a window
    // with no parent rather than using a dangling pointer.
    QPointer<QWidget> owner(parent);
    connect(&model, &SkedActivation::Beep, parent, [] { QApplication::beep(); });
    // model and app are captured by reference, so both must outlive parent. The connection ends
    // when parent, its context, is destroyed.
    connect(&model, &SkedActivation::CountdownStarted, parent, [&model, &app, owner] {
        // The window's parent is parent's top-level window, not the page itself.
        auto* window = new CAttivaSkeds(model, app, owner ? owner->window() : nullptr);
        window->show();
    });
}

void CAttivaSkeds::ShowText() {
    text_->setText(model_.CountdownText());
}

void CAttivaSkeds::reject() {
    // QDialog::reject is not called, so Escape and the close box do not hide the window
    // themselves. It goes away only on CountdownEnded.
    model_.Abort();
}

}  // namespace olvane
