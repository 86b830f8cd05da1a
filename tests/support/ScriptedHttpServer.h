#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

// One answer of the server: a status and a body, sent with Content-Length and
// "Connection: close"; a silent answer keeps the connection open and says
// nothing until the server is destroyed.
struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    bool silent = false;

    static ScriptedAnswer Silent() { return {0, {}, true}; }
};

// A request as the server received it.
struct ReceivedRequest {
    QByteArray method;
    // The request target as sent: path and query.
    QByteArray target;
    QList<QByteArray> headerLines;
    QByteArray body;

    // The value of the first header `name` (any case), trimmed; empty when none.
    QByteArray Header(const QByteArray& name) const;
};

// An HTTP/1.1 server on a free loopback port, in a thread of its own so that
// it answers while the test waits in any way it likes. Each request takes the
// next scripted answer; past the script it gets the default one (404).
class ScriptedHttpServer {
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer();

    quint16 Port() const;
    // "http://127.0.0.1:<port>".
    QString Url() const;

    // Answers for the requests to come, in order, after those scripted before.
    void Script(const QList<ScriptedAnswer>& answers);
    void SetDefault(const ScriptedAnswer& answer);

    QList<ReceivedRequest> Requests() const;
    // Connections open now (a silent answer's, one being read).
    int OpenConnections() const;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};
