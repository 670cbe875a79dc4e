/*
 * Builds the Bands page from a BandScales model: a row of checkable page buttons above a grid
 * where each band label button sits beside its TuningSlider. Clicks and slider releases are
 * forwarded to the model. The model's Changed signal, and the constructor's own last step, call
 * ShowState, which rewrites every button and slider from the model. The sliders get their bands
 * only after paintEvent has called the model's FirstPainting.
 */
#include "CScale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "base/Services.h"
#include "base/widgets/CToolTipLoc.h"
#include "base/widgets/NamedControl.h"
#include "base/widgets/Translation.h"
#include "controls/widgets/TuningSlider.h"
#include "lists/BandScales.h"

namespace olvane {

CScale::CScale(BandScales& model, Services& app, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("4001"));
    auto* tips = new CToolTipLoc(this, app);
    // The tips are indexed by p - 1, so kPages may not exceed the three entries here or the three
    // slots of pages_.
    const char* const pageTips[] = {
        "Visualize the bands of the 160mt - 80mt - 40mt and 30mt",
        "Visualize the bands of the 20mt - 17mt - 15mt and 12mt",
        "Visualize the bands of the 10mt - 6mt - 2mt and 70cm",
    };
    auto* pageRow = new QHBoxLayout;
    for (int p = 1; p <= BandScales::kPages; ++p) {
        QPushButton* button = NamedControl<QPushButton>(this, BandScales::PageButton(p),
                                                        QStringLiteral("Bands %1").arg(p));
        button->setCheckable(true);
        tips->AddTool(button, QString::fromLatin1(pageTips[p - 1]));
        connect(button, &QPushButton::clicked, this, [this, p] {
            model_.ShowPage(p);
            // A click on a checkable button that is already checked unchecks it. ShowState checks
            // it again from model_.Page(), whether or not the model emitted Changed.
            ShowState();  // the page stays pressed even when it was pressed already
        });
        pages_[p - 1] = button;
        pageRow->addWidget(button);
    }
    pageRow->addStretch();

    auto* grid = new QGridLayout;
    for (int k = 0; k < BandScales::kScales; ++k) {
        labels_[k] = NamedControl<QPushButton>(this, BandScales::kFirstLabel + k);
        labels_[k]->setMinimumWidth(60);
        tips->AddTool(labels_[k], QStringLiteral("Activate this band"));
        scales_[k] = NamedControl<TuningSlider>(this, BandScales::kFirstScale + k);
        grid->addWidget(labels_[k], k, 0);
        grid->addWidget(scales_[k], k, 1);
        // With model_ as the context object, these connections end when the model is destroyed.
        connect(labels_[k], &QPushButton::clicked, &model_, [this, k] { model_.RecallLabel(k); });
        connect(scales_[k], &TuningSlider::LeftReleased, &model_,
                [this, k](int position) { model_.ScaleReleased(k, position); });
        connect(scales_[k], &TuningSlider::RightReleased, &model_,
                [this, k] { model_.ScaleManualInput(k); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pageRow);
    layout->addLayout(grid);
    layout->addStretch();
    TranslateWindow(this, app.Language());

    connect(&model_, &BandScales::Changed, this, &CScale::ShowState);
    // Gives the widgets the model's state before any Changed arrives.
    ShowState();
}

void CScale::paintEvent(QPaintEvent* event) {
    // The scales take their bands at the first painting, from the stored page.
    model_.FirstPainting();
    QWidget::paintEvent(event);
}

void CScale::ShowState() {
    // Page 0 leaves every page button unchecked.
    for (int p = 1; p <= BandScales::kPages; ++p) pages_[p - 1]->setChecked(model_.Page() == p);
    for (int k = 0; k < BandScales::kScales; ++k) {
        labels_[k]->setText(model_.LabelText(k));
        // With no page shown, or while the user holds the slider, the slider is left alone. This
        // stops a model update from moving it under the user's hand. The label text is still
        // updated.
        if (model_.Page() == 0 || scales_[k]->isSliderDown()) continue;
        const BandScales::Scale& s = model_.ScaleAt(k);
        // The blocker keeps the slider's own signals from this programmatic change from reaching
        // anything connected to it.
        const QSignalBlocker quiet(scales_[k]);
        // The range is set before the value, so the value is not clamped to the old range. For
        // example, with an old range of 0..100 and a new one of 1800..2000, setting 1900 first
        // would be clamped to 100.
        scales_[k]->setRange(s.low, s.high);
        scales_[k]->setValue(s.position);
    }
}

}  // namespace olvane
