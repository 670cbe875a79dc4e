#pragma once
// The Memories page's core (CMem): the radio's memory operation switched on and off, and the
// memory bank and channel it works on, chosen from lists built from the model's capabilities.
// It keeps no memory contents of its own: everything goes to the radio through the panel's
// rig command set, and the same operations serve requests 93 to 101 of other programs.

#include <QObject>
#include <QStringList>

namespace olvane {

class Panel;

class MemoryPage : public QObject {
    Q_OBJECT
public:
    explicit MemoryPage(Panel& panel, QObject* parent = nullptr);

    // The first showing of the page fills the lists from the model open at that moment; every
    // later call does nothing.
    void FirstShowing();

    // The user's actions. A choice acts only once the lists are filled.
    void SwitchMemoryMode(bool on);
    void ChooseBank(int position);
    void ChooseChannel(int position);

    // Requests 93 to 101 of other programs; -1 for any other number.
    static bool Handles(int command) { return command >= 93 && command <= 101; }
    int Request(int command, int argument);

    // What the page shows
    bool MemoryMode() const { return memoryMode_; }
    bool ListsFilled() const { return filled_; }
    const QStringList& Banks() const { return banks_; }
    const QStringList& Channels() const { return channels_; }
    bool BanksEnabled() const { return banksEnabled_; }
    bool ChannelsEnabled() const { return channelsEnabled_; }
    int SelectedBank() const { return selectedBank_; }  // -1: none
    int SelectedChannel() const { return selectedChannel_; }

signals:
    void Changed();

private:
    // The memory indicator of the radio's VFO reads and of the VFO buttons.
    void ShowMemoryIndicator(bool on);
    // A channel or bank set by a request selects its entry (without acting again).
    void SelectChannel(int channel);
    void SelectBank(int bank);
    int FirstChannel() const;
    int LastChannel() const;
    int BankCount() const;

    Panel& panel_;
    bool memoryMode_ = false;
    bool filled_ = false;
    QStringList banks_;
    QStringList channels_;
    bool banksEnabled_ = false;
    bool channelsEnabled_ = false;
    int selectedBank_ = -1;
    int selectedChannel_ = -1;
    int channelBase_ = 0;  // the channel of the list's first entry
    int memoryCount_ = 0;  // remembered by request 93
};

}  // namespace olvane
