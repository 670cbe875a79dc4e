#pragma once
// CCustomKey, "Custom Key": six buttons that each send their custom key to the radio (a right
// click opens the key's editor) and "Keep on top". A tool window that opens without taking the
// focus, at the place CustomKeys gives (kept on a screen), and closes with Escape; it shows
// CustomKeys and forwards clicks. Hiding it stores its place.

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;

namespace olvane {

class Services;
class CustomKeys;

class CCustomKey : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstKey = 1344;
    static constexpr int kOnTop = 1210;

    // hiddenByStrip: true while the reduced interface is active and keeps the keys hidden; the
    // window then stays hidden (may be empty).
    CCustomKey(CustomKeys& keys, Services& app, std::function<bool()> hiddenByStrip,
               QWidget* parent);

    // Shown by the window's rules (the option, the strip), or hidden.
    void ShowByRules();
    void Reload();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Escape closes it
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edit(int key);
    void ApplyOnTop();

    CustomKeys& keys_;
    Services& app_;
    std::function<bool()> hiddenByStrip_;
    std::array<QPushButton*, 6> buttons_{};
    QCheckBox* onTop_;
};

}  // namespace olvane
