#include "CManualInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/widgets/CNumEdit.h"
#include "panel/ManualInput.h"

namespace olvane {

CManualInput::CManualInput(ManualInput& model, QWidget* parent)
    : QDialog(parent), model_(model), field_(new CNumEdit(model.digits, this)) {
    field_->SetMaximum(INT_MAX);
    setWindowTitle(QStringLiteral("Olvane"));
    field_->setObjectName(QStringLiteral("1103"));
    field_->SetValue(model.value);
    auto* limits = new QLabel(model.limitsText, this);
    limits->setObjectName(QStringLiteral("1050"));
    auto* buttons = new QHBoxLayout;
    const int ids[] = {1315, 1316, 1317};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(model.buttons[static_cast<size_t>(i)], this);
        b->setObjectName(QString::number(ids[i]));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            model_.Press(i);
            done(QDialog::Accepted);
        });
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(ManualInput::kText), this));
    layout->addWidget(field_);
    layout->addWidget(limits);
    layout->addLayout(buttons);
    connect(field_, &CNumEdit::EnterPressed, this, [this] { Confirm(); });
}

void CManualInput::Confirm() {
    model_.value = static_cast<int>(field_->Value());
    accept();
}

}  // namespace olvane
