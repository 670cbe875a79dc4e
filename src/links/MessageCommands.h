#pragma once
// The request and notification interface for other programs (plug-ins, scripts): numbered
// requests answered synchronously by the panel's own operations, and the panel's change
// notifications delivered to every program that registered for them, in order.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace olvane {

class MemoryPage;
class Panel;

class MessageCommands : public QObject {
    Q_OBJECT
public:
    explicit MessageCommands(Panel& panel);
    // The Memories page's core, which answers requests 93 to 101.
    void SetMemories(MemoryPage* memories) { memories_ = memories; }

    // True for requests answered from the panel's state alone: they never wait for the radio
    // and are answered at once, even while another operation is in progress.
    static bool IsStateRead(int command);
    // Requests answered by a part of the program of its own (the audio, the memories...).
    using Handler = std::function<int(int command, int argument)>;
    void Route(const QList<int>& commands, Handler handler);

    // A request (command number, argument) and its answer.
    int Request(int command, int argument, const QString& sender = {});
    // Sends a notification to the reduced interface and every registered receiver; -1 when
    // nobody is registered, else 0.
    int NotifyPanelEvent(int code, int value);
    // The program closes: code 12 to everyone registered, then the list is forgotten.
    void AnnounceClose();

    struct Receiver {
        int handle;
        QString sender;  // the registering program's connection
    };
    const QList<Receiver>& Receivers() const { return receivers_; }
    // Registrations one program may hold; one more is refused (-1).
    static constexpr int kMaxRegistrationsPerSender = 64;
    // A program left the bus: its registrations go.
    void DropSender(const QString& sender);

    // The program's version text as a number: "1.16" -> 1160, "2.1.3" -> 2130.
    static int VersionNumber(const QString& version);
    // The interface version handshake (request 106).
    static int Handshake(int callerVersion);

    // Request 110 sends custom key 1..6 through this (set by the custom keys' owner).
    void SetCustomKeySender(std::function<void(int key)> send) { sendCustomKey_ = std::move(send); }

signals:
    // One notification for one registered receiver.
    void Deliver(const QString& sender, int handle, int code, int value);
    // A notification for the reduced interface (while it is open).
    void DeliverToStrip(int code, int value);

private:
    int Register(int handle, const QString& sender);

    Panel& panel_;
    QList<Receiver> receivers_;
    int memoryCount_ = 0;  // remembered by request 93
    QHash<int, Handler> routes_;
    MemoryPage* memories_ = nullptr;
    std::function<void(int)> sendCustomKey_;
};

}  // namespace olvane
