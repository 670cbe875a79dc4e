#pragma once
// The Bands page's core (CScale): four bands at a time, on three pages, each band a tuning
// scale over its limits with a label that recalls the band. The page shown is kept as "Bande"
// in "CurrentSet"; the scales follow every new frequency of the panel.

#include <QObject>
#include <QString>
#include <array>

namespace olvane {

class Panel;

class BandScales : public QObject {
    Q_OBJECT
public:
    static constexpr int kPages = 3;
    static constexpr int kScales = 4;
    static constexpr int kFirstPageButton = 1210;  // 1210, 1212, 1213
    static constexpr int kFirstLabel = 1113;       // 1113..1116
    static constexpr int kFirstScale = 1236;       // 1236..1239

    struct Scale {
        int low = 0;
        int high = 0;
        int position = 0;
    };

    explicit BandScales(Panel& panel, QObject* parent = nullptr);

    // The first painting of the page shows the stored page; later calls do nothing.
    void FirstPainting();
    // A page button (1..3): its bands on the scales, stored as the page shown.
    void ShowPage(int page);
    // Label k (0..3) recalls its band with the band's last frequency, mode and filter.
    void RecallLabel(int k);
    // Scale k released with the left button at a position: the frequency goes to the radio.
    void ScaleReleased(int k, int position);
    // Scale k released with the right button: the manual input, the scale's range shown.
    void ScaleManualInput(int k);
    // A new frequency of the panel: the first scale whose band holds it strictly inside
    // moves there.
    void ShowFrequency(int frequency);

    int Page() const { return page_; }  // 0 before the first painting
    const Scale& ScaleAt(int k) const { return scales_[static_cast<size_t>(k)]; }
    // The band row of scale k on the page shown.
    int BandOf(int k) const { return kScales * (page_ - 1) + k; }
    QString LabelText(int k) const;
    static int PageButton(int page) { return page == 1 ? 1210 : page == 2 ? 1212 : 1213; }

signals:
    void Changed();

private:
    Panel& panel_;
    int page_ = 0;
    std::array<Scale, kScales> scales_{};
};

}  // namespace olvane
