/*
 * Handles memory operation for a Panel: turning memory mode on and off, and choosing the bank and
 * channel. The lists of banks and channels are built once, on the first showing, from the limits
 * that the rig link reports. Selections are kept as 0-based list positions. The rig uses bank
 * numbers from 1 and channel numbers from channelBase_, and each choice converts between the two.
 * User choices and other programs' requests both act through panel_.Commands(). Every change of
 * state is announced with Changed, and the rig's memory indicator keeps memoryMode_ in step.
 */
#include "MemoryPage.h"

#include <algorithm>

#include "panel/ControlIds.h"
#include "panel/Panel.h"

namespace olvane {

namespace {
constexpr int kVfoEvent = 75;
constexpr int kMemoryVfo = 4;
constexpr int kChannelEvent = 98;
constexpr int kBankEvent = 100;
}  // namespace

MemoryPage::MemoryPage(Panel& panel, QObject* parent) : QObject(parent), panel_(panel) {
    connect(&panel_.Commands(), &RigCommands::MemoryIndicator, this,
            &MemoryPage::ShowMemoryIndicator);
}

int MemoryPage::FirstChannel() const {
    return panel_.Connection().Link().MemoryChannels().first;
}

int MemoryPage::LastChannel() const {
    return panel_.Connection().Link().MemoryChannels().second;
}

int MemoryPage::BankCount() const {
    return panel_.Connection().Link().MemoryBanks();
}

void MemoryPage::FirstShowing() {
    if (filled_) return;
    RigLink& link = panel_.Connection().Link();
    const int first = FirstChannel();
    const int last = LastChannel();
    const int banks = BankCount();

    // A count of zero or less leaves the bank list empty and disabled.
    banksEnabled_ = banks >= 1;
    // Labels are two-digit and zero-padded. Bank 3 shows as "03" at position 2.
    for (int b = 1; b <= banks; ++b) banks_ << QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
    if (banksEnabled_) {
        int channel = 0;
        int bank = 0;
        // Reads the current channel, then that channel's bank. Bank numbers from 1 become
        // positions, and the clamp keeps them in the list. For example, bank 12 with 10 banks
        // gives position 9. If either read fails, selectedBank_ stays -1.
        if (link.GetMem(&channel) == RIG_OK && link.GetChannelBank(channel, &bank) == RIG_OK)
            selectedBank_ = std::clamp(bank - 1, 0, banks - 1);
    }

    // Channels need a positive last channel and first below last. A single-channel range (first
    // equal to last) also leaves the list off.
    channelsEnabled_ = last > 0 && first < last;
    if (channelsEnabled_) {
        channelBase_ = first;
        // Labels are three digits. A range of 1..99 gives "001".."099", and an entry's position is
        // its channel minus first.
        for (int c = first; c <= last; ++c)
            channels_ << QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
        int channel = 0;
        if (link.GetMem(&channel) == RIG_OK) SelectChannel(channel);
    }
    // This is set even when both lists stay disabled. Later choices on empty lists are then
    // stopped by the size checks.
    filled_ = true;
    emit Changed();
}

void MemoryPage::ShowMemoryIndicator(bool on) {
    // A repeated indicator value emits nothing.
    if (memoryMode_ == on) return;
    memoryMode_ = on;
    emit Changed();
}

void MemoryPage::SwitchMemoryMode(bool on) {
    if (!on) {
        // Back to the VFO in use before; memory operation left it at 0, which means VFO A.
        const int vfo = panel_.State().vfo;
        panel_.SelectVfo(vfo == 2 || vfo == 3 ? vfo : 1);
        panel_.State().activity = !panel_.State().activity;
        emit Changed();
        return;
    }
    // The toggle shows on while the command runs, and goes back to off if the command fails.
    memoryMode_ = true;
    emit Changed();
    if (panel_.Commands().SettaModoMem() != RIG_OK) {
        memoryMode_ = false;
        emit Changed();
        return;
    }
    // With memory mode accepted, all three VFO buttons go unlit and vfo becomes 0. The panel is
    // then told through PanelEvent and refreshed.
    for (int id : {ctl::kVfoA, ctl::kVfoB, ctl::kVfoC}) panel_.Controls().SetLit(id, false);
    panel_.State().vfo = 0;
    emit panel_.PanelEvent(kVfoEvent, kMemoryVfo);
    panel_.Refresh();
}

void MemoryPage::ChooseBank(int position) {
    // Choices made before filling, or outside the list, are dropped without a Changed.
    if (!filled_ || position < 0 || position >= banks_.size()) return;
    // Position 0 is bank 1.
    const int bank = position + 1;
    if (panel_.Commands().ScriviBanco(bank) == RIG_OK) {
        selectedBank_ = position;
        emit panel_.PanelEvent(kBankEvent, bank);
    }
    emit Changed();  // a refused choice shows the entry of before again
}

void MemoryPage::ChooseChannel(int position) {
    if (!filled_ || position < 0 || position >= channels_.size()) return;
    // With channelBase_ 1, position 4 is channel 5.
    const int channel = channelBase_ + position;
    if (panel_.Commands().ScriviMemoria(channel) == RIG_OK) {
        selectedChannel_ = position;
        emit panel_.PanelEvent(kChannelEvent, channel);
    }
    emit Changed();
}

void MemoryPage::SelectChannel(int channel) {
    // This is the inverse of ChooseChannel: channel 5 with base 1 is position 4. Channels outside
    // the list leave the selection unchanged.
    const int position = channel - channelBase_;
    if (position >= 0 && position < channels_.size()) selectedChannel_ = position;
}

void MemoryPage::SelectBank(int bank) {
    if (bank >= 1 && bank <= banks_.size()) selectedBank_ = bank - 1;
}

// Answers a numbered request: value requests return the value or -1 on a failed read, action
// requests return 0, and unknown numbers return -1.
int MemoryPage::Request(int command, int a) {
    RigLink& link = panel_.Connection().Link();
    switch (command) {
        case 93:
            // The count stored here gates requests 98 and 99. Until 93 has been asked, 98 returns
            // 0 and 99 sends nothing. Channels 1..100 give 100, and a first channel above the last
            // gives -1.
            memoryCount_ = LastChannel() - FirstChannel() + 1;
            return FirstChannel() > LastChannel() ? -1 : memoryCount_;
        case 94:
            return FirstChannel();
        case 95:
            return LastChannel();
        case 96:
            return BankCount();
        case 97:
            SwitchMemoryMode(true);
            return 0;
        case 98: {
            if (memoryCount_ < 1) return 0;
            int channel = 0;
            return link.GetMem(&channel) == RIG_OK ? channel : -1;
        }
        case 99:
            // A channel the model does not have is not sent.
            if (memoryCount_ >= 1 && a >= FirstChannel() && a <= LastChannel() &&
                panel_.Commands().ScriviMemoria(a) == RIG_OK) {
                SelectChannel(a);
                emit Changed();
            }
            return 0;
        case 100: {
            // With no banks the answer is 0, a failed read gives -1, and otherwise the bank number
            // counts from 1.
            if (BankCount() < 1) return 0;
            int channel = 0;
            int bank = 0;
            if (link.GetMem(&channel) != RIG_OK || link.GetChannelBank(channel, &bank) != RIG_OK)
                return -1;
            return bank;
        }
        case 101:
            // Bank numbers go from 1 to BankCount.
            if (a >= 1 && a <= BankCount() && panel_.Commands().ScriviBanco(a) == RIG_OK) {
                SelectBank(a);
                emit Changed();
            }
            return 0;
        default:
            return -1;
    }
}

}  // namespace olvane
