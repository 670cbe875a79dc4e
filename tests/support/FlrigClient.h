#pragma once
// A client of a flrig-compatible port for tests and benchmarks: XML-RPC method calls over one
// kept-alive HTTP/1.1 connection, as fldigi and hamlib's flrig backend make them, or any bytes
// at all, and the HTTP answers read back whole (by their Content-length).

#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringList>
#include <QTcpSocket>
#include <QThread>
#include <QXmlStreamReader>

#include "LocalConnect.h"

namespace olvane::test {

class FlrigClient {
public:
    struct Reply {
        int status = 0;  // 0: no whole answer came (the connection closed or time ran out)
        QByteArray headers;
        QByteArray body;
    };

    explicit FlrigClient(quint16 port, int waitMs = 5000) {
        ConnectToLocalPort(socket_, port, waitMs);
    }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& Socket() { return socket_; }

    // A POST of a methodCall; params are the <value> contents of each parameter.
    static QByteArray Request(const QByteArray& method, const QList<QByteArray>& params = {},
                              const QByteArray& extraHeaders = {}) {
        QByteArray body =
            "<?xml version=\"1.0\"?>\r\n<methodCall><methodName>" + method + "</methodName>\r\n";
        if (!params.isEmpty()) {
            body += "<params>";
            for (const QByteArray& p : params) body += "<param><value>" + p + "</value></param>";
            body += "</params>";
        }
        body += "</methodCall>\r\n";
        return "POST /RPC2 HTTP/1.1\r\nUser-Agent: XMLRPC++ 0.8\r\nHost: 127.0.0.1\r\n"
               "Content-type: text/xml\r\n" +
               extraHeaders + "Content-length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
               body;
    }

    void Send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }

    // The next whole answer on the connection.
    Reply Next(int ms = 10000) {
        QElapsedTimer elapsed;
        elapsed.start();
        for (;;) {
            const qsizetype end = pending_.indexOf("\r\n\r\n");
            if (end >= 0) {
                Reply reply;
                reply.headers = pending_.left(end);
                const QList<QByteArray> first = reply.headers.split('\n').value(0).split(' ');
                qsizetype length = 0;
                for (const QByteArray& line : reply.headers.split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (pending_.size() >= end + 4 + length) {
                    reply.status = first.value(1).toInt();
                    reply.body = pending_.mid(end + 4, length);
                    pending_.remove(0, end + 4 + length);
                    return reply;
                }
            }
            if (elapsed.elapsed() > ms) return {};
            if (!socket_.waitForReadyRead(100)) {
                if (socket_.state() != QAbstractSocket::ConnectedState &&
                    socket_.bytesAvailable() == 0)
                    return {};
            }
            pending_ += socket_.readAll();
        }
    }

    // A method's answer as text (see Flatten), "<no answer>" when none came.
    QString Call(const QByteArray& method, const QList<QByteArray>& params = {}) {
        Send(Request(method, params));
        const Reply reply = Next();
        return reply.status == 0 ? QStringLiteral("<no answer>") : Flatten(reply.body);
    }

    // The texts of a methodResponse's values joined by "|" (an array's items in order, the
    // empty ones too); a fault as "fault <code>: <text>".
    static QString Flatten(const QByteArray& body) {
        QXmlStreamReader reader(body);
        QStringList leaves;
        QString text;
        bool inLeaf = false;
        bool fault = false;
        while (!reader.atEnd()) {
            reader.readNext();
            const QString name = reader.name().toString();
            if (reader.isStartElement()) {
                if (name == "fault") fault = true;
                inLeaf = name == "value" || name == "i4" || name == "int" || name == "double" ||
                         name == "string" || name == "boolean";
                text.clear();
            } else if (reader.isCharacters() && inLeaf) {
                text += reader.text();
            } else if (reader.isEndElement()) {
                if (inLeaf) leaves << text;
                inLeaf = false;
            }
        }
        if (reader.hasError()) return "<not XML: " + reader.errorString() + ">";
        if (fault) return "fault " + leaves.value(0) + ": " + leaves.value(1);
        return leaves.join('|');
    }

    // True when the server closed the connection within ms.
    bool ClosedWithin(int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (socket_.state() == QAbstractSocket::ConnectedState && elapsed.elapsed() < ms) {
            socket_.waitForReadyRead(50);
            pending_ += socket_.readAll();
        }
        return socket_.state() != QAbstractSocket::ConnectedState;
    }

private:
    QTcpSocket socket_;
    QByteArray pending_;
};

}  // namespace olvane::test
