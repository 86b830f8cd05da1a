#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <thread>

class HttpModule;

// Fetches one resource over plain HTTP in a worker thread, so that the windows
// never wait on the network. In file mode the body goes to FileName, otherwise it
// is collected in Text. The request is a plain HTTP/1.0 GET on port 80, always
// from the server, without an agent name; a response must announce its length
// (Content-Length) or nothing of it is kept.
//
// Life of one fetch (every call below on the thread that created the object):
//   auto* t = new TtdBannerThread(url, file, true);
//   t->SetOnTerminate(owner, handler);  // before Start
//   t->Start();                         // from here on the object releases itself
// The handler runs on the creating thread once the worker has finished; the object
// is deleted right after it returns. A handler whose context object has been
// destroyed, or that was dropped with Detach, is not called; the worker still
// ends and the object still releases itself. An object that was never started
// is deleted by whoever created it.
class TtdBannerThread final : public QObject {
    Q_OBJECT

public:
    using CompletionHandler = std::function<void(TtdBannerThread& sender)>;

    static constexpr quint16 HttpPort = 80;
    static constexpr int ReadChunkSize = 1025;
    // Banners are small; a larger announced body is refused before anything is
    // written, so that a broken or hostile server cannot fill the disk.
    static constexpr qint32 MaxContentLength = 16 * 1024 * 1024;

    // Loads the HTTP module the first time (platform/http/HttpModule.h); throws AppError when it
    // cannot be loaded.
    TtdBannerThread(const QString& URL, const QString& FileName, bool ToFile);
    ~TtdBannerThread() override;

    void SetOnTerminate(QObject* context, CompletionHandler handler);
    // The owner is going away: its handler is never called.
    void Detach();
    void Start();

    // The stop request. The worker sees it at its next checkpoint and ends as
    // failed; a transfer in progress is interrupted too.
    void Terminate();
    bool Terminated() const;

    const QString& URL() const { return url_; }
    const QString& FileName() const { return fileName_; }
    bool ToFile() const { return toFile_; }
    // The body collected in text mode; read it in the completion handler.
    const QByteArray& Text() const { return text_; }

    bool Succeeded() const;
    void SetSucceeded(bool value);
    qint32 ContentLength() const;
    qint32 Received() const;
    quint32 LastRead() const;

    // The banner site is always reached on port 80; tests run their server on a
    // free loopback port and put it here (0 restores 80). Threads created later
    // use it.
    static void SetHttpPortForTests(quint16 port);

private:
    class Transfer;

    void Execute() noexcept;
    void HandOver();

    // Set before the worker starts, then only read.
    const QString url_;
    const QString fileName_;
    const bool toFile_;
    const quint16 port_;
    HttpModule& http_;

    // Worker only until it has finished.
    QByteArray text_;

    // Shared with the owner's thread.
    std::atomic<bool> succeeded_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<qint32> contentLength_{0};
    std::atomic<qint32> received_{0};
    std::atomic<quint32> lastRead_{0};

    // Owner's thread only. Joined, not just waited for: Qt lets its own threads
    // finish after the wait returns, and a quick exit would find their thread
    // data still held.
    std::thread worker_;
    bool started_ = false;
    QPointer<QObject> context_;
    CompletionHandler onTerminate_;
};
